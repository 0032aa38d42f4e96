// Test pixel shader with a mistake on line 6.
float4 Broken_PS(float4 position : SV_POSITION) : SV_TARGET
{
    float4 c = float4(1.0f, 0.0f, 0.0f, 1.0f);
    float  k = 2.0f;
    return c * undeclaredValue;
}
