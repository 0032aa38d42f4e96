// Section 3, the heavy part up to the break: the blob scene with shadows from its first light, copied with the
// chromatic split.
#include "demo/DemoGraphics.h"
#include "demo/SectionSteps.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/PostMode.h"
#include "gfx/RenderTexture.h"
#include "scene/Scene.h"

namespace {
constexpr std::int32_t kBlobCompositeMode = ModeWord(PostMode::ChromaticSplit);
}  // namespace

void DemoGraphics::RenderSection3() {
  ID3D11DeviceContext* context = graphicsDevice->context;
  ID3D11DepthStencilView* depth = graphicsDevice->depthStencilView;
  Scene& blob = ShowScene(*this, ShowSceneId::Blob);
  // One update: the shadow and the shaded pass see the same moment.
  blob.Update();

  // Depth from the first light into the shadow map...
  BindCleared(context, depth, *shadowTexture);
  DrawScene(*this, blob, true, true);
  // ... which the shaded pass then samples.
  BindCleared(context, depth, *sceneTexture);
  DrawScene(*this, blob, false, true);

  RestoreScreenTarget();
  // Section 4's first copy reads this mode.
  compositeMode = kBlobCompositeMode;
  CopyThrough(*compositeSprite, *sceneTexture, compositeMode);
}
