// Line pixel shader: the vertex colour as it stands. Lines are drawn
// additively, so the colour is the light each line adds and crossings glow.

struct PixelInput
{
    float4 position : SV_POSITION;
    float4 color : COLOR0;
};

float4 Line_PS(PixelInput input) : SV_TARGET
{
    return input.color;
}
