#define SCALE 2.0f
#define MAD(a, b, c) ((a) * (b) + (c))
#define TWICE(x) MAD(x, SCALE, 0)
struct PixelInput { float4 position : SV_POSITION; float4 color : COLOR; };
float4 Main(PixelInput input) : SV_TARGET { return TWICE(input.color) * (float4)(1.0f / SCALE); }
