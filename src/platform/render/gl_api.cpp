#include "platform/render/gl_api.h"

namespace fb {

std::string PrepareShaderSource(std::string_view source) {
  std::string_view body = source;
  const size_t first = body.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && body.substr(first).starts_with("#version")) {
    const size_t eol = body.find('\n', first);
    body = eol == std::string_view::npos ? std::string_view{} : body.substr(eol + 1);
  }
  std::string out = GLSL_PREAMBLE;
  out += body;
  return out;
}

}  // namespace fb
