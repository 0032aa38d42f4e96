// Drawing a scene: each geometry object with one indexed draw, shaded through
// the scene shader, or depth-only from the first light into a shadow map.
#include "gfx/DepthShader.h"
#include "gfx/RenderStateManager.h"
#include "scene/Scene.h"
#include "scene/SceneShader.h"

namespace {

const FLOAT kNoBlendFactor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
constexpr UINT kAllSamples = 0xFFFFFFFFu;

// The first light's shadow camera: from its position at the unit direction
// vector taken as a point, 45 degrees square, 1 to 200 units.
void AimShadowCamera(SceneLight& light) {
  const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  D3DXMatrixLookAtLH(&light.lightView, &light.position, &light.direction, &up);
  D3DXMatrixPerspectiveFovLH(&light.lightProjection, D3DX_PI / 4.0f, 1.0f, 1.0f, 200.0f);
}

}  // namespace

void Scene::Render(RenderStateManager* renderStates, SceneShader* sceneShader, DepthShader* depthShader,
                   ID3D11ShaderResourceView* shadowView, bool depthOnly, bool shadowsEnabled,
                   const D3DXMATRIX& projection) {
  // The loader guarantees a camera and a light; an index set outside the
  // camera list draws nothing rather than reading past it.
  if (lights.empty() || cameras.empty()) return;
  if (!depthOnly && (cameraIndex < 0 || static_cast<std::size_t>(cameraIndex) >= cameras.size())) return;
  ID3D11DeviceContext* context = renderStates ? renderStates->context : nullptr;
  if (context == nullptr) return;
  SceneLight& firstLight = *lights.front();

  for (const auto& object : polyobjects) {
    if (object->isNull || object->vertexBuffer == nullptr || object->indexBuffer == nullptr) continue;
    const bool transparent = object->material != nullptr && object->material->isTransparent;

    context->RSSetState(renderStates->rasterCullBack);
    context->OMSetBlendState(transparent ? renderStates->blendAlpha : renderStates->blendOpaque, kNoBlendFactor,
                             kAllSamples);
    context->OMSetDepthStencilState(transparent ? renderStates->depthReadOnly : renderStates->depthReadWrite, 1);

    const UINT stride = sizeof(MeshGpuVertex);
    const UINT offset = 0;
    context->IASetVertexBuffers(0, 1, &object->vertexBuffer, &stride, &offset);
    context->IASetIndexBuffer(object->indexBuffer, DXGI_FORMAT_R32_UINT, 0);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->RSSetState(renderStates->rasterCullBack);

    const int indexCount = 3 * object->faceCount;
    if (depthOnly) {
      AimShadowCamera(firstLight);
      // Objects without a name cast no shadow.
      if (!object->name.empty() && depthShader != nullptr)
        depthShader->Render(indexCount, object->worldMatrix, firstLight.lightView, firstLight.lightProjection);
    } else if (sceneShader != nullptr && object->material != nullptr) {
      const SceneCamera& camera = *cameras[static_cast<std::size_t>(cameraIndex)];
      sceneShader->Render(indexCount, camera, *object->material, environment, shadowView, shadowsEnabled,
                          object->worldMatrix, camera.view, projection, lights, firstLight.lightView,
                          firstLight.lightProjection);
    }
  }

  context->RSSetState(renderStates->rasterCullBack);
  context->OMSetBlendState(renderStates->blendOpaque, kNoBlendFactor, kAllSamples);
  context->OMSetDepthStencilState(renderStates->depthReadWrite, 1);
}
