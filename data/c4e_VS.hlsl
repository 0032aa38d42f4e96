// Scene vertex shader: one vertex of a c4e polygon object (72 bytes: position,
// normal, colour, texcoord, tangent, binormal) into world space for lighting,
// clip space for the camera, and clip space of the first light for the shadow
// map. The matrices arrive transposed; the pixel shader (c4e_PS.hlsl) holds the
// material and light model.

cbuffer SceneMatrices : register(b0)
{
    matrix worldMatrix;
    matrix viewMatrix;
    matrix projectionMatrix;
    matrix lightViewMatrix;        // first light, as of the last shadow pass
    matrix lightProjectionMatrix;
};

cbuffer CameraBlock : register(b1)
{
    float3 cameraPosition;
    float cameraPadding;
};

struct VertexInput
{
    float3 position : POSITION;
    float3 normal : NORMAL;
    float4 color : COLOR;
    float2 texcoord : TEXCOORD0;
    float3 tangent : TANGENT;
    float3 binormal : BINORMAL;
};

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

PixelInput c4e_VS(VertexInput input)
{
    PixelInput output;
    float4 world = mul(float4(input.position, 1.0f), worldMatrix);
    output.position = mul(mul(world, viewMatrix), projectionMatrix);
    output.lightClip = mul(mul(world, lightViewMatrix), lightProjectionMatrix);
    output.worldPosition = world.xyz;
    output.toCamera = cameraPosition - world.xyz;
    // Directions turn with the object; the pixel shader renormalises them.
    output.normal = mul(input.normal, (float3x3)worldMatrix);
    output.tangent = mul(input.tangent, (float3x3)worldMatrix);
    output.binormal = mul(input.binormal, (float3x3)worldMatrix);
    output.texcoord = input.texcoord;
    output.color = input.color;
    return output;
}
