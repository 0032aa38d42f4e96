// Instanced mesh pixel shader: the Menger swarm as red-orange metal under the
// one fixed directional light of the swarm.
//
// The surface colour (mesh colour times instance colour, nudged along the
// red-to-orange ramp per sponge) is lit by a wrapped diffuse term with a cool
// ambient floor and a tight white highlight; the sponge's tunnels darken with
// their depth, its outline and tunnel rims catch a thin bright line, and a
// reflection of a simple sky (dark below, a hot horizon, dim above) comes in
// at grazing angles, so no sponge reads as one flat colour. It fades with the
// distance from the camera. Alpha is always 1: the draw inherits whatever
// blend state came before it and must stay opaque under any.
//
// LightBuffer (b0), 32 bytes: light colour (float3) at 0, padding at 12, the
// direction the light travels (float3, normalised) at 16, padding at 28.

cbuffer LightBuffer : register(b0)
{
    float3 lightColor;
    float lightPadding0;
    float3 lightDirection;
    float lightPadding1;
};

struct PixelInput
{
    float4 position : SV_POSITION;
    float3 normal : NORMAL0;
    float3 toEye : TEXCOORD0;
    float4 color : COLOR0;
    float4 local : TEXCOORD1;
};

static const float kThird = 1.0f / 3.0f;

// 0 on the sponge's outside, towards 1 deep in its tunnels: a point lies in
// a tunnel when two of its coordinates fall in the middle third of the unit
// mesh; the tunnel's depth is how far the third one is from the outside.
float Cavity(float3 p)
{
    float3 a = abs(p);
    float3 middle = step(a, float3(kThird * 0.5f + 0.002f, kThird * 0.5f + 0.002f, kThird * 0.5f + 0.002f));
    float depth = 0.0f;
    if (middle.x + middle.y >= 2.0f) depth = max(depth, 0.5f - a.z);
    if (middle.y + middle.z >= 2.0f) depth = max(depth, 0.5f - a.x);
    if (middle.z + middle.x >= 2.0f) depth = max(depth, 0.5f - a.y);
    return saturate(depth / (kThird * 1.5f));
}

// 1 along the sponge's real edges, 0 elsewhere: its outline (a coordinate at
// the mesh's outside, +-0.5) and the rims of its tunnel mouths (a coordinate
// at +-1/6 while the other lies in the middle third). The seams between
// coplanar cubes stay plain. The line is at least a pixel and a half wide and
// fades where a whole sponge covers only a few pixels, so it never aliases.
float RealEdge(float3 p)
{
    float3 a = abs(p);
    // The face lies in one of the grid's planes (+-1/6, +-1/2): the
    // coordinate nearest to one is across the face, the other two run along it.
    float3 cell = p / kThird + 0.5f;
    float3 off = abs(cell - round(cell));
    float2 q = off.x <= min(off.y, off.z) ? a.yz : (off.y <= off.z ? a.xz : a.xy);
    float2 pixel = float2(length(fwidth(p)), length(fwidth(p)));
    float width = max(0.012f, 1.5f * pixel.x);
    float2 toOutline = abs(q - 0.5f);
    float2 toRim = abs(q - kThird * 0.5f);
    float outline = min(toOutline.x, toOutline.y);
    float rimX = q.y < kThird * 0.5f ? toRim.x : 1.0f;
    float rimY = q.x < kThird * 0.5f ? toRim.y : 1.0f;
    float d = min(outline, min(rimX, rimY));
    float stroke = 1.0f - smoothstep(0.0f, width, d);
    return stroke * saturate(1.0f - pixel.x * 12.0f);
}

float3 Sky(float3 r)
{
    float3 below = float3(0.05f, 0.012f, 0.01f);
    float3 horizon = float3(1.0f, 0.52f, 0.22f);
    float3 above = float3(0.16f, 0.09f, 0.10f);
    float band = exp(-abs(r.y) * 6.0f);
    return lerp(r.y < 0.0f ? below : above, horizon, band);
}

float4 Instance_PS(PixelInput input) : SV_TARGET
{
    float3 baseColor = input.color.rgb * lerp(float3(0.8f, 0.72f, 0.72f), float3(1.1f, 1.18f, 1.05f), input.local.w);
    float3 n = input.normal;
    float lengthSq = dot(n, n);
    n = lengthSq > 0.0f ? n * rsqrt(lengthSq) : float3(0.0f, 0.0f, 0.0f);
    float3 v = normalize(input.toEye);
    float3 l = -lightDirection;

    float cavity = Cavity(input.local.xyz);
    float occlusion = 1.0f - 0.75f * cavity;

    // Wrapped diffuse: the shadow side falls off softly instead of going black.
    float wrapped = saturate((dot(n, l) + 0.2f) / 1.2f);
    float3 ambient = float3(0.05f, 0.05f, 0.08f);
    float3 lit = baseColor * (ambient + wrapped * lightColor) * occlusion;

    float3 h = normalize(l + v);
    float highlight = pow(saturate(dot(n, h)), 48.0f) * 0.8f * (1.0f - cavity);

    float facing = saturate(dot(n, v));
    float fresnel = 0.06f + 0.94f * pow(1.0f - facing, 5.0f);
    float3 reflection = Sky(reflect(-v, n)) * baseColor * (0.35f + 0.9f * fresnel) * occlusion;

    float edge = RealEdge(input.local.xyz) * (1.0f - cavity);
    float3 glint = edge * float3(1.0f, 0.62f, 0.32f) * (0.18f + 0.5f * wrapped);

    float3 color = lit + reflection * 0.6f + highlight * lightColor + glint;

    // Depth cue: the far side of the swarm sinks into the dark, so that the
    // many equally lit faces still read as a solid in depth.
    float distance = length(input.toEye);
    color *= 1.0f - 0.55f * saturate((distance - 35.0f) / 60.0f);
    return float4(color, 1.0f);
}
