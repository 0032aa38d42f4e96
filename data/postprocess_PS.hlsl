// Post-process pixel shader: the look of every screen quad, chosen by `mode`.
//
// Modes (the program names them PostMode; the macros below carry the same
// names and numbers)
// -----
// mode | used for                                   | look
// -----+--------------------------------------------+-------------------------------------------------
//   0  | PLAIN: loading picture, overlays,          | Plain draw. Textured: the picture; while fading its
//      | composite layers, section 4 and 5 copies   | alpha is multiplied by fadeValue. shaderFlag (the
//      |                                            | timed overlays): values above 1 overexpose the
//      |                                            | picture towards white, so titles and flashes burn
//      |                                            | in and cool down. Untextured and fading: white with
//      |                                            | fadeValue as opacity (beat flashes, fade to white).
//   4  | FILM: section 5 after the box vanishes     | Film: animated grain (stronger in the shadows), a
//      |                                            | slight desaturation, warm tint, gate flicker and a
//      |                                            | deep vignette.
//   6  | GRADE: section 6 under the greetings       | Grade: split toning (red-brown shadows, pale-gold
//      |                                            | highlights), gentle S-curve, lifted blacks.
//   8  | CHROMATIC_SPLIT: section 3, the blob       | Chromatic split: red and blue pulled apart
//      |                                            | radially, pulsing once a second on the beat, cold
//      |                                            | shadows and a soft vignette.
//   9  | BLUR_HORIZONTAL: blur composite            | 9-tap Gaussian along x, colour and alpha; 32 of
//  10  | BLUR_VERTICAL: blur composite              | each widen into a soft glow.
//  11  | GLITCH: section 4 from the acid drop       | Broadcast glitch as an accent: bands of rows
//      |                                            | shiver by a pixel or so with the curve table's
//      |                                            | jitter (w); only where jitter and falloff (x)
//      |                                            | peak together does a band tear, by at most ~10
//      |                                            | pixels at any width; a red ghost, a column
//      |                                            | nudge of a pixel and soft scan lines.
//  13  | DOWNSAMPLE: blur downsample, section 6     | Box filter over the texels a target pixel covers
//      | copy                                       | (4 x 4 when going to quarter size) with the
//      |                                            | highlights lifted; alpha carries the bright-pass
//      |                                            | mask, so the blurred layer glows only where the
//      |                                            | picture was bright.
//  15  | STREAKS: section 4, second and last copy   | Light streaks: a zoom blur towards the centre
//      | (until the second tracer)                  | added onto the picture; two copies make rays.
//  16  | NEON_TINT: section 4, each tracer's first | Neon tint: hue that turns with time and angle
//      | copy                                       | around the centre, with a small halo.
//  any | other values                               | the plain draw of mode 0.
//
// Inputs: the quad's texture in t0 with the linear clamp sampler s0; the
// parameters below in b0; the curve table in b1 (x: a quartic falloff from the
// first entry, w: a random jitter up to 0.4 x, both breathing with
// sin(elapsed seconds); entries 0 .. curveCount-1 are fresh for this draw).

cbuffer PostProcessParams : register(b0)
{
    int   mode;
    int   textured;
    int   fading;
    float fadeValue;
    int   shaderFlag;
    int   reserved;
    int   screenWidth;
    int   curveCount;
    int   elapsedMs;
    float padding0;
    float padding1;
    float padding2;
};

cbuffer CurveTable : register(b1)
{
    float4 curve[4096];
};

Texture2D shaderTexture : register(t0);
SamplerState sampleType : register(s0);
#ifdef POSTPROCESS_OVER
// The picture the layer goes over (GlowOver below).
Texture2D underTexture : register(t1);
#endif

struct PixelInput
{
    float4 position : SV_POSITION;
    float4 colour   : COLOR;
    float2 uv       : TEXCOORD0;
};

static const float3 kLuma = float3(0.2126f, 0.7152f, 0.0722f);

float4 Fetch(float2 uv)
{
    if (textured == 0)
        return float4(0.0f, 0.0f, 0.0f, 0.0f);
    return shaderTexture.Sample(sampleType, uv);
}

float Hash(float2 p, float seed)
{
    return frac(sin(dot(p, float2(12.9898f, 78.233f)) + seed * 0.3183f) * 43758.5453f);
}

// Darkens towards the corners; strength 0 leaves the picture alone.
float Vignette(float2 uv, float strength)
{
    float2 d = (uv - 0.5f) * float2(1.0f, 0.8f);
    return saturate(1.0f - strength * dot(d, d) * 2.2f);
}

// Maps the curve table's unbounded values to 0..1.
float Soft(float v)
{
    return v / (1.0f + v);
}

float4 CurveEntry(int index)
{
    int n = clamp(curveCount, 1, 4096);
    return curve[clamp(index, 0, n - 1)];
}

float3 Hue(float h)
{
    float3 k = abs(frac(h + float3(0.0f, 2.0f / 3.0f, 1.0f / 3.0f)) * 6.0f - 3.0f) - 1.0f;
    return saturate(k);
}

float Seconds()
{
    return (float)elapsedMs * 0.001f;
}

float4 PlainDraw(PixelInput input)
{
    if (textured == 0)
    {
        if (fading != 0)
            return float4(1.0f, 1.0f, 1.0f, saturate(fadeValue));
        return input.colour;
    }
    float4 c = Fetch(input.uv);
    if (fading != 0)
    {
        if (shaderFlag != 0)
        {
            // Burn: above 1 the picture overexposes towards white.
            float burn = max(fadeValue - 1.0f, 0.0f);
            c.rgb = c.rgb * (1.0f + burn) + burn * 0.35f * c.a;
        }
        c.a = saturate(c.a * fadeValue);
    }
    return c;
}

float4 Film(PixelInput input)
{
    float4 c = Fetch(input.uv);
    float t = Seconds();
    float l = dot(c.rgb, kLuma);
    c.rgb = lerp(float3(l, l, l), c.rgb, 0.8f) * float3(1.06f, 0.98f, 0.9f);
    float grain = Hash(floor(input.position.xy), floor(t * 24.0f)) - 0.5f;
    c.rgb += grain * (0.06f - 0.03f * saturate(l));
    c.rgb *= 1.0f + 0.035f * sin(t * 41.0f);
    c.rgb *= Vignette(input.uv, 1.1f);
    return float4(max(c.rgb, 0.0f), 1.0f);
}

float4 Grade(PixelInput input)
{
    float4 c = Fetch(input.uv);
    float l = saturate(dot(c.rgb, kLuma));
    float3 shadows = float3(1.08f, 0.82f, 0.74f);
    float3 highlights = float3(1.08f, 1.0f, 0.82f);
    float3 toned = saturate(c.rgb * lerp(shadows, highlights, l));
    float3 curved = toned * toned * (3.0f - 2.0f * toned);
    toned = lerp(toned, curved, 0.5f);
    toned = toned * 0.95f + float3(0.035f, 0.012f, 0.008f);
    return float4(toned * Vignette(input.uv, 0.45f), 1.0f);
}

float4 ChromaticSplit(PixelInput input)
{
    float t = Seconds();
    // The section's flashes fall on x.9 seconds; the split kicks on each of them.
    float pulse = exp(-4.0f * frac(t - 0.9f));
    float2 d = input.uv - 0.5f;
    float2 offset = d * (0.006f + 0.014f * pulse);
    float r = Fetch(input.uv + offset).r;
    float4 g = Fetch(input.uv);
    float b = Fetch(input.uv - offset).b;
    float3 c = float3(r, g.g, b);
    float l = dot(c, kLuma);
    c += float3(-0.01f, 0.0f, 0.03f) * (1.0f - saturate(l * 3.0f));
    return float4(max(c, 0.0f) * Vignette(input.uv, 0.6f), 1.0f);
}

float4 Blur(PixelInput input, float2 axis)
{
    // Gaussian, sigma 2 texels, over one texel of the target (same size as
    // the source in the blur passes).
    static const float weights[5] = {0.2270270f, 0.1945946f, 0.1216216f, 0.0540540f, 0.0162162f};
    float2 texel = float2(abs(ddx(input.uv.x)), abs(ddy(input.uv.y))) * axis;
    float4 sum = Fetch(input.uv) * weights[0];
    for (int i = 1; i < 5; ++i)
    {
        sum += Fetch(input.uv + texel * (float)i) * weights[i];
        sum += Fetch(input.uv - texel * (float)i) * weights[i];
    }
    return sum;
}

// The table's values relative to their largest at this width: falloff runs
// from |sin t| at entry 0 towards 0 at entry n; jitter is a fresh random
// share of it. Reading them this way keeps the look the same at any width.
float2 GlitchLevels(int index)
{
    float scale = 0.005f * (float)max(screenWidth, 1);
    float4 e = CurveEntry(index);
    float falloff = sqrt(sqrt(max(e.x, 0.0f))) / scale;
    float jitter = sqrt(sqrt(max(e.w, 0.0f) / 0.4f)) / scale;
    return float2(falloff, jitter);
}

float4 Glitch(PixelInput input)
{
    // One target pixel in uv, so every offset below is in pixels.
    float2 texel = float2(abs(ddx(input.uv.x)), abs(ddy(input.uv.y)));
    int column = (int)input.position.x;
    int row = (int)input.position.y;
    // Rows tear in bands, a little taller at higher resolutions.
    int bandHeight = max(2, screenWidth / 160);
    int band = row / bandHeight;
    float2 bandLevel = GlitchLevels(band);
    float2 columnLevel = GlitchLevels(column);
    float side = Hash(float2((float)band, 3.0f), 0.0f) < 0.5f ? -1.0f : 1.0f;
    // Every band shivers by at most a pixel and a half; only the few whose
    // jitter peaks while the falloff breathes high tear, by up to 8 more.
    float tear = smoothstep(0.88f, 1.0f, bandLevel.y);
    float shift = side * (1.5f * bandLevel.y + 8.0f * tear);
    float2 uv = input.uv;
    uv.x += shift * texel.x;
    uv.y += columnLevel.y * texel.y;
    float4 c = Fetch(uv);
    // A red ghost trailing to the right, further where the column's falloff
    // is high and in a torn band.
    float ghostDistance = 2.0f + 3.0f * columnLevel.x + 4.0f * tear;
    float ghost = Fetch(uv + float2(ghostDistance * texel.x, 0.0f)).r;
    c.r = max(c.r, ghost * 0.9f);
    // A torn band loses its blue and gains a little signal, as a bad line does.
    c.rgb *= float3(1.0f + 0.12f * tear, 1.0f + 0.05f * tear, 1.0f - 0.25f * tear);
    float scan = 0.86f + 0.14f * (float)(row & 1);
    c.rgb *= scan * float3(0.96f, 1.0f, 1.04f);
    return float4(c.rgb, 1.0f);
}

float4 Downsample(PixelInput input)
{
    // The mean of 4 x 4 taps spread over the target pixel's footprint in the
    // source (at a quarter size they land on texel centres, an exact box
    // filter). At the two sizes drawn, a quarter and the same size, each two
    // neighbouring taps of a row lie in one cell of the linear filter, where
    // it is linear, so their mean is the one tap half-way between them: 2 x 2
    // taps at a quarter of the footprint from its centre give the same mean
    // (at a quarter, the means of texel pairs; at the same size, weights 1/8,
    // 3/4, 1/8 along each axis). At other sizes the filter is a little wider.
    float2 footprint = float2(abs(ddx(input.uv.x)), abs(ddy(input.uv.y)));
    float2 o = footprint * 0.25f;
    float4 sum = Fetch(input.uv + float2(-o.x, -o.y)) + Fetch(input.uv + float2(o.x, -o.y)) +
                 Fetch(input.uv + float2(-o.x, o.y)) + Fetch(input.uv + float2(o.x, o.y));
    float3 c = sum.rgb / 4.0f;
    float l = dot(c, kLuma);
    float knee = smoothstep(0.3f, 0.9f, l);
    return float4(c * (1.0f + 0.5f * knee), knee);
}

float4 Streaks(PixelInput input)
{
    float4 base = Fetch(input.uv);
    float2 toCentre = input.uv - 0.5f;
    float3 sum = float3(0.0f, 0.0f, 0.0f);
    float total = 0.0f;
    for (int i = 1; i <= 12; ++i)
    {
        float k = (float)i / 12.0f;
        float w = 1.0f - k * 0.85f;
        sum += Fetch(0.5f + toCentre * (1.0f - 0.06f * k)).rgb * w;
        total += w;
    }
    return float4(base.rgb + sum / total * 0.3f, 1.0f);
}

float4 NeonTint(PixelInput input)
{
    float t = Seconds();
    float2 d = input.uv - 0.5f;
    float angle = atan2(d.y, d.x) * 0.1591549f;
    float3 tint = Hue(frac(t * 0.07f + angle + length(d) * 0.5f)) * 0.5f + 0.6f;
    float2 px = float2(abs(ddx(input.uv.x)), abs(ddy(input.uv.y))) * 2.0f;
    float3 halo = Fetch(input.uv + px).rgb + Fetch(input.uv - px).rgb +
                  Fetch(input.uv + float2(px.x, -px.y)).rgb + Fetch(input.uv + float2(-px.x, px.y)).rgb;
    float3 c = Fetch(input.uv).rgb + halo * 0.06f;
    return float4(c * tint, 1.0f);
}

#ifdef POSTPROCESS_OVER
// Built with POSTPROCESS_OVER as well: the plain draw of this layer, blended
// as the alpha blend state blends it over the target, over the picture in t1
// instead (of the target's size: the texel under each pixel). So a copy of a
// picture and a faded layer over it take one pass instead of two. The blend
// unit rounds the picture below to the target's levels first; this does not,
// so a pixel under the layer may differ from the two passes by a level.
float4 GlowOver(PixelInput input)
{
    float4 layer = PlainDraw(input);
    uint width, height;
    underTexture.GetDimensions(width, height);
    int2 last = int2(max(width, 1u), max(height, 1u)) - 1;
    float3 under = underTexture.Load(int3(clamp(int2(input.position.xy), int2(0, 0), last), 0)).rgb;
    float a = saturate(layer.a);
    return float4(saturate(layer.rgb) * a + saturate(under) * (1.0f - a), a);
}
#endif

// Built with POSTPROCESS_MODE defined, the shader is that one look alone: the
// choice below folds away at compile time, so a pixel pays only for its look.
// Without it the look follows the `mode` word.
#define POST_PLAIN            0
#define POST_FILM             4
#define POST_GRADE            6
#define POST_CHROMATIC_SPLIT  8
#define POST_BLUR_HORIZONTAL  9
#define POST_BLUR_VERTICAL   10
#define POST_GLITCH          11
#define POST_DOWNSAMPLE      13
#define POST_STREAKS         15
#define POST_NEON_TINT       16

#ifdef POSTPROCESS_MODE
static const int kMode = POSTPROCESS_MODE;
#else
#define kMode mode
#endif

float4 PostProcess_PS(PixelInput input) : SV_TARGET
{
#ifdef POSTPROCESS_OVER
    return GlowOver(input);
#else
    if (kMode == POST_FILM)            return Film(input);
    if (kMode == POST_GRADE)           return Grade(input);
    if (kMode == POST_CHROMATIC_SPLIT) return ChromaticSplit(input);
    if (kMode == POST_BLUR_HORIZONTAL) return Blur(input, float2(1.0f, 0.0f));
    if (kMode == POST_BLUR_VERTICAL)   return Blur(input, float2(0.0f, 1.0f));
    if (kMode == POST_GLITCH)          return Glitch(input);
    if (kMode == POST_DOWNSAMPLE)      return Downsample(input);
    if (kMode == POST_STREAKS)         return Streaks(input);
    if (kMode == POST_NEON_TINT)       return NeonTint(input);
    return PlainDraw(input);
#endif
}
