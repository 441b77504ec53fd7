#pragma once
// The menu tune: calm melodies over a bass line and soft chords at 96 beats per minute, 28 bars
// (exactly 70 s, stereo) in seven parts: a quiet opening, the theme, the theme varied, two parts
// over other chords whose tunes are drawn from the seed, the theme with bells and rippling
// chords back to the opening. Notes that ring past the end are wrapped to the start, so the
// clip loops without a seam.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/audio/audio_clip.h"

namespace fb {

// The voices are mixed into the 16-bit clip a block at a time (no float copy of the whole piece).
// `stop`, when given, is looked at before each part and each block of the mix: once it is set
// the composer gives up and returns the clip without samples (a library being torn down stops
// its worker within the music rather than after its seventy seconds are made).
AudioClip ComposeMenuMusic(const std::string& name, uint32_t seed, const std::atomic<bool>* stop = nullptr);

}  // namespace fb
