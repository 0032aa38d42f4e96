// Test point-sprite geometry shader: each point becomes a camera-facing quad
// of its size, with texture coordinates 0..1.
cbuffer MatrixBuffer : register(b0)
{
    matrix worldMatrix;
    matrix viewMatrix;
    matrix projectionMatrix;
};

struct GeometryInput
{
    float4 position : POSITION;
    float2 size : TEXCOORD1;
    float4 colour : COLOR;
};

struct PixelInput
{
    float4 position : SV_POSITION;
    float2 uv : TEXCOORD0;
    float4 colour : COLOR;
};

[maxvertexcount(4)]
void Points_GS(point GeometryInput input[1], inout TriangleStream<PixelInput> stream)
{
    float4 centre = mul(mul(input[0].position, worldMatrix), viewMatrix);
    const float2 corners[4] = { float2(-1, 1), float2(1, 1), float2(-1, -1), float2(1, -1) };
    for (int i = 0; i < 4; ++i)
    {
        PixelInput v;
        float4 p = centre + float4(corners[i] * input[0].size * 0.5f, 0.0f, 0.0f);
        v.position = mul(p, projectionMatrix);
        v.uv = corners[i] * float2(0.5f, -0.5f) + 0.5f;
        v.colour = input[0].colour;
        stream.Append(v);
    }
    stream.RestartStrip();
}
