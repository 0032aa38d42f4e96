/*
 * Evaluates a track in two steps: FindKeySegment places the time among the keys, then the held key
 * is copied or the two neighbours are blended into the current values.
 */
#include "anim/TransformTrack.h"

#include "anim/KeyBlend.h"
#include "anim/KeySegment.h"

void TransformTrack::Evaluate(std::int64_t t) {
  const KeySegment segment = FindKeySegment(keys.size(), t, [this](std::size_t i) { return keys[i].time; });
  switch (segment.kind) {
    case KeySegment::Kind::Nothing:
      return;
    case KeySegment::Kind::Hold: {
      const TransformKey& key = keys[segment.k0];
      position = key.position;
      rotation = key.rotation;
      scale = key.scale;
      return;
    }
    case KeySegment::Kind::Blend: {
      const TransformKey& k0 = keys[segment.k0];
      const TransformKey& k1 = keys[segment.k1];
      // The earlier key's code governs all three values; k1's code first matters once t reaches
      // k1.
      BlendKeyValue(k0.interpolation, k0.scale, k1.scale, segment.s, scale);
      BlendKeyValue(k0.interpolation, k0.rotation, k1.rotation, segment.s, rotation);
      BlendKeyValue(k0.interpolation, k0.position, k1.position, segment.s, position);
      return;
    }
  }
}
