#include "platform/gl/gl_program.h"

#include <string>
#include <string_view>

#include "platform/core/error.h"
#include "platform/gl/gl_api.h"

namespace gm::plat {

namespace {

// A shader's or program's info log (the two share the shape of their queries).
std::string InfoLog(GLuint object, PFNGLGETSHADERIVPROC getInt, PFNGLGETSHADERINFOLOGPROC getLog) {
  GLint length = 0;
  getInt(object, GL_INFO_LOG_LENGTH, &length);
  if (length <= 0) return {};
  std::string log(static_cast<size_t>(length), '\0');
  GLsizei written = 0;
  getLog(object, length, &written, log.data());
  log.resize(static_cast<size_t>(written > 0 ? written : 0));
  return log;
}

// Our shaders are written once, for OpenGL 3.3 core, and begin with its version line. OpenGL ES
// 3.00 (WebGL 2) takes the same language under its own version line, with default precisions:
// high, as on the desktop, so that both draw the same pictures.
std::string WithVersionPrelude(const char* source) {
  std::string text = source;
#if GM_GL_ES
  constexpr std::string_view kDesktop = "#version 330 core\n";
  if (text.compare(0, kDesktop.size(), kDesktop) == 0) text.erase(0, kDesktop.size());
  text.insert(0,
              "#version 300 es\nprecision highp float;\nprecision highp int;\n"
              "precision highp sampler2D;\n");
#endif
  return text;
}

GLuint CompileShader(GLenum type, const char* source, const std::string& what) {
  const std::string text = WithVersionPrelude(source);
  const char* lines = text.c_str();
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &lines, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    std::string log = InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(shader);
    const char* stage = type == GL_VERTEX_SHADER ? "vertex" : "fragment";
    throw Error(what + ": the " + stage + " shader does not compile: " + log);
  }
  return shader;
}

}  // namespace

uint32_t CompileProgram(const char* vertexSource, const char* fragmentSource,
                        const std::string& what) {
  GLuint vs = CompileShader(GL_VERTEX_SHADER, vertexSource, what);
  GLuint fs = 0;
  try {
    fs = CompileShader(GL_FRAGMENT_SHADER, fragmentSource, what);
  } catch (const Error&) {
    glDeleteShader(vs);
    throw;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // The program keeps what it needs; the shaders go once it is linked (or failed to link).
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::string log = InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(program);
    throw Error(what + ": the program does not link: " + log);
  }
  return program;
}

}  // namespace gm::plat
