// Birth of one particle inside the spawn box around the emitter.
#pragma once

#include "fx/Particle.h"
#include "fx/ParticleSettings.h"

// Draws exactly twelve values from the process-wide generator, in this order:
// spawn offset z, y, x; velocity z, y, x; three size factors (current, start,
// end); two brightness factors (current, start); the age-rate spread. The
// order is part of the show: rebirths during the demo consume the shared
// sequence that the curve tracers restart from a fixed seed.
void EmitParticle(const ParticleSettings& settings, Particle& particle);
