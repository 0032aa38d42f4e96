// Test pixel shader: vertex colour times a tint, plus a 2D texture and a cube
// map sampled through two samplers. Inputs in the reverse order of the vertex
// shader's outputs.
cbuffer TintBuffer : register(b1)
{
    float4 tint;
    float textureWeight;
    float cubeWeight;
    float2 padding;
};

Texture2D picture : register(t0);
TextureCube sky : register(t2);
SamplerState linearSampler : register(s0);
SamplerState pointSampler : register(s3);

struct PixelInput
{
    float4 position : SV_POSITION;
    float2 uv : TEXCOORD0;
    float4 colour : COLOR;
};

float4 Colour_PS(PixelInput input) : SV_TARGET
{
    float4 c = input.colour * tint;
    c += textureWeight * picture.Sample(linearSampler, input.uv);
    c += cubeWeight * sky.Sample(pointSampler, float3(input.uv * 2.0f - 1.0f, 1.0f));
    return c;
}
