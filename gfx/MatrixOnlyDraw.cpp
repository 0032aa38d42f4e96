/*
 * Uploads the matrices before touching any other pipeline state, so a failed upload returns early
 * and the draw never runs with stale matrices.
 */
#include "gfx/MatrixOnlyDraw.h"

bool SetMatrixParameters(ShaderWrapper& wrapper, const D3DXMATRIX& world, const D3DXMATRIX& view,
                         const D3DXMATRIX& projection) {
  if (!wrapper.UploadMatrices(world, view, projection)) return false;
  wrapper.context->VSSetConstantBuffers(0, 1, &wrapper.matrixBuffer);
  return true;
}

bool RenderMatrixOnly(ShaderWrapper& wrapper, int indexCount, const D3DXMATRIX& world, const D3DXMATRIX& view,
                      const D3DXMATRIX& projection) {
  if (!SetMatrixParameters(wrapper, world, view, projection)) return false;
  wrapper.context->IASetInputLayout(wrapper.inputLayout);
  wrapper.context->VSSetShader(wrapper.vertexShader, nullptr, 0);
  wrapper.context->PSSetShader(wrapper.pixelShader, nullptr, 0);
  // Reads from the start of the bound index buffer with no vertex offset, so the caller's buffers
  // must begin with this mesh.
  wrapper.context->DrawIndexed(static_cast<UINT>(indexCount), 0, 0);
  return true;
}
