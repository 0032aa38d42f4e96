// Billboard vertex shader: the point-sprite effects (particle systems, curve
// tracers) upload each point four times, once per corner of its quad, and
// draw two triangles per point from an index list; SV_VertexID & 3 says
// which corner this is (0 top left, 1 top right, 2 bottom left, 3 bottom
// right). The centre goes to world space and on to view space, the corner is
// spread there along the view's x and y axes by half the point's width and
// height, and only then projected, so the sprite faces the camera, keeps its
// size in world units and shrinks with distance like the rest of the scene.
// Texture coordinates run from (0, 0) at the top left to (1, 1) at the bottom
// right. Points of zero size (dead or unrevealed) are put behind the eye, so
// their triangles are clipped away and draw nothing.
//
// The quad is cut down to the part of the picture that can add light: the
// footprint table holds, per mip level L, the box of texture coordinates
// outside which every level up to L samples exact black. The level comes
// from the sprite's size on screen (the texels per pixel it is minified by),
// and the next level up, which trilinear filtering blends in, is part of the
// box. The quad faces the camera, so it lies parallel to the screen: its
// texture coordinates are affine in the pixel position, and the sampler's
// level of detail is the log2 of that minification up to its own rounding
// (llvmpipe's approximate log2 never exceeds the true one). An eighth of a
// level to spare covers that rounding. Outside the box the full quad would
// only add zero, so the cut quad draws the same light. The effects hand over
// a table of full boxes when their blending is not additive.

cbuffer MatrixBuffer : register(b0)
{
    matrix worldMatrix;
    matrix viewMatrix;
    matrix projectionMatrix;
};

cbuffer SpriteFootprint : register(b1)
{
    float4 footprint[16];  // per level: (u0, v0, u1, v1)
    float4 sizes;          // texture width and height in texels, target width and height in pixels
    float4 levels;         // x: the last level of the table
};

struct VertexInput
{
    float3 position : POSITION;
    float2 size : SIZE;
    float4 color : COLOR;
    uint vertexId : SV_VertexID;
};

struct PixelInput
{
    float4 position : SV_POSITION;
    float2 tex : TEXCOORD0;
    float4 color : COLOR0;
};

// The footprint level for a quad whose half extents project to the clip-space
// steps `stepX` and `stepY` at clip w `w`: minification bounded from above
// through the area and the longer side of the quad on screen.
int FootprintLevel(float4 stepX, float4 stepY, float w)
{
    int last = (int)levels.x;
    if (!(w > 0.0f) || stepX.w != 0.0f || stepY.w != 0.0f)
    {
        return last;
    }
    // The quad's sides on screen, in pixels.
    float2 side = float2(stepX.x * sizes.z, stepX.y * sizes.w) / w;
    float2 up = float2(stepY.x * sizes.z, stepY.y * sizes.w) / w;
    float area = abs(side.x * up.y - side.y * up.x);
    float longest = max(length(side), length(up));
    if (!(area > 0.0f))
    {
        return last;
    }
    float texels = max(sizes.x, sizes.y);
    float lod = log2(texels * longest / area) + 0.125f;
    if (!(lod < 64.0f))
    {
        return last;
    }
    return clamp((int)floor(lod) + 1, 0, last);
}

PixelInput Billboard_VS(VertexInput input)
{
    PixelInput output;
    output.color = input.color;

    float2 halfSize = 0.5f * input.size;
    if (halfSize.x <= 0.0f || halfSize.y <= 0.0f)
    {
        output.position = float4(0.0f, 0.0f, 0.0f, -1.0f);
        output.tex = float2(0.0f, 0.0f);
        return output;
    }

    float4 world = mul(float4(input.position, 1.0f), worldMatrix);
    float4 centre = mul(world, viewMatrix);
    float4 clipCentre = mul(centre, projectionMatrix);
    float4 stepX = mul(float4(halfSize.x, 0.0f, 0.0f, 0.0f), projectionMatrix);
    float4 stepY = mul(float4(0.0f, halfSize.y, 0.0f, 0.0f), projectionMatrix);
    float4 box = footprint[FootprintLevel(stepX, stepY, clipCentre.w)];

    uint corner = input.vertexId & 3u;
    float2 uv = float2((corner & 1u) != 0u ? box.z : box.x, (corner & 2u) != 0u ? box.w : box.y);
    // The corner in the quad's own frame, -1 to 1, y up.
    float2 q = float2(2.0f * uv.x - 1.0f, 1.0f - 2.0f * uv.y);
    output.position = mul(centre + float4(q * halfSize, 0.0f, 0.0f), projectionMatrix);
    output.tex = uv;
    return output;
}
