// Test pixel shader whose cbuffer puts a float2 right after a float: HLSL
// packs it at byte 4, which GLSL cannot express.
cbuffer Packed : register(b0)
{
    float strength;
    float2 offset;
    float bias;
};

float4 Packed_PS(float4 position : SV_POSITION) : SV_TARGET
{
    return float4(strength, offset, bias);
}
