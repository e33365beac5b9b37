// Shader programs for the current OpenGL context.
#pragma once

#include <cstdint>
#include <string>

namespace gm::plat {

// Compiles a vertex and a fragment shader and links them into a new program; returns its name
// (the shaders themselves are deleted). what names the program in errors ("scene shader").
// Throws gm::Error carrying GL's info log when a shader does not compile or the program does
// not link, and leaves no shader or program behind then.
uint32_t CompileProgram(const char* vertexSource, const char* fragmentSource,
                        const std::string& what);

}  // namespace gm::plat
