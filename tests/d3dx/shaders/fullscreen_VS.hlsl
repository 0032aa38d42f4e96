// Test vertex shader: one triangle that covers the whole target, from the
// vertex number alone (no vertex buffer).
float4 Fullscreen_VS(uint id : SV_VertexID) : SV_POSITION
{
    float2 p = float2((id == 1) ? 3.0f : -1.0f, (id == 2) ? -3.0f : 1.0f);
    return float4(p, 0.5f, 1.0f);
}
