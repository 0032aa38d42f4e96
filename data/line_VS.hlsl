// Line vertex shader: coloured line lists (the particle box's outline),
// transformed by the world, view and projection matrices (uploaded
// transposed).

cbuffer MatrixBuffer : register(b0)
{
    matrix worldMatrix;
    matrix viewMatrix;
    matrix projectionMatrix;
};

struct VertexInput
{
    float3 position : POSITION;
    float4 color : COLOR;
};

struct PixelInput
{
    float4 position : SV_POSITION;
    float4 color : COLOR0;
};

PixelInput Line_VS(VertexInput input)
{
    PixelInput output;
    float4 p = float4(input.position, 1.0f);
    p = mul(p, worldMatrix);
    p = mul(p, viewMatrix);
    output.position = mul(p, projectionMatrix);
    output.color = input.color;
    return output;
}
