// Instanced mesh vertex shader: one small mesh drawn thousands of times (the
// Menger swarm). Each instance scales the mesh vertex by its own scale and
// moves it to its own position; the swarm's world matrix then turns the whole
// field. The matrices arrive transposed.
//
// To the pixel shader go the world-space normal (NORMAL0), the direction from
// the surface to the camera (TEXCOORD0), for highlights and rim light, the
// mesh colour times the instance colour (COLOR0), and the point on the unit
// mesh with a random value of its instance (TEXCOORD1), so the metal can
// darken in the sponge's tunnels, catch light on its edges and vary a little
// from one sponge to the next.

cbuffer MatrixBuffer : register(b0)
{
    matrix worldMatrix;
    matrix viewMatrix;
    matrix projectionMatrix;
};

struct VertexInput
{
    float3 position : POSITION;
    float3 normal : NORMAL;
    float4 color : COLOR;
    float3 instancePosition : INSTANCEPOS;
    float4 instanceColor : INSTANCECOL;
    float3 instanceScale : INSTANCESCALE;
};

struct PixelInput
{
    float4 position : SV_POSITION;
    float3 normal : NORMAL0;
    float3 toEye : TEXCOORD0;
    float4 color : COLOR0;
    float4 local : TEXCOORD1;
};

PixelInput Instance_VS(VertexInput input)
{
    PixelInput output;
    float4 world = float4(input.position * input.instanceScale + input.instancePosition, 1.0f);
    world = mul(world, worldMatrix);
    float4 view = mul(world, viewMatrix);
    output.position = mul(view, projectionMatrix);

    // Uniform scales only: the normal turns with the world rotation.
    output.normal = mul(input.normal, (float3x3)worldMatrix);

    // The camera sits where the view matrix takes the origin: its world
    // position is minus the translation row turned back by the rotation.
    float3 eye = -mul((float3x3)viewMatrix, viewMatrix[3].xyz);
    output.toEye = eye - world.xyz;

    output.color = input.color * input.instanceColor;
    float seed = frac(sin(dot(input.instancePosition, float3(12.9898f, 78.233f, 37.719f))) * 43758.5453f);
    output.local = float4(input.position, seed);
    return output;
}
