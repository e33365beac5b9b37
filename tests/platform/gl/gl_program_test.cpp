/*
 * Runs CompileProgram on small GLSL sources in a real GL context and checks both outcomes. Good
 * sources must give a program that GL reports as linked, which the test then deletes. Bad ones
 * must throw an Error whose text starts with the program's name and the failing stage.
 */
#include "platform/gl/gl_program.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/core/error.h"
#include "platform/gl/gl_context.h"

namespace gm::plat {
namespace {

// The uv output matches the fragment shader's input in name and type, as linking requires.
const char* kVertex = R"(#version 330 core
out vec2 uv;
void main() { uv = vec2(0.0); gl_Position = vec4(0.0, 0.0, 0.0, 1.0); })";

const char* kFragment = R"(#version 330 core
in vec2 uv;
out vec4 color;
void main() { color = vec4(uv, 0.0, 1.0); })";

using ProgramTest = GlContextTest;

TEST_F(ProgramTest, GoodSourcesLinkIntoAProgram) {
  uint32_t program = CompileProgram(kVertex, kFragment, "test program");
  ASSERT_NE(program, 0u);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  EXPECT_EQ(linked, GL_TRUE);
  glDeleteProgram(program);
}

// Each failure names the program and the stage and carries GL's log.
TEST_F(ProgramTest, FailuresThrowWithTheLog) {
  const char* kBroken = "#version 330 core\nvoid main() { this is not glsl; }";
  // A shader without main() compiles on its own; only linking finds it missing.
  const char* kNoMain = "#version 330 core\nout vec4 color;\nvoid helper() { color = vec4(1.0); }";
  // Each row pairs the bad source with a good one where it can, so only the expected stage fails.
  struct Case {
    const char *vertex, *fragment, *expected;
  } cases[] = {
      {kBroken, kFragment, "test program: the vertex shader does not compile: "},
      {kVertex, kBroken, "test program: the fragment shader does not compile: "},
      {kVertex, kNoMain, "test program: the program does not link: "},
  };
  for (const Case& c : cases) {
    try {
      CompileProgram(c.vertex, c.fragment, "test program");
      ADD_FAILURE() << "no error for " << c.expected;
    } catch (const Error& e) {
      std::string what = e.what();
      // Searching backwards from position 0 can match only at the start, making this a prefix
      // test. The size check then requires text after the prefix.
      EXPECT_EQ(what.rfind(c.expected, 0), 0u) << what;
      EXPECT_GT(what.size(), std::string(c.expected).size()) << "no GL log in: " << what;
    }
  }
}

}  // namespace
}  // namespace gm::plat
