// The draw of position-only geometry with nothing but the three matrices:
// the depth wrapper's and the line wrapper's two operations. They use only
// the members every wrapper shares, so any wrapper with a MatrixBuffer can be
// drawn this way.
#pragma once

#include "gfx/ShaderWrapper.h"

// Uploads world, view and projection (transposed) and binds them to vertex
// slot 0. False when the map fails.
bool SetMatrixParameters(ShaderWrapper& wrapper, const D3DXMATRIX& world, const D3DXMATRIX& view,
                         const D3DXMATRIX& projection);

// SetMatrixParameters, then the wrapper's layout and shaders and one indexed
// draw. Binds no pixel-shader resources, samplers or constants and leaves
// topology, buffers, targets and states to the caller. False (nothing drawn,
// the pipeline's shaders untouched) when the upload fails.
bool RenderMatrixOnly(ShaderWrapper& wrapper, int indexCount, const D3DXMATRIX& world, const D3DXMATRIX& view,
                      const D3DXMATRIX& projection);
