#include "platform/render/gl_api.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The unmasked renderer's name into `out` (at most `size` bytes with the terminator); the
// browser's plain GL_RENDERER where the extension is not offered.
EM_JS(void, fb_webgl_renderer_name, (char* out, int size), {
  const gl = typeof GLctx !== "undefined" ? GLctx : null;
  const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
  const name = gl ? gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) : "";
  stringToUTF8(String(name || ""), out, size);
});
#endif

namespace fb {

std::string GlRendererName() {
#ifdef __EMSCRIPTEN__
  char name[256] = {};
  fb_webgl_renderer_name(name, static_cast<int>(sizeof name));
  return name;
#else
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
#endif
}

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
