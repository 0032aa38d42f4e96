// The members every shader wrapper starts with, in this order, and the steps
// they share. A wrapper derives from ShaderWrapper (so these members come
// first) and adds its own members after them:
//
//   class DepthShader : public ShaderWrapper {
//    public:
//     bool Initialize(HWND window, ID3D11Device* d, ID3D11DeviceContext* c, Timer* t);
//     void Shutdown();   // its own members, then ReleaseSharedMembers()
//   };
//
// All members are null when a wrapper is created; the ShaderSet stores the
// window, device, context and timer before calling Initialize.
#pragma once

#include "gfx/ShaderCompileBatch.h"
#include "platform/d3d11/D3D11.h"
#include "platform/d3dx/D3DX11Compile.h"
#include "platform/d3dx/D3DXMath.h"
#include "platform/win32/WinTypes.h"

class Timer;

// The shader files of one wrapper: vertex and pixel always, geometry only when
// `geometryFile` is not null. Compiled in the order vertex, geometry, pixel;
// the pixel file with `pixelDefines` (null: no macros).
struct ShaderFiles {
  const wchar_t* vertexFile = nullptr;
  const char* vertexEntry = nullptr;
  const wchar_t* geometryFile = nullptr;
  const char* geometryEntry = nullptr;
  const wchar_t* pixelFile = nullptr;
  const char* pixelEntry = nullptr;
  const D3D10_SHADER_MACRO* pixelDefines = nullptr;
};

// A further build of a wrapper's pixel file: the same text with other macros,
// so that a choice the source makes at run time is fixed at compile time. It
// draws with the wrapper's vertex shader and input layout.
struct PixelVariant {
  const D3D10_SHADER_MACRO* defines = nullptr;  // a list ended by a null name
  ID3D11PixelShader* shader = nullptr;
};

// The 192-byte vertex-shader constant buffer: world, view, projection, each
// transposed before upload.
struct MatrixBuffer {
  D3DXMATRIX world;
  D3DXMATRIX view;
  D3DXMATRIX projection;
};
static_assert(sizeof(MatrixBuffer) == 192);

class ShaderWrapper {
 public:
  ID3D11VertexShader* vertexShader = nullptr;
  ID3D11GeometryShader* geometryShader = nullptr;  // filled when the files name a geometry stage
  ID3D11PixelShader* pixelShader = nullptr;
  ID3D11InputLayout* inputLayout = nullptr;         // built against the vertex shader's code
  ID3D11SamplerState* extraSamplerState = nullptr;  // second sampler; only the scene wrapper
  ID3D11SamplerState* samplerState = nullptr;
  HWND ownerWindow = nullptr;              // owner of error message boxes
  ID3D11Device* device = nullptr;          // borrowed
  ID3D11DeviceContext* context = nullptr;  // borrowed immediate context
  Timer* timer = nullptr;                  // borrowed
  ID3D11Buffer* matrixBuffer = nullptr;    // the wrapper's first constant buffer

  // Stores the borrowed pointers (what the ShaderSet does before Initialize).
  void Attach(HWND window, ID3D11Device* deviceIn, ID3D11DeviceContext* contextIn, Timer* timerIn);

  // Compiles the files (a failure is reported as the compile step reports
  // it), then creates the shaders without class linkage and the input layout
  // from the vertex code, and releases the code. False at the first failure
  // in that order; only compile failures show a message.
  // With `variants`, each of them is created next (in order), before the
  // wrapper makes its samplers; a failure stops there as above. The files
  // and the variants all compile at once (ShaderCompileBatch.h).
  bool CreateShaders(const ShaderFiles& files, const D3D11_INPUT_ELEMENT_DESC* layout, UINT layoutCount,
                     PixelVariant* variants = nullptr, int variantCount = 0);
  // Further variants of the pixel file after CreateShaders, compiled at once
  // and created in order. A failure stops there, as above.
  bool CreatePixelVariants(const ShaderFiles& files, PixelVariant* const* variants, int variantCount);
  // Releases the variants' shaders and sets them back to null.
  static void ReleaseVariants(PixelVariant* variants, int variantCount);

  // matrixBuffer as a MatrixBuffer: 192 bytes, dynamic, constant buffer, CPU
  // write, no initial data.
  bool CreateMatrixBuffer();

  // Transposes the three matrices and writes them into matrixBuffer with
  // WRITE_DISCARD; false (nothing written) when the map fails.
  bool UploadMatrices(const D3DXMATRIX& world, const D3DXMATRIX& view, const D3DXMATRIX& projection);

  // The shared end of every wrapper's Shutdown: matrixBuffer, samplerState,
  // extraSamplerState, inputLayout, pixelShader, geometryShader, vertexShader,
  // each released only when present and set back to null. The borrowed
  // pointers are left alone.
  void ReleaseSharedMembers();

 private:
  static ShaderCompileJob VariantJob(const ShaderFiles& files, const PixelVariant& variant);
  bool CreateVariant(ShaderCompileBatch& batch, int index, PixelVariant& variant);
};
