/*
 * Draws the scene's triangles with one pair of GLSL sources, compiled into variants by fog kind
 * and by whether vertex colours matter. Use comes first for a frame: it stores the frame's
 * uniforms, resets the model transform to identity and binds a variant. SelectWhite and SetModel
 * may then switch variant or transform between draws. Each variant keeps the serials of the frame
 * and model values it last received, so a switch uploads only what is out of date. UploadVertices
 * fills the buffers in the layout the vertex shader reads.
 */
#include "platform/render/scene_program.h"

#include <cstddef>
#include <string>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_program.h"
#include "platform/render/geometry.h"

namespace gm::plat {

namespace {

// Has no version line or macro values of its own: Compile puts them in front. Normals taken from
// the winding go through uFaceNormal and the others through uGivenNormal; both are normalized
// afterwards, so neither matrix needs to keep lengths.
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
#if !WHITE
out vec4 vColor;
out vec3 vSpecular;
#endif
out vec2 vUv;
#if FOG_KIND == 3
uniform vec3 uFogParams;
out float vKeep;
#elif FOG_KIND != 0
out float vDepth;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  gl_Position = uViewProj * world;
#if FOG_KIND == 3
  // A linear ramp is affine in the eye-space depth, so its value interpolates exactly across a
  // triangle; only the clamp is left to each pixel.
  vKeep = (uFogParams.y - (uView * world).z) / (uFogParams.y - uFogParams.x);
#elif FOG_KIND != 0
  vDepth = (uView * world).z;
#endif
  vUv = aUv;
#if !WHITE  // else only the texture is drawn: the caller knows every vertex lights to full white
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
#endif
}
)";

// keep is the share of the surface colour that survives the fog. For a ramp from 100 to 300, depth
// 150 gives (300 - 150) / 200 = 0.75, so a quarter of the result is fog colour. Depth is
// view-space z as it stands, so the view matrix must make z grow away from the eye.
const char* kFragment = R"(
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // start, end, density
#if !WHITE
in vec4 vColor;
in vec3 vSpecular;
#endif
in vec2 vUv;
#if FOG_KIND == 3
in float vKeep;
#elif FOG_KIND != 0
in float vDepth;
#endif
out vec4 outColor;
void main() {
#if WHITE
  vec4 c = texture(uTexture, vUv);
#else
  // The highlight joins the lit colour before the texture modulates it, so a lit texture never
  // washes out to white: under the maze's full-white ambient light walls show as painted.
  vec4 lit = vec4(min(vColor.rgb + vSpecular, vec3(1.0)), vColor.a);
  vec4 c = texture(uTexture, vUv) * lit;
#endif
#if FOG_KIND != 0
#if FOG_KIND == 3
  float keep = vKeep;
#elif FOG_KIND == 4
  float keep = vDepth < uFogParams.x ? 1.0 : 0.0;  // a ramp that ends where it starts
#elif FOG_KIND == 1
  float keep = exp(-uFogParams.z * vDepth);
#else
  float d = uFogParams.z * vDepth;
  float keep = exp(-d * d);
#endif
  c.rgb = mix(uFogColor, c.rgb, clamp(keep, 0.0, 1.0));
#endif
  outColor = c;
}
)";

}  // namespace

ModelTransform ModelTransform::Of(const Matrix4& world) {
  ModelTransform t;
  std::copy(world.m.begin(), world.m.end(), t.model.begin());
  auto a = [&](int r, int c) { return world.m[r * 4 + c]; };
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) t.givenNormal[r * 3 + c] = a(r, c);
  // Cofactors: entry (r, c) is the signed minor without row r and column c.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // Cyclic indices carry the cofactor's sign, so no separate factor is needed: entry (0, 1)
      // becomes a(1,2) * a(2,0) - a(1,0) * a(2,2), already the negated minor.
      const int r0 = (r + 1) % 3, r1 = (r + 2) % 3, c0 = (c + 1) % 3, c1 = (c + 2) % 3;
      // The cofactor matrix maps the cross product of two edges to the cross product of the
      // transformed edges. It therefore stays right under uneven scale, flips with a mirroring
      // transform as the winding does, and needs no division when the determinant is zero. A scale
      // of (2, 1, 1) gives the diagonal (1, 2, 2).
      t.faceNormal[r * 3 + c] = a(r0, c0) * a(r1, c1) - a(r0, c1) * a(r1, c0);
    }
  return t;
}

const ModelTransform& ModelTransform::Identity() {
  static const ModelTransform identity = Of(Matrix4::Identity());
  return identity;
}

SceneProgram::SceneProgram() {
  Compile(variants_[0], 0, false);  // a driver that rejects the shaders fails here, at once
}

// A uniform the variant doesn't use gets location -1, which glUniform calls ignore. That lets
// UploadFrame and UploadModel send the same set to every variant, such as lights to a white one.
void SceneProgram::Compile(Variant& v, int fogKind, bool white) {
  const std::string head = "#version 330 core\n#define FOG_KIND " + std::to_string(fogKind) +
                           "\n#define WHITE " + (white ? "1" : "0") + "\n";
  v.program = CompileProgram((head + kVertex).c_str(), (head + kFragment).c_str(), "scene shader");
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

// Needs the GL context still current. Variants that were never selected have program 0 and are
// skipped.
SceneProgram::~SceneProgram() {
  for (const Variant& v : variants_)
    if (v.program) glDeleteProgram(v.program);
}

// A linear ramp whose end isn't beyond its start would divide by zero or run backwards, so it
// becomes the hard step of kind 4: with both at 100, depth 99 is clear and depth 100 is full fog.
// Modes outside 0 to 3 mean no fog.
int SceneProgram::FogKind(const SceneUniforms& u) {
  if (u.fogMode == 3) return u.fogEnd > u.fogStart ? 3 : 4;
  return u.fogMode >= 0 && u.fogMode < 3 ? u.fogMode : 0;
}

bool SceneProgram::LightsToWhite(const SceneUniforms& u) {
  if (!u.lighting) return true;  // the vertex colour is drawn as it is
  // Lights only add when none is negative, so an ambient sum of full white saturates every
  // white vertex whatever the other lights do.
  for (int i = 0; i < u.lightCount && i < SceneUniforms::kMaxLights; ++i)
    for (float c : u.lights[i].color)
      if (c < 0) return false;
  return u.ambient[0] >= 1 && u.ambient[1] >= 1 && u.ambient[2] >= 1;
}

void SceneProgram::Use(const SceneUniforms& u) {
  frame_ = u;
  ++frameSerial_;
  fogKind_ = FogKind(u);
  lightsToWhite_ = LightsToWhite(u);
  // Forces Select to bind and upload even when the same variant is chosen again; its early return
  // would otherwise leave the last frame's values in place.
  current_ = nullptr;
  model_ = ModelTransform::Identity();
  ++modelSerial_;
  Select(false);
}

// The white variant outputs the texture alone, vertex alpha included in what it drops, so
// whiteVertices may be true only when every vertex drawn is opaque white.
void SceneProgram::SelectWhite(bool whiteVertices) {
  Select(whiteVertices && lightsToWhite_);
}

void SceneProgram::Select(bool white) {
  // Two slots per fog kind: kind 3 in white is slot 7, and the highest is 9.
  Variant& v = variants_[fogKind_ * 2 + (white ? 1 : 0)];
  if (&v == current_) return;
  if (!v.program) Compile(v, fogKind_, white);
  glUseProgram(v.program);
  current_ = &v;
  // Uniform values stay with their program, so a variant returned to within a frame needs an
  // upload only if its serials fell behind. This must follow glUseProgram, since glUniform calls
  // write to the bound program.
  if (v.frameSerial != frameSerial_) UploadFrame(v);
  if (v.modelSerial != modelSerial_) UploadModel(v);
}

// Call after Use, which resets the transform. Only the bound variant is updated now; the others
// see the newer serial when Select next picks them.
void SceneProgram::SetModel(const ModelTransform& t) {
  model_ = t;
  ++modelSerial_;
  if (current_) UploadModel(*current_);
}

// Not transposed: the rows of the row-vector matrices arrive as GLSL columns, so uModel * v in the
// shader equals v times the matrix here.
void SceneProgram::UploadModel(Variant& v) {
  glUniformMatrix4fv(v.model, 1, GL_FALSE, model_.model.data());
  glUniformMatrix3fv(v.givenNormal, 1, GL_FALSE, model_.givenNormal.data());
  glUniformMatrix3fv(v.faceNormal, 1, GL_FALSE, model_.faceNormal.data());
  v.modelSerial = modelSerial_;
}

void SceneProgram::UploadFrame(Variant& v) {
  const SceneUniforms& u = frame_;
  glUniformMatrix4fv(v.viewProj, 1, GL_FALSE, u.viewProj.data());
  glUniformMatrix4fv(v.view, 1, GL_FALSE, u.view.data());
  glUniform3fv(v.eye, 1, u.eye);
  glUniform1i(v.lighting, u.lighting ? 1 : 0);
  glUniform3fv(v.ambient, 1, u.ambient);
  // Lights past the limit are dropped. The shader's arrays hold 8, so kMaxLights can't grow
  // without them.
  int n = u.lightCount < SceneUniforms::kMaxLights ? u.lightCount : SceneUniforms::kMaxLights;
  glUniform1i(v.lightCount, n);
  GLint types[SceneUniforms::kMaxLights];
  float pos[3 * SceneUniforms::kMaxLights], dir[3 * SceneUniforms::kMaxLights],
      col[3 * SceneUniforms::kMaxLights];
  // GL wants each property tightly packed across lights: light 2's position starts at pos[6].
  for (int i = 0; i < n; ++i) {
    types[i] = u.lights[i].type;
    for (int k = 0; k < 3; ++k) {
      pos[i * 3 + k] = u.lights[i].position[k];
      dir[i * 3 + k] = u.lights[i].direction[k];
      col[i * 3 + k] = u.lights[i].color[k];
    }
  }
  // With no lights the old array values may stay, as the shader's loop stops at uLightCount.
  if (n > 0) {
    glUniform1iv(v.lightType, n, types);
    glUniform3fv(v.lightPos, n, pos);
    glUniform3fv(v.lightDir, n, dir);
    glUniform3fv(v.lightColor, n, col);
  }
  glUniform3fv(v.fogColor, 1, u.fogColor);
  glUniform3f(v.fogParams, u.fogStart, u.fogEnd, u.fogDensity);
  // The texture to draw with has to be bound to unit 0.
  glUniform1i(v.sampler, 0);
  v.frameSerial = frameSerial_;
}

// A zero vao means nothing exists yet: both names are created and handed back for the caller to
// keep and pass in again. Later calls replace the buffer's whole contents.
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
    // The array buffer binding isn't part of the vertex array's state, so it is bound again for
    // glBufferData.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GLVertex)),
               vertices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

// Expects the vertex array and its buffer to be bound, as each pointer call records the buffer
// bound at that moment. The indices must match the layout locations in kVertex.
void SceneProgram::SetVertexLayout() {
  const GLsizei stride = sizeof(GLVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GLVertex, position)));
  glEnableVertexAttribArray(1);
  // Normalized signed bytes: 127 reads as 1.0, so w passes the shader's 0.5 test for winding
  // normals.
  glVertexAttribPointer(1, 4, GL_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(GLVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GLVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(GLVertex, color)));
  glEnableVertexAttribArray(4);
  // The fourth byte is the highlight's power: 20 arrives as 20/255 and the shader multiplies it by
  // 255 again.
  glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(GLVertex, specular)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 3, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(GLVertex, emissive)));
}

}  // namespace gm::plat
