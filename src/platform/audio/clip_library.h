#pragma once
// The game's sounds, all synthesized at start-up (there are no audio files). Each name holds
// a list of variants so that repeated actions do not sound mechanical; callers pick one.
//
//   swoosh_low, swoosh_mid, swoosh_high   sword swings at three pitches (3 each)
//   wall_hit, parry, wall_bump, snowball_bump, ragdoll_hit
//   button_click, toggle, coins, failed_action, win, lose
//   menu_music                             one stereo clip that loops seamlessly
//
// The library owns its clips; references stay valid until the next Build or destruction.
// Build is deterministic for a given seed.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace fb {

class ClipLibrary {
 public:
  // Synthesizes every clip, replacing any built before.
  void Build(uint32_t seed = 1);
  bool IsBuilt() const { return !lists_.empty(); }

  // The variants of `name`; an empty list (and one log line per unknown name) when absent.
  const std::vector<AudioClip>& List(const std::string& name) const;
  // Variant `index` modulo the variant count, or nullptr when the name is unknown.
  const AudioClip* Pick(const std::string& name, size_t index) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, std::vector<AudioClip>> lists_;
  mutable std::set<std::string> reportedMissing_;
};

}  // namespace fb
