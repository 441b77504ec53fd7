#pragma once
// The menu tune: a calm melody over a bass line and soft chords, 4 bars at 96 beats per
// minute (exactly 10 s, stereo). Notes that ring past the end are wrapped to the start, so
// the clip loops without a seam.
#include <cstdint>
#include <string>

#include "platform/audio/audio_clip.h"

namespace fb {

AudioClip ComposeMenuMusic(const std::string& name, uint32_t seed);

}  // namespace fb
