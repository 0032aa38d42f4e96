// Test pixel shader: the 2D picture at the pixel's own position (one texel
// per pixel when the target has the picture's size), from a chosen mip level.
cbuffer Level : register(b0)
{
    float2 targetSize;
    float mipLevel;
    float padding;
};

Texture2D picture : register(t0);
SamplerState pointSampler : register(s0);

float4 Picture_PS(float4 position : SV_POSITION) : SV_TARGET
{
    return picture.SampleLevel(pointSampler, position.xy / targetSize, mipLevel);
}
