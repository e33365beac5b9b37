// The shader the scene is drawn with: Gouraud lighting per vertex (ambient plus the diffuse of
// point and directional lights, clamped, and a specular highlight from the vertex's material),
// the texture modulated by it, and fog on the eye-space depth. A software rasteriser pays for
// every instruction of every pixel, so each fog kind has its own program, and triangles whose
// vertices all light to full white have one that only samples the texture.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/scene/scene.h"

namespace gm::plat {

struct GLVertex;

// The transforms a frame's triangles are drawn with: its world matrix, the matrix for normals the
// mesh gives (the world matrix's linear part) and the one for normals taken from a triangle's
// winding (its cofactor matrix, which maps the cross product of two edges as the edges move).
struct ModelTransform {
  std::array<float, 16> model{};
  std::array<float, 9> givenNormal{}, faceNormal{};
  static ModelTransform Of(const Matrix4& world);
  static const ModelTransform& Identity();
};

struct LightUniform {
  int type = 0;  // 0 point, 1 directional
  float position[3] = {0, 0, 0};
  float direction[3] = {0, 0, 1};  // the way the light travels
  float color[3] = {1, 1, 1};
};

struct SceneUniforms {
  std::array<float, 16> viewProj{}, view{};  // row-major, for row vectors
  float eye[3] = {0, 0, 0};
  bool lighting = true;
  float ambient[3] = {0, 0, 0};
  static constexpr int kMaxLights = 8;
  int lightCount = 0;
  LightUniform lights[kMaxLights];
  int fogMode = 0;  // 0 none, 1 exponential, 2 squared exponential, 3 linear
  float fogColor[3] = {0, 0, 0};
  float fogStart = 0, fogEnd = 1, fogDensity = 1;
};

class SceneProgram {
 public:
  SceneProgram();  // throws gm::Error when the driver rejects the shaders
  ~SceneProgram();
  SceneProgram(const SceneProgram&) = delete;
  SceneProgram& operator=(const SceneProgram&) = delete;
  // Starts a frame with the general program and the identity model transform.
  void Use(const SceneUniforms& u);
  // Picks the program for the triangles drawn next: whiteVertices says every one of their
  // vertices has an opaque white colour (the texture-only program is taken when the frame's
  // lights turn such vertices full white).
  void SelectWhite(bool whiteVertices);
  // The transform of the triangles drawn next (world-space ones: the identity).
  void SetModel(const ModelTransform& t);
  // Binds the vertex layout of GLVertex to the bound array buffer in the bound vertex array.
  static void SetVertexLayout();
  // Fills a vertex array's buffer with triangles, making both on first use.
  static void UploadVertices(uint32_t& vao, uint32_t& vbo, const std::vector<GLVertex>& vertices);

 private:
  // none, exponential, squared exponential, linear ramp, linear with its end at its start
  static constexpr int kFogKinds = 5;
  struct Variant {
    uint32_t program = 0;  // compiled on first use
    int viewProj, view, eye, lighting, ambient, lightCount, lightType, lightPos, lightDir,
        lightColor, fogColor, fogParams, sampler, model, givenNormal, faceNormal;
    uint64_t frameSerial = 0, modelSerial = 0;  // what its uniforms hold
  };
  static int FogKind(const SceneUniforms& u);
  static bool LightsToWhite(const SceneUniforms& u);
  static void Compile(Variant& v, int fogKind, bool white);
  void Select(bool white);
  void UploadFrame(Variant& v);
  void UploadModel(Variant& v);
  Variant variants_[kFogKinds * 2];  // [fog kind * 2 + white]
  Variant* current_ = nullptr;
  SceneUniforms frame_;
  ModelTransform model_;
  uint64_t frameSerial_ = 0, modelSerial_ = 0;
  int fogKind_ = 0;
  bool lightsToWhite_ = false;
};

}  // namespace gm::plat
