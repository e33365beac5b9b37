#include "platform/gl/gl_program.h"

#include <epoxy/gl.h>

#include <string>

#include "platform/core/error.h"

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

GLuint CompileShader(GLenum type, const char* source, const std::string& what) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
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
