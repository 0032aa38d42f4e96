// The pitched instruments: subtractive voices of PolyBLEP oscillators through
// moving filters. Each renders its part of the score into a stereo buffer.
#pragma once

#include "tools/assetgen/music/Dsp.h"
#include "tools/assetgen/music/Score.h"

namespace music {

// Warm pad: three detuned, slowly drifting saws per chord tone, spread
// across the stereo field, through a slowly breathing low pass.
void RenderPad(StereoBuffer& out, const Score& score);
// Bass: saw and sine, filter envelope, a saturator whose drive follows the score.
void RenderBass(StereoBuffer& out, const Score& score);
// The acid line: one monophonic saw voice through the resonant ladder, with
// accents (harder envelope) and slides (glide without a new attack).
void RenderAcid(StereoBuffer& out, const Score& score);
// Plucked arpeggio: saw and pulse, short filter envelope, notes panned in turn.
void RenderArp(StereoBuffer& out, const Score& score);
// Lead: five detuned saws spread wide, delayed vibrato, a glide on legato notes.
void RenderLead(StereoBuffer& out, const Score& score);
// Chord stabs of the big hits: bright saws whose filter closes fast.
void RenderStab(StereoBuffer& out, const Score& score);
// Dark space ambience: noise through slowly wandering resonant band passes,
// different on each side, at the level the score's curve gives.
void RenderWind(StereoBuffer& out, const Score& score);
// Build-ups: a band-passed noise sweep and a rising tone, cut at the downbeat.
void RenderRisers(StereoBuffer& out, const Score& score);

}  // namespace music
