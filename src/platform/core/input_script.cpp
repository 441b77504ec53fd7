/*
 * Reads and writes input scripts as text and plays them back frame by frame. Parse turns each line
 * into a timed event or into data about the whole run, such as the seed, options, stored values
 * and round end, then sorts the events by frame. ScriptPlayer::Apply walks that sorted list with a
 * cursor, and ScriptWriter produces lines in the same grammar. Reader and writer must change
 * together: option arguments, store texts and round-end fields pass through EncodeWord and back
 * through DecodeWord, and floats are printed with nine significant digits so that they read back
 * exactly.
 */
#include "platform/core/input_script.h"

#include "platform/core/file_read.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <variant>

namespace fb {

namespace {

// Whole words only: the end of the parsed number must be the end of the word.
bool ParseInt64(const std::string& s, int64_t* out) {
  // For empty text strtoll leaves end at the start, which is also the end of the word, so it would
  // pass as 0.
  if (s.empty()) return false;
  char* end = nullptr;
  // Overflow is reported through errno, which strtoll does not clear on success; a stale error
  // would reject a good number.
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
  // strtof also accepts "inf" and "nan", which would get past the whole-word test.
  if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// Leaves out space, control bytes, DEL and everything from 0x80 up. '%' is escaped because it
// starts an escape, '#' because Parse cuts the line there.
bool IsPlainByte(unsigned char c) { return c > 0x20 && c < 0x7f && c != '%' && c != '#'; }

// One word of the script for any text: bytes that would split it, end it or start a comment
// become %XX, and the empty text is a lone %.
std::string EncodeWord(const std::string& text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  if (text.empty()) return "%";
  std::string out;
  // Unsigned, so that a byte from 0x80 up gives a valid index into HEX. "a b" becomes "a%20b": the
  // space is 0x20, with high half 2 and low half 0.
  for (unsigned char c : text) {
    if (IsPlainByte(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Inverse of EncodeWord; lower-case hex digits are accepted too. On failure `*out` keeps the part
// decoded so far.
bool DecodeWord(const std::string& word, std::string* out) {
  out->clear();
  if (word == "%") return true;
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '%') {
      *out += word[i];
      continue;
    }
    // Both digits must lie inside the word: in "%4" the index 0 + 2 is not below the size 2, so hi
    // is -1. That forces lo to -1 as well, and the single test below covers either digit being
    // missing or wrong.
    const int hi = i + 2 < word.size() ? HexDigit(word[i + 1]) : -1;
    const int lo = hi >= 0 ? HexDigit(word[i + 2]) : -1;
    if (lo < 0) return false;
    *out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

// "KEY TYPE VALUE" of a store line.
bool ParseStored(const std::vector<std::string>& w, StoredValue* out) {
  // `w` is the whole line, so the five words include the frame number and "store" itself.
  if (w.size() != 5 || !DecodeWord(w[2], &out->key)) return false;
  const std::string& type = w[3];
  if (type == "int") {
    int64_t v;
    // Parsed in 64 bits so that 2147483648 is refused here rather than wrapped by the cast.
    if (!ParseInt64(w[4], &v) || v < INT32_MIN || v > INT32_MAX) return false;
    out->value = static_cast<int32_t>(v);
  } else if (type == "float") {
    float v;
    if (!ParseFloat(w[4], &v)) return false;
    out->value = v;
  } else if (type == "text") {
    std::string v;
    if (!DecodeWord(w[4], &v)) return false;
    out->value = std::move(v);
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Relies on the events being sorted, as Parse leaves them, so the last one has the highest frame.
// The round end is kept apart and may come later; with neither, the result is -1.
int64_t InputScript::LastFrame() const {
  int64_t last = events.empty() ? -1 : events.back().frame;
  if (roundEnd && roundEnd->frame > last) last = roundEnd->frame;
  return last;
}

// Stops at the first bad line and names it in `*error`; `*out` then holds what the earlier lines
// filled in, with its events unsorted.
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
    // Cut before the line is split, so a comment may follow directly on a word. A '#' that belongs
    // to a text arrives here as %23.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    // Splits at any run of white space, which also drops the carriage return of a CRLF line end.
    for (std::string t; words >> t;) w.push_back(t);
    if (w.empty()) continue;
    ScriptEvent ev;
    if (!ParseInt64(w[0], &ev.frame) || ev.frame < 0) return fail("a frame number (a non-negative integer)");
    if (w.size() < 2) return fail("an event (down, move, up, key, keydown, keyup, stick, dt, screen or seed)");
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
      // The stick shares Kind::Key because Apply just queues the input for both; input.type tells
      // them apart.
      ev.kind = ScriptEvent::Kind::Key;
      ev.input.type = InputEvent::Type::Stick;
      ev.input.position = {x, y};
    } else if (kind == "dt") {
      if (w.size() != 3 || !ParseFloat(w[2], &ev.dt) || ev.dt < 0) return fail("'dt SECONDS' with a non-negative number");
      ev.kind = ScriptEvent::Kind::FrameTime;
    } else if (kind == "seed") {
      int64_t s;
      // The seed applies to the whole run, so it is not tied to a later frame. If the line is
      // repeated, the last one wins.
      if (ev.frame != 0) return fail("the seed on frame 0");
      if (w.size() != 3 || !ParseInt64(w[2], &s) || s < 0 || s > 0xffffffffLL)
        return fail("'seed N' with an integer from 0 to 4294967295");
      out->seed = static_cast<uint32_t>(s);
      // Skips the push_back at the end of the loop: the seed is stored in the script itself and is
      // not an event to play.
      continue;
    } else if (kind == "screen") {
      int64_t width, height;
      if (w.size() != 4 || !ParseInt64(w[2], &width) || !ParseInt64(w[3], &height) || width < 1 || height < 1 ||
          width > 16384 || height > 16384)
        return fail("'screen W H' with two sizes from 1 to 16384 pixels");
      ev.kind = ScriptEvent::Kind::Screen;
      ev.screen = {static_cast<int>(width), static_cast<int>(height)};
    } else if (kind == "version") {
      if (ev.frame != 0 || w.size() != 3) return fail("'0 version V' on frame 0");
      out->version = w[2];
      continue;
    } else if (kind == "commit") {
      std::string commit;
      if (ev.frame != 0 || w.size() != 3 || !DecodeWord(w[2], &commit)) return fail("'0 commit C' on frame 0");
      out->commit = std::move(commit);
      continue;
    } else if (kind == "option") {
      std::string arg;
      if (ev.frame != 0 || w.size() != 3 || !DecodeWord(w[2], &arg)) return fail("'0 option ARG' on frame 0");
      out->options.push_back(std::move(arg));
      continue;
    } else if (kind == "store") {
      StoredValue v;
      if (ev.frame != 0 || !ParseStored(w, &v)) return fail("'0 store KEY int|float|text VALUE' on frame 0");
      out->store.push_back(std::move(v));
      continue;
    } else if (kind == "end") {
      std::string name, value;
      if (w.size() != 4 || !DecodeWord(w[2], &name) || !DecodeWord(w[3], &value)) return fail("'end NAME VALUE'");
      // The first end line creates the round end and fixes its frame; later ones only add fields
      // and must name the same frame.
      if (!out->roundEnd) out->roundEnd = RoundEnd{ev.frame, {}};
      if (out->roundEnd->frame != ev.frame) return fail("every end line on the same frame");
      out->roundEnd->fields.emplace_back(std::move(name), std::move(value));
      continue;
    } else {
      return fail("an event (down, move, up, key, keydown, keyup, stick, dt, screen or seed)");
    }
    out->events.push_back(ev);
  }
  // Lines may come in any frame order, but Apply needs them ascending. The sort is stable so that
  // events of one frame keep their written order: a down written before an up on frame 5 is still
  // applied first.
  std::stable_sort(out->events.begin(), out->events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return true;
}

bool InputScript::Load(const std::string& path, InputScript* out, std::string* error) {
  std::string text, reason;
  // The shift turns bytes into whole MiB for the message: 16777216 >> 20 is 16.
  if (!ReadRegularFile(path, MAX_FILE_BYTES, std::to_string(MAX_FILE_BYTES >> 20) + " MiB", &text, &reason)) {
    *error = path + ": cannot be read (" + reason + ")";
    return false;
  }
  return Parse(text, path, out, error);
}

float ScriptPlayer::Apply(int64_t frame, Input& input, float currentDt, glm::ivec2* screen) {
  // Takes everything due up to `frame`, so events of a skipped frame are delivered late instead of
  // blocking the cursor. The cursor only moves forward: call this with rising frame numbers, and
  // before Input::BeginFrame if the events are to count in that frame.
  while (next_ < script_.events.size() && script_.events[next_].frame <= frame) {
    const ScriptEvent& e = script_.events[next_++];
    switch (e.kind) {
      // The last dt that is due wins. It is not remembered here, so the caller has to pass the
      // returned value in again to keep it in force.
      case ScriptEvent::Kind::FrameTime: currentDt = e.dt; break;
      case ScriptEvent::Kind::Screen:
        if (screen) *screen = e.screen;
        break;
      // Pointer, key and stick events all go through the same queue as live input.
      default: input.Queue(e.input);
    }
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
      // Key names are single plain words, so they need no EncodeWord, and KeyFromName reads them
      // back.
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

void ScriptWriter::Screen(int64_t frame, glm::ivec2 size) {
  text_ += std::to_string(frame) + " screen " + std::to_string(size.x) + " " + std::to_string(size.y) + "\n";
}

void ScriptWriter::Version(const std::string& version) { text_ += "0 version " + EncodeWord(version) + "\n"; }

void ScriptWriter::Commit(const std::string& commit) { text_ += "0 commit " + EncodeWord(commit) + "\n"; }

void ScriptWriter::Options(const std::vector<std::string>& args) {
  for (const std::string& a : args) text_ += "0 option " + EncodeWord(a) + "\n";
}

void ScriptWriter::Store(const std::vector<StoredValue>& values) {
  for (const StoredValue& v : values) {
    text_ += "0 store " + EncodeWord(v.key);
    if (const auto* i = std::get_if<int32_t>(&v.value)) {
      text_ += " int " + std::to_string(*i);
    } else if (const auto* f = std::get_if<float>(&v.value)) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*f));
      text_ += std::string(" float ") + buf;
    } else {
      // Whatever is neither int32_t nor float must be a std::string, or std::get throws; a new
      // value type needs its own branch here and in ParseStored.
      text_ += " text " + EncodeWord(std::get<std::string>(v.value));
    }
    text_ += "\n";
  }
}

// Returns the lines instead of adding them to text_. Each field gets a line with the same frame,
// as Parse demands; an end without fields gives empty text.
std::string ScriptWriter::RoundEndText(const InputScript::RoundEnd& end) {
  std::string text;
  for (const auto& [name, value] : end.fields)
    text += std::to_string(end.frame) + " end " + EncodeWord(name) + " " + EncodeWord(value) + "\n";
  return text;
}

void ScriptWriter::FrameTime(int64_t frame, float dt) {
  // Only changes are written, since a dt holds until the next one. After a different value, times
  // of 0.02, 0.02 and 0.05 on frames 7, 8 and 9 give lines for 7 and 9 alone.
  if (dt == lastDt_) return;
  lastDt_ = dt;
  char buf[64];
  // %.9g round-trips a float exactly, so a replay sees the same frame times.
  std::snprintf(buf, sizeof buf, "%" PRId64 " dt %.9g\n", frame, dt);
  text_ += buf;
}

}  // namespace fb
