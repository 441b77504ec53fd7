// Shader sources written once for both targets get this build's version line.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/gl_api.h"

namespace fb::test {
namespace {

TEST(ShaderSource, TheBuildsPreambleReplacesTheVersionLine) {
  const std::string body = "in vec2 vUv;\nout vec4 fragColor;\nvoid main() { fragColor = vec4(vUv, 0.0, 1.0); }\n";
  const std::string preamble = GLSL_PREAMBLE;
  struct Case {
    std::string source, expected;
  } cases[] = {
      {"#version 330 core\n" + body, preamble + body},
      // Leading blank lines (a raw string that opens on its own line) and another version.
      {"\n  #version 300 es\n" + body, preamble + body},
      // No version line: the preamble is put in front.
      {body, preamble + body},
      // A version line and nothing after it.
      {"#version 330 core", preamble},
  };
  for (const Case& c : cases) EXPECT_EQ(PrepareShaderSource(c.source), c.expected) << c.source;
  EXPECT_TRUE(preamble.starts_with(GLSL_VERSION_LINE));
}

}  // namespace
}  // namespace fb::test
