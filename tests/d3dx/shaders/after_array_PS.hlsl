// Test pixel shader whose cbuffer has a scalar after an array: HLSL puts it in
// the array's last register, GLSL cannot.
cbuffer Weights : register(b0)
{
    float weights[3];
    float total;
};

float4 Weights_PS(float4 position : SV_POSITION) : SV_TARGET
{
    return float4(weights[0], weights[1], weights[2], total);
}
