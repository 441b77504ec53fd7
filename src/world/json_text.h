#pragma once
// Reading the game's JSON files (levels, portable saves) without exceptions: a whole file of a
// bounded size, and a JSON object parsed from it, with the first syntax error's line and
// column. Errors name the file (escaped for the log, like everything read from it).
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace fb {

// Reads a regular file of at most `maxBytes`; a directory, a device or a pipe is refused, not
// waited on or read for ever.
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

// The first syntax error of `text` as the parser reports it ("line 2, column 5: ..."), found
// by a SAX handler whose answer stops the parse.
template <class Json>
std::string JsonSyntaxError(const std::string& text) {
  struct Finder : AcceptAllSax<Json> {
    std::string message;
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
      // The library's text reads "[json.exception.parse_error.101] parse error at line 2,
      // column 5: syntax error ..."; the part from "line" on is what an author needs.
      message = ex.what();
      if (auto at = message.find(" at line "); at != std::string::npos) message = message.substr(at + 4);
      return false;
    }
  } finder;
  Json::sax_parse(text, &finder);
  return finder.message.empty() ? "unreadable" : finder.message;
}

// Parses `text` into a JSON object; `shownName` names it in the error.
template <class Json>
bool ParseJsonObject(const std::string& text, const std::string& shownName, Json* out, std::string* error) {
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
