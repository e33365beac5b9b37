#include "platform/render/scene_program.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <string>

#include "platform/gl/gl_program.h"
#include "platform/render/geometry.h"
#include "platform/render/mesh_buffers.h"

namespace gm::plat {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aNormal;  // w = 1: from the triangle's winding
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aSpecular;
layout(location = 5) in vec3 aEmissive;
uniform mat4 uModel;
uniform mat3 uGivenNormal;
uniform mat3 uFaceNormal;
uniform mat4 uViewProj;
uniform mat4 uView;
uniform vec3 uEye;
uniform bool uLighting;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform int uLightType[8];
uniform vec3 uLightPos[8];
uniform vec3 uLightDir[8];
uniform vec3 uLightColor[8];
out vec4 vColor;
out vec3 vSpecular;
out vec2 vUv;
out float vDepth;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  gl_Position = uViewProj * world;
  vDepth = (uView * world).z;
  vUv = aUv;
  if (!uLighting) {
    vColor = aColor;
    vSpecular = vec3(0.0);
    return;
  }
  vec3 n = normalize(aNormal.w > 0.5 ? uFaceNormal * aNormal.xyz : uGivenNormal * aNormal.xyz);
  vec3 toEye = normalize(uEye - world.xyz);
  float power = aSpecular.a * 255.0;
  vec3 diffuse = uAmbient;
  vec3 highlight = vec3(0.0);
  for (int i = 0; i < uLightCount; ++i) {
    vec3 l = uLightType[i] == 0 ? normalize(uLightPos[i] - world.xyz) : -uLightDir[i];
    float nl = dot(n, l);
    if (nl <= 0.0) continue;
    diffuse += uLightColor[i] * nl;
    if (power > 0.0)
      highlight += uLightColor[i] * pow(max(dot(n, normalize(l + toEye)), 0.0), power);
  }
  vColor = vec4(min(aColor.rgb * diffuse + aEmissive, vec3(1.0)), aColor.a);
  vSpecular = min(aSpecular.rgb * highlight, vec3(1.0));
}
)";

const char* kFragment = R"(
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // start, end, density
in vec4 vColor;
in vec3 vSpecular;
in vec2 vUv;
in float vDepth;
out vec4 outColor;
void main() {
  // The highlight joins the lit colour before the texture modulates it, so a lit texture never
  // washes out to white: under the maze's full-white ambient light walls show as painted.
  vec4 lit = vec4(min(vColor.rgb + vSpecular, vec3(1.0)), vColor.a);
  vec4 c = texture(uTexture, vUv) * lit;
#if FOG_MODE != 0
  float keep = 1.0;
#if FOG_MODE == 3
  keep = uFogParams.y > uFogParams.x ? (uFogParams.y - vDepth) / (uFogParams.y - uFogParams.x)
                                     : (vDepth < uFogParams.x ? 1.0 : 0.0);
#elif FOG_MODE == 1
  keep = exp(-uFogParams.z * vDepth);
#else
  float d = uFogParams.z * vDepth;
  keep = exp(-d * d);
#endif
  c.rgb = mix(uFogColor, c.rgb, clamp(keep, 0.0, 1.0));
#endif
  outColor = c;
}
)";

}  // namespace

SceneProgram::SceneProgram() {
  // One program per fog mode: the software rasteriser runs every branch of a shader, so the
  // fragment shader holds only the fog it draws.
  for (int mode = 0; mode < kFogModes; ++mode) {
    const std::string head = "#version 330 core\n#define FOG_MODE " + std::to_string(mode) + "\n";
    Variant& v = variants_[mode];
    v.program =
        CompileProgram((head + kVertex).c_str(), (head + kFragment).c_str(), "scene shader");
    auto loc = [&v](const char* name) { return glGetUniformLocation(v.program, name); };
    v.viewProj = loc("uViewProj");
    v.view = loc("uView");
    v.eye = loc("uEye");
    v.lighting = loc("uLighting");
    v.ambient = loc("uAmbient");
    v.lightCount = loc("uLightCount");
    v.lightType = loc("uLightType");
    v.lightPos = loc("uLightPos");
    v.lightDir = loc("uLightDir");
    v.lightColor = loc("uLightColor");
    v.fogColor = loc("uFogColor");
    v.fogParams = loc("uFogParams");
    v.sampler = loc("uTexture");
    v.model = loc("uModel");
    v.givenNormal = loc("uGivenNormal");
    v.faceNormal = loc("uFaceNormal");
  }
}

void SceneProgram::SetModel(const ModelTransform& t) {
  glUniformMatrix4fv(current_->model, 1, GL_FALSE, t.model.data());
  glUniformMatrix3fv(current_->givenNormal, 1, GL_FALSE, t.givenNormal.data());
  glUniformMatrix3fv(current_->faceNormal, 1, GL_FALSE, t.faceNormal.data());
}

SceneProgram::~SceneProgram() {
  for (const Variant& v : variants_) glDeleteProgram(v.program);
}

void SceneProgram::Use(const SceneUniforms& u) {
  current_ = &variants_[u.fogMode >= 0 && u.fogMode < kFogModes ? u.fogMode : 0];
  const Variant& v = *current_;
  glUseProgram(v.program);
  glUniformMatrix4fv(v.viewProj, 1, GL_FALSE, u.viewProj.data());
  glUniformMatrix4fv(v.view, 1, GL_FALSE, u.view.data());
  glUniform3fv(v.eye, 1, u.eye);
  glUniform1i(v.lighting, u.lighting ? 1 : 0);
  glUniform3fv(v.ambient, 1, u.ambient);
  int n = u.lightCount < SceneUniforms::kMaxLights ? u.lightCount : SceneUniforms::kMaxLights;
  glUniform1i(v.lightCount, n);
  GLint types[SceneUniforms::kMaxLights];
  float pos[3 * SceneUniforms::kMaxLights], dir[3 * SceneUniforms::kMaxLights],
      col[3 * SceneUniforms::kMaxLights];
  for (int i = 0; i < n; ++i) {
    types[i] = u.lights[i].type;
    for (int k = 0; k < 3; ++k) {
      pos[i * 3 + k] = u.lights[i].position[k];
      dir[i * 3 + k] = u.lights[i].direction[k];
      col[i * 3 + k] = u.lights[i].color[k];
    }
  }
  if (n > 0) {
    glUniform1iv(v.lightType, n, types);
    glUniform3fv(v.lightPos, n, pos);
    glUniform3fv(v.lightDir, n, dir);
    glUniform3fv(v.lightColor, n, col);
  }
  glUniform3fv(v.fogColor, 1, u.fogColor);
  glUniform3f(v.fogParams, u.fogStart, u.fogEnd, u.fogDensity);
  glUniform1i(v.sampler, 0);
  SetModel(ModelTransform::Identity());
}

void SceneProgram::UploadVertices(uint32_t& vao, uint32_t& vbo,
                                  const std::vector<GLVertex>& vertices) {
  if (!vao) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    SetVertexLayout();
  } else {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GLVertex)),
               vertices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

void SceneProgram::SetVertexLayout() {
  const GLsizei stride = sizeof(GLVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GLVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(GLVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GLVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(GLVertex, color)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(GLVertex, specular)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 3, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(GLVertex, emissive)));
}

}  // namespace gm::plat
