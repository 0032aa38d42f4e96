/*
 * Makes one floating-point texture that can be drawn into and later sampled, by giving it a render
 * target view and a shader resource view. Initialize must succeed before Bind or Clear is used.
 * Both of those take the depth view from the caller, so the depth buffer is not owned here.
 */
#include "gfx/RenderTexture.h"

#include "gfx/ReleaseAndClear.h"

bool RenderTexture::Initialize(ID3D11Device* device, int textureWidth, int textureHeight) {
  width = textureWidth;
  height = textureHeight;
  // Covers the whole texture from its top left corner, with the full depth range of 0 to 1.
  viewport = D3D11_VIEWPORT{0.0f, 0.0f, static_cast<FLOAT>(width), static_cast<FLOAT>(height), 0.0f, 1.0f};

  D3D11_TEXTURE2D_DESC textureDesc{};
  textureDesc.Width = static_cast<UINT>(width);
  textureDesc.Height = static_cast<UINT>(height);
  textureDesc.MipLevels = 1;
  textureDesc.ArraySize = 1;
  // Four 32-bit floats take 16 bytes a pixel, so 1920 by 1080 needs about 33 MB. Values above 1
  // are stored without clamping.
  textureDesc.Format = DXGI_FORMAT_R32G32B32A32_FLOAT;
  textureDesc.SampleDesc.Count = 1;
  textureDesc.SampleDesc.Quality = 0;
  textureDesc.Usage = D3D11_USAGE_DEFAULT;
  // Both flags are needed: creating either view below fails without its own flag.
  textureDesc.BindFlags = D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE;
  textureDesc.CPUAccessFlags = 0;
  textureDesc.MiscFlags = 0;
  if (FAILED(device->CreateTexture2D(&textureDesc, nullptr, &texture))) return false;

  D3D11_RENDER_TARGET_VIEW_DESC targetDesc{};
  targetDesc.Format = textureDesc.Format;
  targetDesc.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2D;
  targetDesc.Texture2D.MipSlice = 0;
  if (FAILED(device->CreateRenderTargetView(texture, &targetDesc, &renderTargetView))) return false;

  D3D11_SHADER_RESOURCE_VIEW_DESC resourceDesc{};
  resourceDesc.Format = textureDesc.Format;
  resourceDesc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
  resourceDesc.Texture2D.MostDetailedMip = 0;
  resourceDesc.Texture2D.MipLevels = 1;
  if (FAILED(device->CreateShaderResourceView(texture, &resourceDesc, &shaderResourceView))) return false;
  return true;
}

void RenderTexture::Shutdown() {
  ReleaseAndClear(shaderResourceView);
  ReleaseAndClear(renderTargetView);
  ReleaseAndClear(texture);
}

// Sets the viewport together with the target, because Direct3D keeps the old viewport when the
// target changes.
void RenderTexture::Bind(ID3D11DeviceContext* context, ID3D11DepthStencilView* depthView) const {
  context->RSSetViewports(1, &viewport);
  ID3D11RenderTargetView* views[1] = {renderTargetView};
  context->OMSetRenderTargets(1, views, depthView);
}

// Works on the views passed to it, so the texture need not be bound first, and the viewport does
// not limit the cleared area.
void RenderTexture::Clear(ID3D11DeviceContext* context, ID3D11DepthStencilView* depthView,
                          const FLOAT colour[4]) const {
  context->ClearRenderTargetView(renderTargetView, colour);
  // 1.0 is the far end of the viewport's depth range. Only depth is cleared, not stencil, and
  // depth left by an earlier pass through the same view is lost.
  context->ClearDepthStencilView(depthView, D3D11_CLEAR_DEPTH, 1.0f, 0);
}
