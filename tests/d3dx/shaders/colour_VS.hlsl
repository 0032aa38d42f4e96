// Test vertex shader: transforms by the three-matrix buffer and passes colour
// and texture coordinate on. Outputs are declared COLOR first, TEXCOORD second;
// the pixel shaders read them in the other order.
cbuffer MatrixBuffer : register(b0)
{
    matrix worldMatrix;
    matrix viewMatrix;
    matrix projectionMatrix;
};

struct VertexInput
{
    float3 position : POSITION;
    float4 colour : COLOR;
    float2 uv : TEXCOORD0;
};

struct PixelInput
{
    float4 position : SV_POSITION;
    float4 colour : COLOR;
    float2 uv : TEXCOORD0;
};

PixelInput Colour_VS(VertexInput input)
{
    PixelInput output;
    float4 p = mul(float4(input.position, 1.0f), worldMatrix);
    p = mul(p, viewMatrix);
    output.position = mul(p, projectionMatrix);
    output.colour = input.colour;
    output.uv = input.uv;
    return output;
}
