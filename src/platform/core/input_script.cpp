#include "platform/core/input_script.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fb {

namespace {

// Whole words only: the end of the parsed number must be the end of the word.
bool ParseInt64(const std::string& s, int64_t* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || end != s.c_str() + s.size()) return false;
  *out = v;
  return true;
}

bool ParseFloat(const std::string& s, float* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  float v = std::strtof(s.c_str(), &end);
  if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

}  // namespace

bool InputScript::Parse(const std::string& text, const std::string& fileName, InputScript* out, std::string* error) {
  *out = InputScript{};
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    *error = fileName + ":" + std::to_string(lineNo) + ": expected " + what;
    return false;
  };
  while (std::getline(in, line)) {
    lineNo++;
    // A NUL would end a number early ("30\0zz" read as frame 30): a script is text.
    if (line.find('\0') != std::string::npos) return fail("text without NUL bytes");
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string t; words >> t;) w.push_back(t);
    if (w.empty()) continue;
    ScriptEvent ev;
    if (!ParseInt64(w[0], &ev.frame) || ev.frame < 0) return fail("a frame number (a non-negative integer)");
    if (w.size() < 2) return fail("an event (down, move, up, key, keydown, keyup, stick, dt or seed)");
    const std::string& kind = w[1];
    if (kind == "down" || kind == "move" || kind == "up") {
      float x, y;
      if (w.size() != 4 || !ParseFloat(w[2], &x) || !ParseFloat(w[3], &y))
        return fail("'" + kind + " X Y' with two numbers");
      ev.kind = ScriptEvent::Kind::Pointer;
      ev.input.type = kind == "down" ? InputEvent::Type::Down : kind == "move" ? InputEvent::Type::Move : InputEvent::Type::Up;
      ev.input.position = {x, y};
    } else if (kind == "key" || kind == "keydown" || kind == "keyup") {
      Key k;
      if (w.size() != 3 || !KeyFromName(w[2], &k)) return fail("'" + kind + " NAME' with a key name such as Escape");
      ev.kind = ScriptEvent::Kind::Key;
      ev.input.type = kind == "key" ? InputEvent::Type::Key : kind == "keydown" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      ev.input.key = k;
    } else if (kind == "stick") {
      float x, y;
      if (w.size() != 4 || !ParseFloat(w[2], &x) || !ParseFloat(w[3], &y) || std::fabs(x) > 1 || std::fabs(y) > 1)
        return fail("'stick X Y' with two numbers from -1 to 1");
      ev.kind = ScriptEvent::Kind::Key;
      ev.input.type = InputEvent::Type::Stick;
      ev.input.position = {x, y};
    } else if (kind == "dt") {
      if (w.size() != 3 || !ParseFloat(w[2], &ev.dt) || ev.dt < 0) return fail("'dt SECONDS' with a non-negative number");
      ev.kind = ScriptEvent::Kind::FrameTime;
    } else if (kind == "seed") {
      int64_t s;
      if (ev.frame != 0) return fail("the seed on frame 0");
      if (w.size() != 3 || !ParseInt64(w[2], &s) || s < 0 || s > 0xffffffffLL)
        return fail("'seed N' with an integer from 0 to 4294967295");
      out->seed = static_cast<uint32_t>(s);
      continue;
    } else {
      return fail("an event (down, move, up, key, keydown, keyup, stick, dt or seed)");
    }
    out->events.push_back(ev);
  }
  std::stable_sort(out->events.begin(), out->events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return true;
}

bool InputScript::Load(const std::string& path, InputScript* out, std::string* error) {
  namespace fs = std::filesystem;
  // Only a regular file of a script's size: a directory is no script, and a device such as
  // /dev/zero would be read for ever.
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec || !fs::is_regular_file(st)) {
    *error = path + ": cannot be read (" + (ec || !fs::exists(st) ? "no such file" : "not a regular file") + ")";
    return false;
  }
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    *error = path + ": cannot be read";
    return false;
  }
  std::string text(MAX_FILE_BYTES + 1, '\0');
  f.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(f.gcount()));
  if (f.bad()) {
    *error = path + ": cannot be read";
    return false;
  }
  if (text.size() > MAX_FILE_BYTES) {
    *error = path + ": cannot be read (larger than " + std::to_string(MAX_FILE_BYTES >> 20) + " MiB)";
    return false;
  }
  return Parse(text, path, out, error);
}

float ScriptPlayer::Apply(int64_t frame, Input& input, float currentDt) {
  while (next_ < script_.events.size() && script_.events[next_].frame <= frame) {
    const ScriptEvent& e = script_.events[next_++];
    if (e.kind == ScriptEvent::Kind::FrameTime)
      currentDt = e.dt;
    else
      input.Queue(e.input);
  }
  return currentDt;
}

void ScriptWriter::Seed(uint32_t seed) { text_ += "0 seed " + std::to_string(seed) + "\n"; }

void ScriptWriter::Event(int64_t frame, const InputEvent& e) {
  if (e.synthetic) return;
  char buf[128];
  switch (e.type) {
    case InputEvent::Type::Key:
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp: {
      const char* k = e.type == InputEvent::Type::Key ? "key" : e.type == InputEvent::Type::KeyDown ? "keydown" : "keyup";
      std::snprintf(buf, sizeof buf, "%" PRId64 " %s %s\n", frame, k, KeyName(e.key));
      break;
    }
    case InputEvent::Type::Stick:
      std::snprintf(buf, sizeof buf, "%" PRId64 " stick %.9g %.9g\n", frame, e.position.x, e.position.y);
      break;
    default: {
      const char* k = e.type == InputEvent::Type::Down ? "down" : e.type == InputEvent::Type::Up ? "up" : "move";
      std::snprintf(buf, sizeof buf, "%" PRId64 " %s %.9g %.9g\n", frame, k, e.position.x, e.position.y);
    }
  }
  text_ += buf;
}

void ScriptWriter::FrameTime(int64_t frame, float dt) {
  if (dt == lastDt_) return;
  lastDt_ = dt;
  char buf[64];
  // %.9g round-trips a float exactly, so a replay sees the same frame times.
  std::snprintf(buf, sizeof buf, "%" PRId64 " dt %.9g\n", frame, dt);
  text_ += buf;
}

}  // namespace fb
