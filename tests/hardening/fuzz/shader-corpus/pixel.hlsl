Texture2D shaderTexture : register(t0);
SamplerState sampleType : register(s0);
cbuffer Params : register(b0) { float4 tint; float4 lights[8]; };
struct PixelInput { float4 position : SV_POSITION; float2 tex : TEXCOORD0; };
float4 Main(PixelInput input) : SV_TARGET {
  float4 c = shaderTexture.Sample(sampleType, input.tex) * tint;
  [unroll] for (int i = 0; i < 8; ++i) c.rgb += lights[i].rgb * 0.1f;
  return saturate(c);
}
