// Post-process vertex shader: every screen quad (sprites, render-texture
// copies, blur passes) goes through here. The quads are built in the target's
// orthographic space (origin at the centre, y up, z = 1) and projected with
// the orthographic matrix of their target; the matrices arrive transposed.

cbuffer MatrixBuffer : register(b0)
{
    matrix worldMatrix;
    matrix viewMatrix;
    matrix projectionMatrix;
};

struct VertexInput
{
    float3 position : POSITION;
    float4 colour   : COLOR;
    float2 uv       : TEXCOORD0;
};

struct PixelInput
{
    float4 position : SV_POSITION;
    float4 colour   : COLOR;
    float2 uv       : TEXCOORD0;
};

PixelInput PostProcess_VS(VertexInput input)
{
    PixelInput output;
    float4 p = float4(input.position, 1.0f);
    p = mul(p, worldMatrix);
    p = mul(p, viewMatrix);
    output.position = mul(p, projectionMatrix);
    output.colour = input.colour;
    output.uv = input.uv;
    return output;
}
