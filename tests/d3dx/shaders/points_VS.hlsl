// Test point-sprite vertex shader: position, size and colour go to the
// geometry shader untransformed.
struct VertexInput
{
    float3 position : POSITION;
    float2 size : SIZE;
    float4 colour : COLOR;
};

struct GeometryInput
{
    float4 position : POSITION;
    float2 size : TEXCOORD1;
    float4 colour : COLOR;
};

GeometryInput Points_VS(VertexInput input)
{
    GeometryInput output;
    output.position = float4(input.position, 1.0f);
    output.size = input.size;
    output.colour = input.colour;
    return output;
}
