// The c4e scene format and the c4o mesh format: magic words, tags and the
// messages a rejected file is reported with. The byte layout itself lives in
// C4eReader.cpp / C4eWriter.cpp and C4oReader.cpp / C4oWriter.cpp, which read
// and write the same fields in the same order.
#pragma once

#include <cstddef>
#include <cstdint>

namespace c4e {

// c4e files start 0x1337 0xDEAD 0xBEEF; c4o files 0xDEAD 0xBEEF 0x1337, so
// neither loader accepts the other's files.
constexpr std::int32_t kMagic1 = 0x1337;
constexpr std::int32_t kMagic2 = 0xDEAD;
constexpr std::int32_t kMagic3 = 0xBEEF;

// Header blocks, in file order: the scene name, then the counts in the order
// 2, 3, 4, 6, 5 (the light count comes before the material count).
constexpr std::int32_t kTagSceneName = 1;
constexpr std::int32_t kTagObjectCount = 2;
constexpr std::int32_t kTagPolyObjectCount = 3;
constexpr std::int32_t kTagCameraCount = 4;
constexpr std::int32_t kTagLightCount = 6;
constexpr std::int32_t kTagMaterialCount = 5;

constexpr std::int32_t kTagMaterial = 0x1000;
constexpr std::int32_t kTagColorChannel = 0x1001;
constexpr std::int32_t kTagSpecularChannel = 0x1002;
constexpr std::int32_t kTagNormalChannel = 0x1003;
constexpr std::int32_t kTagTransparencyChannel = 0x1004;
constexpr std::int32_t kTagLuminanceChannel = 0x1005;
constexpr std::int32_t kTagEnvironmentChannel = 0x1006;
constexpr std::int32_t kTagReflectionChannel = 0x1007;

constexpr std::int32_t kTagPolyObject = 0x100;

// A mesh beyond this is not one of ours; refused before it is mapped.
constexpr std::size_t kMaxMeshFileBytes = std::size_t{256} << 20;
constexpr std::int32_t kTagCamera = 0x200;
constexpr std::int32_t kTagEnvironment = 0x300;
constexpr std::int32_t kTagLight = 0x301;

// The scene shader has room for this many lights.
constexpr std::int32_t kMaxLights = 8;

// A polyobject's material name that names no material (and carries no uv
// scale fields). Compared exactly, case-sensitively.
inline constexpr const char* kNoMaterial = "none";

// A scene beyond this is not one of ours; refused before it is mapped.
constexpr std::size_t kMaxSceneFileBytes = std::size_t{256} << 20;

// Messages of a rejected c4e file; the caption is the file name as passed.
// "open file" is followed by ": " and the reason the file could not be opened.
inline constexpr const wchar_t* kMsgOpenFile = L"open file";
inline constexpr const wchar_t* kMsgFileFormat = L"file format";
inline constexpr const wchar_t* kMsgSceneName = L"scene name";
inline constexpr const wchar_t* kMsgObjectCount = L"object count";
inline constexpr const wchar_t* kMsgPolyObjectCount = L"polyobject count";
inline constexpr const wchar_t* kMsgCameraCount = L"camera count";
inline constexpr const wchar_t* kMsgLightCount = L"light count";
inline constexpr const wchar_t* kMsgMaterialCount = L"material count";
inline constexpr const wchar_t* kMsgMaterials = L"materials";
inline constexpr const wchar_t* kMsgPolyObjects = L"polyobjects";
inline constexpr const wchar_t* kMsgCameras = L"cameras";
inline constexpr const wchar_t* kMsgEnvironment = L"environment";
inline constexpr const wchar_t* kMsgLights = L"lights";
// Texture failures: the prefix is followed by the file name, then "materials"
// comes as a second message.
inline constexpr const wchar_t* kMsgColorTexture = L"couldn't load texture: ";
inline constexpr const wchar_t* kMsgNormalTexture = L"couldn't load normal texture: ";
inline constexpr const wchar_t* kMsgLuminanceTexture = L"couldn't load luminance texture: ";
inline constexpr const wchar_t* kMsgEnvironmentTexture = L"couldn't load environment texture: ";
inline constexpr const wchar_t* kMsgReflectionTexture = L"couldn't load reflection texture: ";

}  // namespace c4e

namespace c4o {

constexpr std::int32_t kMagic1 = 0xDEAD;
constexpr std::int32_t kMagic2 = 0xBEEF;
constexpr std::int32_t kMagic3 = 0x1337;
constexpr std::int32_t kTagPolyObject = 0x100;

// A mesh beyond this is not one of ours; refused before it is mapped.
constexpr std::size_t kMaxMeshFileBytes = std::size_t{256} << 20;

inline constexpr const wchar_t* kMsgOpenFile = L"open file";
inline constexpr const wchar_t* kMsgFileFormat = L"file format";
inline constexpr const wchar_t* kMsgPolyObject = L"polyobject";
// Counts are stored signed; one with the top bit set (2^31 or more) is no count.
inline constexpr const wchar_t* kMsgVertexCount = L"polyobject: vertex count is 2^31 or more";
inline constexpr const wchar_t* kMsgFaceCount = L"polyobject: face count is 2^31 or more";

}  // namespace c4o
