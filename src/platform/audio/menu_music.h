#pragma once
// The menu tune: calm melodies over a bass line and soft chords at 96 beats per minute, 28 bars
// (exactly 70 s, stereo) in seven parts: a quiet opening, the theme, the theme varied, two parts
// over other chords whose tunes are drawn from the seed, the theme with bells and rippling
// chords back to the opening. Notes that ring past the end are wrapped to the start, so the
// clip loops without a seam.
#include <cstdint>
#include <string>

#include "platform/audio/audio_clip.h"

namespace fb {

AudioClip ComposeMenuMusic(const std::string& name, uint32_t seed);

}  // namespace fb
