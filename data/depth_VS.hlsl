// Depth vertex shader: position-only geometry seen from a light (the shadow
// map of section 3) or through any camera (the line wrapper shares the draw
// path, not this file). The matrices arrive transposed.
//
// Shadow map form, read by the scene shader (c4e_PS.hlsl): the RGBA32F shadow
// target holds, per texel, r = the light's post-projection depth z / w (0 at
// the light's near plane, 1 at its far plane, the nearest caster wins through
// the depth test), g = 1 where a caster was drawn, b = 0, a = 1. The target is
// cleared to (0, 0, 0, 1) before the pass, so g = 0 marks texels no caster
// covers: nothing there shadows. A receiver at light depth d is in shadow
// where g > 0.5 and d - bias > r.

cbuffer MatrixBuffer : register(b0)
{
    matrix worldMatrix;
    matrix viewMatrix;
    matrix projectionMatrix;
};

struct VertexInput
{
    float3 position : POSITION;
};

struct PixelInput
{
    float4 position : SV_POSITION;
    float4 depthPosition : TEXCOORD0;
};

PixelInput Depth_VS(VertexInput input)
{
    PixelInput output;
    float4 p = float4(input.position, 1.0f);
    p = mul(p, worldMatrix);
    p = mul(p, viewMatrix);
    p = mul(p, projectionMatrix);
    output.position = p;
    output.depthPosition = p;
    return output;
}
