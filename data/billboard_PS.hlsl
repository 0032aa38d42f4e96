// Billboard pixel shader: the sprite's picture times the point's colour, all
// four channels. The effects draw additively, so the colour is the light a
// sprite adds: particles fade through their colour ramp, and the curve
// tracers (whose alpha is 0) add their gradient colours whatever the alpha.
// Without a picture (a null view samples as zero) the sprite adds nothing.

Texture2D spriteTexture : register(t0);
SamplerState spriteSampler : register(s0);

struct PixelInput
{
    float4 position : SV_POSITION;
    float2 tex : TEXCOORD0;
    float4 color : COLOR0;
};

float4 Billboard_PS(PixelInput input) : SV_TARGET
{
    return spriteTexture.Sample(spriteSampler, input.tex) * input.color;
}
