#pragma once
// The game's sounds, all synthesized in code (there are no audio files). Each name holds a
// list of variants so that repeated actions do not sound mechanical; callers pick one.
//
//   swoosh_low, swoosh_mid, swoosh_high   sword swings at three pitches (3 each)
//   wall_hit, parry, wall_bump, snowball_bump, ragdoll_hit
//   button_click, toggle, coins, failed_action, win, lose
//   menu_music                             one stereo clip that loops seamlessly
//
// Synthesizing them all takes longer than the rest of start-up, so a game builds the library
// in the background: every clip exists at once with its name and channels, and a worker
// thread fills in the samples, one name after another. Whoever needs a clip's samples first
// asks for them (Ensure, List, Pick): made on the asking thread if the worker has not begun
// them, waited for if it has. The web build has no threads: there the samples are made one
// name per Pump, which the game calls once a frame. Each variant has a seed of its own, so a clip comes out the
// same bit for bit whichever thread makes it, in whatever order.
//
// The library owns its clips; references stay valid until the next build or destruction,
// which first stops the worker (within the music, or after the other name it is making) and
// waits for it. Apart from its worker, the library is used from one thread.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace fb {

class ClipLibrary {
 public:
  ClipLibrary();
  ~ClipLibrary();
  ClipLibrary(const ClipLibrary&) = delete;
  ClipLibrary& operator=(const ClipLibrary&) = delete;

  // Synthesizes every clip now, on this thread, replacing any built before.
  void Build(uint32_t seed = 1);
  // When the worker makes the menu music: first (it is heard before anything else), last, or
  // never: for a device that plays nothing, where a looping clip's samples are never read,
  // the music is listed and counts as made, without samples.
  enum class Music { FIRST, LAST, NONE };
  // Lists every clip now and leaves the samples to a worker thread.
  void BuildInBackground(uint32_t seed = 1, Music music = Music::LAST);
  // Where there is no worker (the web build), makes the samples of the next name still
  // missing, in the background order; nothing where a worker does that.
  void Pump();
  bool IsBuilt() const { return !lists_.empty(); }
  // Every clip has its samples.
  bool IsComplete() const;
  void WaitUntilComplete() const;

  // The variants of `name` with their samples; an empty list (and one log line per unknown
  // name) when absent.
  const std::vector<AudioClip>& List(const std::string& name) const;
  // Variant `index` modulo the variant count with its samples, or nullptr when the name is
  // unknown.
  const AudioClip* Pick(const std::string& name, size_t index) const;
  // The variants of `name` at once, samples or not (see Ready); nullptr (and the log line)
  // when absent.
  const std::vector<AudioClip>* Find(const std::string& name) const;
  // Whether `clip` has its samples; clips that are not the library's always have.
  bool Ready(const AudioClip& clip) const;
  // Gives `clip` its samples before it returns (nothing to do for clips not the library's).
  void Ensure(const AudioClip& clip) const;
  std::vector<std::string> Names() const;

 private:
  struct Entry;
  void Declare(uint32_t seed);
  void Make(Entry& e) const;
  Entry* EntryOf(const AudioClip& clip) const;
  void StopWorker();

  std::map<std::string, std::unique_ptr<Entry>> lists_;
  std::vector<Entry*> entries_;  // in recipe order
  std::thread worker_;
  std::vector<Entry*> pending_;  // the background order, for Pump (no worker)
  std::atomic<bool> stop_{false};
  mutable std::set<std::string> reportedMissing_;
};

}  // namespace fb
