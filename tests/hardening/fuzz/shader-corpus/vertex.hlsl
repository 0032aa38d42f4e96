cbuffer MatrixBuffer : register(b0) { matrix world; matrix view; matrix projection; };
struct VertexInput { float4 position : POSITION; float2 tex : TEXCOORD0; };
struct PixelInput { float4 position : SV_POSITION; float2 tex : TEXCOORD0; };
PixelInput Main(VertexInput input) {
  PixelInput output;
  input.position.w = 1.0f;
  output.position = mul(mul(mul(input.position, world), view), projection);
  output.tex = input.tex;
  return output;
}
