// Reads the bytes of a c4o mesh file into a PolyMesh.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scene/PolyMesh.h"

// The message of a rejected c4o file (null on success). Beyond the format's
// magic and tag checks, a read past the end and a face index outside
// 0 .. V - 1 give "polyobject". `mesh` may be partly filled after a failure.
const wchar_t* ReadC4oMesh(const std::uint8_t* data, std::size_t size, PolyMesh& mesh);
