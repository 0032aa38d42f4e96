// File names of the scenes' material textures and reflection cube maps, as
// generated into data/ by the pictures family. Scenes name them in their
// materials.
//
// Conventions the shaders can rely on:
// - Colour and luminance maps are sRGB-looking 8-bit pictures, powers of two.
// - Every texture marked "tiles" wraps seamlessly in u and v.
// - Normal maps encode n = (x, y, z) as (r, g, b) = (n + 1) / 2 in the face's
//   (tangent, binormal, normal) frame: x along increasing u (right in the
//   picture), y along increasing v (down in the picture), z out of the
//   surface. They are the normals of the matching *_height.png (white = high),
//   so n = normalize(-dh/du, -dh/dv, 1) up to a strength factor.
// - Environment maps are latitude-longitude: u = 0.5 + atan2(x, z) / 2π (u = 0.5
//   looks along +Z), v = acos(y) / π (v = 0 straight up, +Y).
// - Reflection cube maps: the scene stores the ".jpg" name; the loader swaps
//   the extension and reads the ".dds" file, an RGBA8 cube with all mips.
#pragma once

namespace assetgen::textures {

// Jupiter: banded gas giant, latitude-longitude like the environment maps (u
// around the equator, tiles; v = 0 at the north pole), with the ring's shadow
// in it, and its ring. The ring runs from its inner edge (u = 0) to its outer
// edge (u = 1) and once around in v; alpha is its optical depth, straight
// (not premultiplied); the planet's shadow lies across it (JupiterSystem.h).
// The ring's glow is its luminance: the sunlight it lets through.
inline constexpr const char* kGasGiant = "gasgiant.jpg";
inline constexpr const char* kRing = "ring.png";
inline constexpr const char* kRingGlow = "ringglow.jpg";

// Moons: cratered rock (tiles).
inline constexpr const char* kMoonRock = "moonrock.jpg";
inline constexpr const char* kMoonRockNormal = "moonrock_normal.png";
inline constexpr const char* kMoonRockHeight = "moonrock_height.png";

// Greeble: large hull panels with windows (tiles); the window lights map is the
// luminance of the same layout. Metal plate: small-scale plating for pipes,
// boxes and antennae (tiles).
inline constexpr const char* kMetalPanels = "metalpanels.jpg";
inline constexpr const char* kMetalPanelsNormal = "metalpanels_normal.png";
inline constexpr const char* kMetalPanelsHeight = "metalpanels_height.png";
inline constexpr const char* kWindowLights = "windowlights.jpg";
inline constexpr const char* kMetalPlate = "metalplate.jpg";
inline constexpr const char* kMetalPlateNormal = "metalplate_normal.png";
inline constexpr const char* kMetalPlateHeight = "metalplate_height.png";

// Blob: organic skin, a cube-sphere atlas (SkinAtlas.h; does not tile), and
// the floor (tiles).
inline constexpr const char* kBlobSkin = "blobskin.jpg";
inline constexpr const char* kBlobSkinNormal = "blobskin_normal.png";
inline constexpr const char* kBlobSkinHeight = "blobskin_height.png";
inline constexpr const char* kFloor = "floor.jpg";
inline constexpr const char* kFloorNormal = "floor_normal.png";
inline constexpr const char* kFloorHeight = "floor_height.png";

// Alien: scaled skin (tiles) with glowing spots as its luminance map, and a
// translucent veined membrane (tiles; alpha = opacity).
inline constexpr const char* kAlienSkin = "alienskin.jpg";
inline constexpr const char* kAlienSkinNormal = "alienskin_normal.png";
inline constexpr const char* kAlienSkinHeight = "alienskin_height.png";
inline constexpr const char* kAlienGlow = "alienglow.jpg";
inline constexpr const char* kAlienMembrane = "alienmembrane.png";

// Glowing plasma (tiles): filaments on black, for embers and lights, and the
// balls' glowing spheres, bright all over.
inline constexpr const char* kPlasma = "plasma.jpg";
inline constexpr const char* kPlasmaBall = "plasmaball.jpg";
// Balls: the red galaxy behind the greetings shot (see GalaxyBackdrop.h).
inline constexpr const char* kGalaxyBackdrop = "backdrop.jpg";

// Environment maps (latitude-longitude) and reflection cube maps: deep space
// with the red Milky Way, a warm studio with soft boxes, and the bright
// stage the balls mirror (with a gold copy for the gold ball).
inline constexpr const char* kSpaceEnvironment = "env_space.jpg";
inline constexpr const char* kStudioEnvironment = "env_studio.jpg";
inline constexpr const char* kSpaceReflection = "spacecube.jpg";  // loaded as kSpaceCubeFile
inline constexpr const char* kStudioReflection = "studiocube.jpg";  // loaded as kStudioCubeFile
inline constexpr const char* kSpaceCubeFile = "spacecube.dds";
inline constexpr const char* kStudioCubeFile = "studiocube.dds";
inline constexpr const char* kStageEnvironment = "env_stage.jpg";
inline constexpr const char* kStageGoldEnvironment = "env_stage_gold.jpg";
inline constexpr const char* kStageReflection = "stagecube.jpg";  // loaded as kStageCubeFile
inline constexpr const char* kStageCubeFile = "stagecube.dds";

}  // namespace assetgen::textures
