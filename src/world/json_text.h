#pragma once
// Reading the game's JSON files (levels, portable saves) without exceptions: a whole file of a
// bounded size, and a JSON object parsed from it, with the first syntax error's line and
// column. Errors name the file (escaped for the log, like everything read from it).
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace fb {

// Reads a regular file of at most `maxBytes`; a directory, a device or a pipe is refused, not
// waited on or read for ever. The error names the file and the system's reason.
bool ReadTextFile(const std::string& path, std::uintmax_t maxBytes, std::string* text, std::string* error);

// A SAX handler that accepts every event; a check derives from it and answers only the events
// it looks at (a `false` stops the parse).
template <class Json>
struct AcceptAllSax : nlohmann::json_sax<Json> {
  using typename nlohmann::json_sax<Json>::number_integer_t;
  using typename nlohmann::json_sax<Json>::number_unsigned_t;
  using typename nlohmann::json_sax<Json>::number_float_t;
  using typename nlohmann::json_sax<Json>::string_t;
  using typename nlohmann::json_sax<Json>::binary_t;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

// A SAX handler that knows where in the document it is, as a field path such as
// "enemies[1].listed": for errors that name the field, not only the line.
template <class Json>
struct PathSax : AcceptAllSax<Json> {
  using typename AcceptAllSax<Json>::string_t;
  struct Open {
    std::string path;
    bool object;
    std::set<std::string> keys;  // an object's keys so far
    size_t next = 0;             // an array's next index
    std::string key;             // an object's current key
  };
  std::vector<Open> open;
  // The path of the value being read now.
  std::string Here() const {
    if (open.empty()) return "";
    const Open& o = open.back();
    if (o.object) return o.path.empty() ? o.key : o.path + "." + o.key;
    return o.path + "[" + std::to_string(o.next) + "]";
  }
  bool Value() {
    if (!open.empty() && !open.back().object) ++open.back().next;
    return true;
  }
  bool Start(bool object) {
    const std::string path = Here();
    Value();
    open.push_back({path, object, {}, 0, {}});
    return true;
  }
  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(typename AcceptAllSax<Json>::number_integer_t) override { return Value(); }
  bool number_unsigned(typename AcceptAllSax<Json>::number_unsigned_t) override { return Value(); }
  bool number_float(typename AcceptAllSax<Json>::number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Start(true); }
  bool start_array(std::size_t) override { return Start(false); }
  bool key(string_t& k) override {
    open.back().key = k;
    return true;
  }
  bool end_object() override {
    open.pop_back();
    return true;
  }
  bool end_array() override {
    open.pop_back();
    return true;
  }
};

// The first syntax error of `text` as the parser reports it ("line 2, column 5: ..."), found
// by a SAX handler whose answer stops the parse. An error the parser gives without a place
// (a number too large for a double, 1e999) gets its line and column, and both get the field.
template <class Json>
std::string JsonSyntaxError(const std::string& text) {
  struct Finder : PathSax<Json> {
    const std::string* text = nullptr;
    std::string message;
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
      // The library's text reads "[json.exception.parse_error.101] parse error at line 2,
      // column 5: syntax error ..."; the part from "line" on is what an author needs.
      message = ex.what();
      if (auto at = message.find(" at line "); at != std::string::npos) {
        message = message.substr(at + 4);
      } else {
        if (auto tag = message.find("] "); tag != std::string::npos) message = message.substr(tag + 2);
        const size_t end = std::min(position, text->size());
        const size_t lineStart = text->rfind('\n', end == 0 ? 0 : end - 1);
        const size_t line = 1 + static_cast<size_t>(std::count(text->begin(), text->begin() + static_cast<long>(end), '\n'));
        const size_t column = lineStart == std::string::npos ? end : end - lineStart - 1;
        message = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
      }
      if (const std::string field = this->Here(); !field.empty()) message += " (field '" + field + "')";
      return false;
    }
  } finder;
  finder.text = &text;
  Json::sax_parse(text, &finder);
  return finder.message.empty() ? "unreadable" : finder.message;
}

// Deeper nesting than any of the game's files needs: copies of a JSON value recurse once per
// level, so a deep file would overflow the stack long before it ran out of memory.
constexpr int MAX_JSON_DEPTH = 64;

// The line on which `text` first opens more than `maxDepth` arrays and objects inside each
// other, or 0. Brackets inside strings do not count; the text need not be valid JSON.
int JsonTooDeepLine(const std::string& text, int maxDepth);

// Where an object of `text` holds a key twice (a JSON reader keeps only one of the two
// values, so the file would say two things): the key's field path ("enemies[1].listed"), or
// empty. The text is valid JSON and no deeper than MAX_JSON_DEPTH.
template <class Json>
std::string JsonDuplicateKeyPath(const std::string& text) {
  struct Finder : PathSax<Json> {
    std::string duplicate;
    bool key(typename PathSax<Json>::string_t& k) override {
      PathSax<Json>::key(k);
      if (this->open.back().keys.insert(k).second) return true;
      duplicate = this->Here();
      return false;
    }
  } finder;
  Json::sax_parse(text, &finder);
  return finder.duplicate;
}

// Parses `text` into a JSON object; `shownName` names it in the error. Text nested deeper
// than MAX_JSON_DEPTH is refused before it is parsed.
template <class Json>
bool ParseJsonObject(const std::string& text, const std::string& shownName, Json* out, std::string* error) {
  if (const int line = JsonTooDeepLine(text, MAX_JSON_DEPTH)) {
    *error = shownName + ": line " + std::to_string(line) + ": nested deeper than " + std::to_string(MAX_JSON_DEPTH) +
             " arrays and objects";
    return false;
  }
  *out = Json::parse(text, nullptr, false);
  if (out->is_discarded()) {
    *error = shownName + ": not valid JSON: " + EscapeForLog(JsonSyntaxError<Json>(text));
    return false;
  }
  if (!out->is_object()) {
    *error = shownName + ": expected a JSON object";
    return false;
  }
  return true;
}

}  // namespace fb
