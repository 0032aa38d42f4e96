// Small c4e scenes for the tests, built with the project's writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/C4eWriter.h"
#include "scene/Scene.h"

namespace fixtures {

constexpr std::uint64_t kTargetUid = 0x1111;
constexpr std::uint64_t kCubeUid = 0x2222;

// The uvs of a quad split into the faces (0, 1, 2) and (0, 2, 3) of corners
// bottom-left, top-left, top-right, bottom-right: 0..1 across, v down.
std::vector<c4e::FaceUv> QuadUvs();

// A unit cube of 12 faces around the origin, with uvs 0..1 on every side.
void AddCube(c4e::PolyObject& object, float half = 0.5f);

// One material "steel", one null target at the origin, one cube, one camera
// at (0, 0, -5) looking at the target, one light: the smallest scene the
// loader accepts.
c4e::SceneDocument MinimalScene();

// MinimalScene plus every feature of the format: a textured transparent
// material, tracks, vertex animation, smoothing, parents, a second camera with
// roll, a second light.
c4e::SceneDocument RichScene();

std::vector<std::uint8_t> Bytes(const c4e::SceneDocument& scene, std::vector<c4e::TagMark>* marks = nullptr);
std::size_t MarkOffset(const std::vector<c4e::TagMark>& marks, const std::string& name);

// Reads bytes with a texture loader that fails for names starting with "bad".
bool Read(const std::vector<std::uint8_t>& bytes, Scene& scene, std::vector<std::wstring>& messages);

}  // namespace fixtures
