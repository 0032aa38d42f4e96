// Depth pixel shader: writes the light-space depth of the nearest caster into
// the RGBA32F shadow target.
//
// Shadow map form, read by the scene shader (c4e_PS.hlsl): r = the light's
// post-projection depth z / w (0 near, 1 far), g = 1 where a caster was drawn
// (the pass's clear leaves g = 0 where none was: no shadow there), b = 0,
// a = 1. A receiver at light depth d is in shadow where g > 0.5 and
// d - bias > r.

struct PixelInput
{
    float4 position : SV_POSITION;
    float4 depthPosition : TEXCOORD0;
};

float4 Depth_PS(PixelInput input) : SV_TARGET
{
    float depth = input.depthPosition.z / input.depthPosition.w;
    return float4(depth, 1.0f, 0.0f, 1.0f);
}
