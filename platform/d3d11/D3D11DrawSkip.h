// Draw skipping: the show's state advanced without its pictures (a seek, or a
// frame abandoned on quit). Only what draws pixels is dropped; everything the
// CPU sees stays exactly as in a drawn frame, so the first frame drawn after
// a skipped run is the one a full replay would draw.
#pragma once

#include "platform/d3d11/D3D11.h"

namespace d3d11 {
// While skipped, draws, clears and presents on this context do nothing; maps, uploads, state and every CPU-side update still happen.
void SetDrawsSkipped(ID3D11DeviceContext* context, bool skipped);
bool DrawsSkipped(const ID3D11DeviceContext* context);
// Asked before every draw while draws are not skipped; when it answers true,
// draws are skipped from then on (a quit requested in the middle of a long
// frame). Null, the default, asks nothing.
void SetDrawPoll(ID3D11DeviceContext* context, bool (*poll)());
}  // namespace d3d11
