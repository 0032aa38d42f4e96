#include "platform/d3d11/D3D11DrawSkip.h"

#include "platform/d3d11/D3D11Context.h"

namespace d3d11 {

void SetDrawsSkipped(ID3D11DeviceContext* context, bool skipped) {
  if (context) D3D11DeviceContext::From(context)->drawsSkipped = skipped;
}

void SetDrawPoll(ID3D11DeviceContext* context, bool (*poll)()) {
  if (context) D3D11DeviceContext::From(context)->drawPoll = poll;
}

bool DrawsSkipped(const ID3D11DeviceContext* context) {
  return context && static_cast<const D3D11DeviceContext*>(context)->drawsSkipped;
}

}  // namespace d3d11
