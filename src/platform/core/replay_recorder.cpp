/*
 * Turns a running session into script text and saves it as replay files. The constructor writes
 * the starting state and then hooks the input; OnFrameBegin adds screen sizes and frame times, and
 * both paths go through Room, which ends the recording for good near the size limit. RoundEnded
 * keeps its record apart from that text, and Text joins the two. SaveReplay writes the joined
 * text, then has BoundReplays prune the folder.
 */
#include "platform/core/replay_recorder.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace fb {

namespace {

// The end record and the file's last lines fit in what is left.
constexpr size_t ROOM_KEPT = 64u << 10;

}  // namespace

ReplayRecorder::ReplayRecorder(Engine& engine, const Start& start) : engine_(engine), savesReplays_(start.savesReplays) {
  writer_.Seed(start.seed);
  writer_.Version(start.version);
  writer_.Commit(start.commit);
  writer_.Options(start.options);
  writer_.Store(start.store);
  // The callback captures this, so the destructor has to clear it, and the engine must outlive the
  // recorder.
  engine_.GetInput().onEventApplied = [this](const InputEvent& e) {
    if (Room()) writer_.Event(engine_.GetTime().frameCount, e);
  };
}

ReplayRecorder::~ReplayRecorder() { engine_.GetInput().onEventApplied = nullptr; }

bool ReplayRecorder::Room() {
  // Stopping is final: the log line appears once, and the text has no gap followed by later
  // events.
  if (stopped_) return false;
  // With 64 KiB held back from 16 MiB, recording goes on while the text is at most 16,711,680
  // bytes.
  if (writer_.Text().size() + ROOM_KEPT <= InputScript::MAX_FILE_BYTES) return true;
  stopped_ = true;
  Log("the session recording stopped at frame %lld: a longer one could not be replayed",
      static_cast<long long>(engine_.GetTime().frameCount));
  return false;
}

void ReplayRecorder::OnFrameBegin() {
  if (!Room()) return;
  const Time& t = engine_.GetTime();
  // screen_ starts as 0 by 0, so the first nonzero size is written, and after that only changes
  // are.
  if (engine_.screenSize != screen_) {
    screen_ = engine_.screenSize;
    writer_.Screen(t.frameCount, screen_);
  }
  // The clamped frame time: played again, it clamps to itself.
  writer_.FrameTime(t.frameCount, t.unscaledDeltaTime);
}

void ReplayRecorder::RoundEnded(std::vector<std::pair<std::string, std::string>> fields) {
  lastRoundEnd_ = InputScript::RoundEnd{engine_.GetTime().frameCount, std::move(fields)};
}

std::string ReplayRecorder::Text() const {
  // The end lines go onto a copy. The writer's text stays open for further events, and a later
  // round's record replaces this one instead of following it.
  return lastRoundEnd_ ? writer_.Text() + ScriptWriter::RoundEndText(*lastRoundEnd_) : writer_.Text();
}

bool ReplayRecorder::SaveReplay(const std::filesystem::path& dataDir, const std::string& stem,
                                 std::filesystem::path* written, std::string* error) const {
  namespace fs = std::filesystem;
  if (!savesReplays_) {
    *error = "a recording being verified saves no replays";
    return false;
  }
  if (!lastRoundEnd_) {
    *error = "no round has ended yet";
    return false;
  }
  if (stopped_) {
    *error = "the session is too long to be replayed";
    return false;
  }
  const fs::path dir = dataDir / REPLAYS_DIR;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    *error = "cannot create " + dir.string() + ": " + ec.message();
    return false;
  }
  fs::path target = dir / (stem + ".txt");
  // With run.txt and run-2.txt present, the stem "run" gives run-3.txt.
  for (int n = 2; fs::exists(target, ec); ++n) target = dir / (stem + "-" + std::to_string(n) + ".txt");
  // Written beside and renamed into place, so a replay file is never seen half written.
  const fs::path part = target.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << Text();
    // Closed before the test, so that a failure while flushing the last buffered bytes is seen
    // too.
    out.close();
    if (!out) {
      fs::remove(part, ec);
      *error = "cannot write " + part.string();
      return false;
    }
  }
  fs::rename(part, target, ec);
  if (ec) {
    *error = "cannot write " + target.string() + ": " + ec.message();
    fs::remove(part, ec);
    return false;
  }
  *written = target;
  // Each replay holds the whole session so far; without a bound a long one fills the disk.
  if (const int dropped = BoundReplays(dir, REPLAYS_LIMIT_BYTES, target))
    Log("dropped the %d oldest replays in %s to keep it under %ju MiB", dropped, dir.c_str(),
        REPLAYS_LIMIT_BYTES >> 20);
  return true;
}

int ReplayRecorder::BoundReplays(const std::filesystem::path& dir, std::uintmax_t limit,
                                  const std::filesystem::path& keep) {
  namespace fs = std::filesystem;
  struct Replay {
    fs::file_time_type time;
    fs::path path;
    std::uintmax_t size;
  };
  std::vector<Replay> replays;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // is_regular_file follows links, so symlinks need their own test. The extension test also
    // passes over .part files.
    if (it->path().extension() != ".txt" || !it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    replays.push_back({it->last_write_time(ec), it->path(), it->file_size(ec)});
  }
  // Newest first: they are kept while they fit.
  std::sort(replays.begin(), replays.end(), [](const Replay& a, const Replay& b) {
    return a.time != b.time ? a.time > b.time : a.path > b.path;
  });
  // The kept file is counted before the others, so its room is reserved even when it is not the
  // newest or exceeds the limit alone. Paths are compared as spelled: keep must be dir joined with
  // the file name, as SaveReplay builds it.
  std::uintmax_t total = 0;
  for (const Replay& r : replays)
    if (r.path == keep) total += r.size;
  // From the first that does not fit on, everything older goes too.
  int dropped = 0;
  bool full = false;
  for (const Replay& r : replays) {
    if (r.path == keep) continue;
    // Once set, full stays set. With a limit of 64, keep at 10 and others of 30, 30 and 5 from
    // newest to oldest, the first makes 40, the second would make 70 and goes, and the 5 goes too
    // although it would fit.
    full = full || total + r.size > limit;
    if (!full) total += r.size;
    else if (fs::remove(r.path, ec)) ++dropped;
  }
  return dropped;
}

}  // namespace fb
