// Scene pixel shader: the material and light model of c4e scenes.
//
// Colour channel. base = Mix(vertex colour, colour texture) x brightness, where
// the vertex colour is the material colour and the texture mix is chosen by
// textureMixMode, with s = textureMixStrength clamped to 0..1:
//   0 multiply   colour x lerp(1, texture, s)
//   1 normal     lerp(colour, texture, s)         (also every other value)
//   2 add        colour + texture x s
//   3 screen     1 - (1 - colour) x (1 - texture x s)
//   4 subtract   max(colour - texture x s, 0)
// Without a colour texture, base = colour x brightness.
//
// Ambient. base x environment colour x environment strength.
//
// Lights, each of the scene's lights (up to eight) by lightType; colour x
// intensity is the light's strength; attenuation by distance d is
// 1 / (1 + 0.001 d + 0.001 d^2):
//   0 point      from its position in all directions, attenuated.
//                lightParamA > 0: range, the light fades out smoothly to
//                nothing at that distance. lightParamB: unused.
//   1 distant    parallel light along its direction (towards its target),
//                no attenuation. Parameters unused.
//   2 spot       from its position along its direction, attenuated, inside a
//                cone: lightParamA = half angle of the cone in radians (0 or
//                less: 0.5); lightParamB = softness 0..1, the outer fraction
//                of the angle over which the light fades (0: hard edge).
//   3 ambient    adds base x strength everywhere, no direction, no specular.
//   other        no light.
// Diffuse: base x strength x max(N.L, 0). With a specular channel:
// specular colour x specularStrength x strength x (N.H)^p with the width term
// p = 100 x (1 - specularWidth) (at least 1: width 1 is the widest).
// The first light is also the shadow light: with shadows on, its diffuse and
// specular are scaled by the lit fraction of a 3 x 3 filtered lookup of the
// shadow map (r = light depth of the nearest caster, g = 1 where one was drawn,
// as depth_PS writes it); outside the shadow map nothing is shadowed.
//
// Normal map. Tangent-space, rgb = n x 0.5 + 0.5: x along the tangent
// (increasing u), y along the binormal (increasing v, down the picture), z out
// of the surface.
//
// Luminance map: its rgb is added as emitted light, unlit and unshadowed.
//
// Environment map (2D) and reflection (cube map): looked up by the view
// direction reflected about the normal; the 2D map as a latitude-longitude
// picture (u = 0.5 + atan2(x, z) / 2 pi, so u = 0.5 looks along +z; v = acos(y) / pi,
// v = 0 straight up). Each adds
// map x reflectivity, where reflectivity = specularStrength (0.5 without a
// specular channel), growing towards grazing angles.
//
// Transparency. Opaque materials write alpha 1. Transparent ones write
// alpha = opacity (1 - transparency) x the colour texture's alpha (1 without
// a colour texture, or for a picture without alpha), raised by their specular
// highlight, and are blended over what is behind them.
//
// Every division, root, power and inverse trigonometric function is guarded,
// so no input gives a non-number.

cbuffer MaterialBlock : register(b0)
{
    float brightness;
    uint hasTexture;
    int textureMixMode;
    float textureMixStrength;
    float4 specularColor;
    uint hasSpecular;
    float specularStrength;
    float specularPower;
    uint hasNormalMap;
    uint isTransparent;
    float opacity;
    uint hasLuminance;
    uint hasEnvironmentMap;
    uint hasReflection;
    float materialPadding0;
    float materialPadding1;
    float materialPadding2;
};

cbuffer LightingBlock : register(b1)
{
    float4 environmentColor;
    float environmentStrength;
    float environmentPadding0;
    float environmentPadding1;
    float environmentPadding2;
    int lightCount;
    int lightCountPadding0;
    int lightCountPadding1;
    int lightCountPadding2;
    float4 lightTypes[8];         // w: lightType
    float4 lightPositions[8];     // xyz: position
    float4 lightColors[8];        // rgb: colour
    float4 lightIntensities[8];   // w: intensity
    float4 lightDirections[8];    // xyz: unit direction towards the target
    float4 lightAttenuations[8];  // xyz: 1, 0.001, 0.001; w: lightParamA
    float4 lightExtras[8];        // w: 10 x lightParamB
    uint shadowsEnabled;
    uint shadowPadding0;
    uint shadowPadding1;
    uint shadowPadding2;
};

Texture2D colorTexture : register(t0);
Texture2D normalTexture : register(t1);
Texture2D luminanceTexture : register(t2);
Texture2D environmentTexture : register(t3);
Texture2D shadowTexture : register(t4);
TextureCube reflectionTexture : register(t5);
SamplerState wrapSampler : register(s0);
SamplerState clampSampler : register(s1);

struct PixelInput
{
    float4 position : SV_POSITION;
    float2 texcoord : TEXCOORD0;
    float3 worldPosition : TEXCOORD1;
    float3 normal : TEXCOORD2;
    float3 tangent : TEXCOORD3;
    float3 binormal : TEXCOORD4;
    float3 toCamera : TEXCOORD5;
    float4 lightClip : TEXCOORD6;
    float4 color : COLOR0;
};

static const float kPi = 3.14159265f;

// The choices a material and the scene's lights make. Built with
// SCENE_VARIANT, they are fixed at compile time by the macros below (one
// build per material kind and light set): a software GL runs every branch of
// a shader that chooses at run time, so each pixel would pay for every map
// and light kind. Without it they are read from the blocks. Either way the
// arithmetic is the same, in the same order.
#ifdef SCENE_VARIANT
#define HAS_TEXTURE (SCENE_HAS_TEXTURE != 0)
#define MIX_MODE SCENE_MIX_MODE
#define HAS_SPECULAR (SCENE_HAS_SPECULAR != 0)
#define HAS_NORMAL_MAP (SCENE_HAS_NORMAL_MAP != 0)
#define IS_TRANSPARENT (SCENE_IS_TRANSPARENT != 0)
#define HAS_LUMINANCE (SCENE_HAS_LUMINANCE != 0)
#define HAS_ENVIRONMENT_MAP (SCENE_HAS_ENVIRONMENT_MAP != 0)
#define HAS_REFLECTION (SCENE_HAS_REFLECTION != 0)
#define SHADOWS_ENABLED (SCENE_SHADOWS != 0)
#else
#define HAS_TEXTURE (hasTexture != 0)
#define MIX_MODE textureMixMode
#define HAS_SPECULAR (hasSpecular != 0)
#define HAS_NORMAL_MAP (hasNormalMap != 0)
#define IS_TRANSPARENT (isTransparent != 0)
#define HAS_LUMINANCE (hasLuminance != 0)
#define HAS_ENVIRONMENT_MAP (hasEnvironmentMap != 0)
#define HAS_REFLECTION (hasReflection != 0)
#define SHADOWS_ENABLED (shadowsEnabled != 0)
#endif

float3 SafeNormalize(float3 v, float3 fallback)
{
    float lengthSquared = dot(v, v);
    return lengthSquared > 1e-24f ? v * rsqrt(lengthSquared) : fallback;
}

float3 MixTexture(float3 color, float3 tex, int mode, float s)
{
    if (mode == 0) return color * lerp(float3(1.0f, 1.0f, 1.0f), tex, s);
    if (mode == 2) return color + tex * s;
    if (mode == 3) return 1.0f - (1.0f - color) * (1.0f - tex * s);
    if (mode == 4) return max(color - tex * s, 0.0f);
    return lerp(color, tex, s);
}

float3 SurfaceNormal(PixelInput input)
{
    float3 n = SafeNormalize(input.normal, float3(0.0f, 1.0f, 0.0f));
    if (!HAS_NORMAL_MAP) return n;
    // Gram-Schmidt, so interpolation and object scaling keep the frame square.
    float3 t = SafeNormalize(input.tangent - n * dot(n, input.tangent), float3(0.0f, 0.0f, 0.0f));
    float3 b = SafeNormalize(input.binormal - n * dot(n, input.binormal) - t * dot(t, input.binormal),
                             float3(0.0f, 0.0f, 0.0f));
    float3 m = normalTexture.Sample(wrapSampler, input.texcoord).xyz * 2.0f - 1.0f;
    return SafeNormalize(m.x * t + m.y * b + m.z * n, n);
}

// The lit fraction of the first light at this point: 3 x 3 texels around it,
// the edge texel standing in for those outside the map (the clamping
// sampler). Each texel is taken whole: four gathers of a channel cover 4 x 4
// texels around it, of which the 3 x 3 count.
float ShadowFactor(float4 lightClip, float nDotL)
{
    if (!SHADOWS_ENABLED || lightClip.w <= 1e-6f) return 1.0f;
    float3 ndc = lightClip.xyz / lightClip.w;
    float2 uv = float2(ndc.x * 0.5f + 0.5f, 0.5f - ndc.y * 0.5f);
    if (any(uv < 0.0f) || any(uv > 1.0f) || ndc.z < 0.0f || ndc.z > 1.0f) return 1.0f;
    uint width, height;
    shadowTexture.GetDimensions(width, height);
    float2 size = max(float2(width, height), float2(1.0f, 1.0f));
    // A gather at the upper-left corner of the centre texel takes it, its
    // upper-left neighbour and the two between them; three more, two texels
    // to the right, below, and both, cover the rest.
    float2 corner = floor(uv * size) / size;
    float2 step = 2.0f / size;
    float depth = ndc.z - (0.0004f + 0.0016f * (1.0f - saturate(nDotL)));
    // Gather order: w upper left, z upper right, x lower left, y lower right.
    float4 r0 = shadowTexture.GatherRed(clampSampler, corner);
    float4 g0 = shadowTexture.GatherGreen(clampSampler, corner);
    float4 r1 = shadowTexture.GatherRed(clampSampler, corner + float2(step.x, 0.0f));
    float4 g1 = shadowTexture.GatherGreen(clampSampler, corner + float2(step.x, 0.0f));
    float4 r2 = shadowTexture.GatherRed(clampSampler, corner + float2(0.0f, step.y));
    float4 g2 = shadowTexture.GatherGreen(clampSampler, corner + float2(0.0f, step.y));
    float4 r3 = shadowTexture.GatherRed(clampSampler, corner + step);
    float4 g3 = shadowTexture.GatherGreen(clampSampler, corner + step);
    // 1 for each texel of a caster nearer than the point.
    float4 s0 = float4(g0 > 0.5f) * float4(depth > r0);
    float2 s1 = float2(g1.wx > 0.5f) * float2(depth > r1.wx);
    float2 s2 = float2(g2.wz > 0.5f) * float2(depth > r2.wz);
    float s3 = float(g3.w > 0.5f) * float(depth > r3.w);
    float shadowed = s0.x + s0.y + s0.z + s0.w + s1.x + s1.y + s2.x + s2.y + s3;
    return (9.0f - shadowed) / 9.0f;
}

// Light i of the scene, of kind `type`, onto the point: its diffuse into
// `color`, its highlight into `specularSum`.
void AddLight(int i, int type, PixelInput input, float3 n, float3 v, float3 base, float power,
              inout float3 color, inout float3 specularSum)
{
    float3 strength = lightColors[i].rgb * lightIntensities[i].w;
    if (type == 3)
    {
        color += base * strength;
        return;
    }
    if (type < 0 || type > 2) return;

    float3 l;
    float falloff = 1.0f;
    float3 direction = SafeNormalize(lightDirections[i].xyz, float3(0.0f, -1.0f, 0.0f));
    if (type == 1)
    {
        l = -direction;
    }
    else
    {
        float3 toLight = lightPositions[i].xyz - input.worldPosition;
        float d = length(toLight);
        l = SafeNormalize(toLight, n);
        float3 a = lightAttenuations[i].xyz;
        falloff = 1.0f / max(a.x + a.y * d + a.z * d * d, 1e-6f);
        if (type == 0 && lightAttenuations[i].w > 0.0f)
        {
            float fade = saturate(1.0f - (d * d) / (lightAttenuations[i].w * lightAttenuations[i].w));
            falloff *= fade * fade;
        }
        if (type == 2)
        {
            float outer = lightAttenuations[i].w > 0.0f ? min(lightAttenuations[i].w, 3.1f) : 0.5f;
            float softness = saturate(lightExtras[i].w * 0.1f);
            float cosOuter = cos(outer);
            float cosInner = cos(outer * (1.0f - softness));
            float cosAngle = dot(-l, direction);
            falloff *= cosInner - cosOuter > 1e-5f ? smoothstep(cosOuter, cosInner, cosAngle)
                                                  : (cosAngle >= cosOuter ? 1.0f : 0.0f);
        }
    }

    float nDotL = dot(n, l);
    float shadow = i == 0 ? ShadowFactor(input.lightClip, nDotL) : 1.0f;
    float3 received = strength * falloff * shadow;
    color += base * received * saturate(nDotL);
    if (HAS_SPECULAR && nDotL > 0.0f)
    {
        float3 h = SafeNormalize(l + v, n);
        specularSum += specularColor.rgb * specularStrength * received * pow(saturate(dot(n, h)), power);
    }
}

float4 c4e_PS(PixelInput input) : SV_TARGET
{
    float3 n = SurfaceNormal(input);
    float3 v = SafeNormalize(input.toCamera, n);
    float nDotV = saturate(dot(n, v));

    float3 base = input.color.rgb;
    float coverage = 1.0f;
    if (HAS_TEXTURE)
    {
        float4 texel = colorTexture.Sample(wrapSampler, input.texcoord);
        base = MixTexture(base, texel.rgb, MIX_MODE, saturate(textureMixStrength));
        coverage = saturate(texel.a);
    }
    base *= brightness;

    float3 color = base * environmentColor.rgb * environmentStrength;
    float3 specularSum = float3(0.0f, 0.0f, 0.0f);
    float power = max(specularPower, 1.0f);
#ifdef SCENE_VARIANT
    // SCENE_LIGHT_COUNT lights of the kinds SCENE_LIGHT_TYPE0 .. 7.
#if SCENE_LIGHT_COUNT > 0
    AddLight(0, SCENE_LIGHT_TYPE0, input, n, v, base, power, color, specularSum);
#endif
#if SCENE_LIGHT_COUNT > 1
    AddLight(1, SCENE_LIGHT_TYPE1, input, n, v, base, power, color, specularSum);
#endif
#if SCENE_LIGHT_COUNT > 2
    AddLight(2, SCENE_LIGHT_TYPE2, input, n, v, base, power, color, specularSum);
#endif
#if SCENE_LIGHT_COUNT > 3
    AddLight(3, SCENE_LIGHT_TYPE3, input, n, v, base, power, color, specularSum);
#endif
#if SCENE_LIGHT_COUNT > 4
    AddLight(4, SCENE_LIGHT_TYPE4, input, n, v, base, power, color, specularSum);
#endif
#if SCENE_LIGHT_COUNT > 5
    AddLight(5, SCENE_LIGHT_TYPE5, input, n, v, base, power, color, specularSum);
#endif
#if SCENE_LIGHT_COUNT > 6
    AddLight(6, SCENE_LIGHT_TYPE6, input, n, v, base, power, color, specularSum);
#endif
#if SCENE_LIGHT_COUNT > 7
    AddLight(7, SCENE_LIGHT_TYPE7, input, n, v, base, power, color, specularSum);
#endif
#else
    int count = clamp(lightCount, 0, 8);
    for (int i = 0; i < count; ++i)
        AddLight(i, (int)round(lightTypes[i].w), input, n, v, base, power, color, specularSum);
#endif
    color += specularSum;

    float reflectivity = (HAS_SPECULAR ? saturate(specularStrength) : 0.5f) *
                         lerp(0.6f, 1.0f, (1.0f - nDotV) * (1.0f - nDotV));
    float3 r = reflect(-v, n);
    if (HAS_ENVIRONMENT_MAP)
    {
        float around = dot(r.xz, r.xz) > 1e-12f ? atan2(r.x, r.z) : 0.0f;
        float2 latLong = float2(around / (2.0f * kPi) + 0.5f, acos(clamp(r.y, -1.0f, 1.0f)) / kPi);
        color += environmentTexture.SampleLevel(wrapSampler, latLong, 0.0f).rgb * reflectivity;
    }
    if (HAS_REFLECTION)
        color += reflectionTexture.Sample(wrapSampler, r).rgb * reflectivity;
    if (HAS_LUMINANCE)
        color += luminanceTexture.Sample(wrapSampler, input.texcoord).rgb;

    float alpha = 1.0f;
    if (IS_TRANSPARENT)
        alpha = saturate(opacity * coverage + dot(specularSum, float3(0.3333f, 0.3333f, 0.3333f)));
    return float4(max(color, 0.0f), alpha);
}
