// Instanced mesh pixel shader: the one fixed directional light of the swarm.
//
// The surface colour (mesh colour times instance colour) is lit by a wrapped
// diffuse term with a cool ambient floor, a tight white highlight and a warm
// rim where the surface turns away from the camera, so that the sponges read
// as solid metal against the dark scene, and fades with the distance from the
// camera. Alpha is always 1: the draw inherits whatever blend state came
// before it and must stay opaque under any.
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
};

float4 Instance_PS(PixelInput input) : SV_TARGET
{
    float3 baseColor = input.color.rgb;
    float3 n = input.normal;
    float lengthSq = dot(n, n);
    n = lengthSq > 0.0f ? n * rsqrt(lengthSq) : float3(0.0f, 0.0f, 0.0f);
    float3 v = normalize(input.toEye);
    float3 l = -lightDirection;

    // Wrapped diffuse: the shadow side falls off softly instead of going black.
    float wrapped = saturate((dot(n, l) + 0.2f) / 1.2f);
    float3 ambient = float3(0.06f, 0.065f, 0.10f);
    float3 lit = baseColor * (ambient + wrapped * lightColor);

    float3 h = normalize(l + v);
    float highlight = pow(saturate(dot(n, h)), 32.0f) * 0.7f;
    float rim = pow(1.0f - saturate(dot(n, v)), 3.0f) * 0.45f;

    float3 color = lit + highlight * lightColor + rim * float3(1.0f, 0.55f, 0.35f) * baseColor;

    // Depth cue: the far side of the swarm sinks into the dark, so that the
    // many equally lit faces still read as a solid in depth.
    float distance = length(input.toEye);
    color *= 1.0f - 0.5f * saturate((distance - 35.0f) / 60.0f);
    return float4(color, 1.0f);
}
