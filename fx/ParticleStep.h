// One simulation step of a whole particle array, with the vertex fill.
//
// The step is, in this order: (1) for each particle, age it, rebirth it once
// its age exceeds 1, move it by its velocity and interpolate size and colour
// by age; (2) gravity on every velocity; (3, 4) the two attractors, which move
// positions straight toward their points at a constant speed; (5) the box,
// which clamps positions to its faces and reflects the velocity component of
// every face touched with a random loss; then every particle's vertex.
//
// Only the births of (1) and the bounces of (5) draw random numbers, and all
// births of a step come before all of its bounces. Everything else touches one
// particle at a time, so the passes run fused in one sweep over the array (one
// trip through memory instead of five); the bounce draws wait in `bounces`
// until the sweep is over and are then made in particle and axis order. The
// results are bit for bit those of the separate passes.
#pragma once

#include <cstdint>

#include "fx/BillboardVertex.h"
#include "fx/Particle.h"
#include "fx/ParticleSettings.h"

// Room for the bounces of one step: at most three per particle.
constexpr std::size_t BounceCapacity(int particleCount) {
  return particleCount > 0 ? 3u * static_cast<std::size_t>(particleCount) : 0u;
}

// `dt` is the frame time in milliseconds. `vertices` receives one record per
// particle; `bounces` must hold BounceCapacity(count) entries.
void StepParticles(const ParticleSettings& settings, float dt, Particle* particles, int count,
                   BillboardVertex* vertices, std::uint32_t* bounces);
