#pragma once
// The OpenGL entry points of the engine's GL code, one include for both targets: libepoxy's
// loader on the desktop (OpenGL 3.3 core), the GLES 3.0 header on the web (WebGL 2, which the
// browser provides without a loader). GLSL sources are written once in 3.3 core and given the
// target's version line by PrepareShaderSource.
#include <string>
#include <string_view>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace fb {

// True where the context is OpenGL ES (the web build).
#ifdef __EMSCRIPTEN__
inline constexpr bool GL_IS_ES = true;
#else
inline constexpr bool GL_IS_ES = false;
#endif

// The first line of every GLSL source this build compiles, precisions included on ES.
inline constexpr const char* GLSL_PREAMBLE =
    GL_IS_ES ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
             : "#version 330 core\n";
// The version line alone (Dear ImGui's back end takes just that).
inline constexpr const char* GLSL_VERSION_LINE = GL_IS_ES ? "#version 300 es" : "#version 330 core";

// The name of the device that draws, as the driver gives it (GL_RENDERER). A browser hides it
// behind a generic name; the web build asks for the real one (WEBGL_debug_renderer_info), so
// that a software rasteriser is recognised there as on the desktop. Needs a current context.
std::string GlRendererName();

// `source` with its own #version line (if any) replaced by the build's preamble. Applied where
// shaders are compiled, so every shader, written as 3.3 core, builds on both targets.
std::string PrepareShaderSource(std::string_view source);

}  // namespace fb
