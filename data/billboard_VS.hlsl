// Billboard vertex shader: the point-sprite effects (particle systems, curve
// tracers) upload one vertex per point; this stage places the point in the
// world and hands it on to the geometry shader, which builds the
// camera-facing quad.
//
// Between the stages the point travels as POSITION (world space), TEXCOORD0
// (quad width and height) and COLOR0.

cbuffer MatrixBuffer : register(b0)
{
    matrix worldMatrix;
    matrix viewMatrix;
    matrix projectionMatrix;
};

struct VertexInput
{
    float3 position : POSITION;
    float2 size : SIZE;
    float4 color : COLOR;
};

struct GeometryInput
{
    float4 position : POSITION;
    float2 size : TEXCOORD0;
    float4 color : COLOR0;
};

GeometryInput Billboard_VS(VertexInput input)
{
    GeometryInput output;
    output.position = mul(float4(input.position, 1.0f), worldMatrix);
    output.size = input.size;
    output.color = input.color;
    return output;
}
