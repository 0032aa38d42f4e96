// Billboard geometry shader: each point becomes a quad that always faces the
// camera. The centre (in world space from the vertex stage) goes to view
// space, the four corners are spread there along the view's x and y axes by
// half the point's width and height, and only then projected, so the sprite
// keeps its size in world units and shrinks with distance like the rest of
// the scene.
//
// Corners, as one triangle strip: top left, top right, bottom left, bottom
// right; texture coordinates (0, 0) at the top left to (1, 1) at the bottom
// right. Points of zero size (dead or unrevealed) emit nothing.

cbuffer MatrixBuffer : register(b0)
{
    matrix worldMatrix;
    matrix viewMatrix;
    matrix projectionMatrix;
};

struct GeometryInput
{
    float4 position : POSITION;
    float2 size : TEXCOORD0;
    float4 color : COLOR0;
};

struct PixelInput
{
    float4 position : SV_POSITION;
    float2 tex : TEXCOORD0;
    float4 color : COLOR0;
};

[maxvertexcount(4)]
void Billboard_GS(point GeometryInput input[1], inout TriangleStream<PixelInput> stream)
{
    float2 halfSize = 0.5f * input[0].size;
    if (halfSize.x <= 0.0f || halfSize.y <= 0.0f)
    {
        return;
    }

    float4 centre = mul(input[0].position, viewMatrix);

    const float2 corners[4] = { float2(-1.0f, 1.0f), float2(1.0f, 1.0f), float2(-1.0f, -1.0f), float2(1.0f, -1.0f) };

    [unroll]
    for (int i = 0; i < 4; ++i)
    {
        PixelInput output;
        float4 corner = centre + float4(corners[i] * halfSize, 0.0f, 0.0f);
        output.position = mul(corner, projectionMatrix);
        output.tex = float2(0.5f + 0.5f * corners[i].x, 0.5f - 0.5f * corners[i].y);
        output.color = input[0].color;
        stream.Append(output);
    }
    stream.RestartStrip();
}
