// Test pixel shader: the cube map's colour in one direction, for checking
// which face and which half of it a direction reaches.
cbuffer Probe : register(b0)
{
    float4 direction;
};

TextureCube sky : register(t0);
SamplerState pointSampler : register(s0);

float4 Cube_PS(float4 position : SV_POSITION) : SV_TARGET
{
    return sky.SampleLevel(pointSampler, direction.xyz, 0.0f);
}
