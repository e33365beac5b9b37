// The one shader program the scene is drawn with: Gouraud lighting per vertex (ambient plus the
// diffuse of point and directional lights, clamped, and a specular highlight from the vertex's
// material), the texture modulated by it, and fog per pixel on the eye-space depth.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace gm::plat {

struct ModelTransform;
struct GLVertex;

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
  void Use(const SceneUniforms& u);  // also sets the identity model transform
  // The transform of the triangles drawn next (world-space ones: the identity).
  void SetModel(const ModelTransform& t);
  // Binds the vertex layout of GLVertex to the bound array buffer in the bound vertex array.
  static void SetVertexLayout();
  // Fills a vertex array's buffer with triangles, making both on first use.
  static void UploadVertices(uint32_t& vao, uint32_t& vbo, const std::vector<GLVertex>& vertices);

 private:
  static constexpr int kFogModes = 4;  // none, exponential, squared exponential, linear
  struct Variant {
    uint32_t program = 0;
    int viewProj, view, eye, lighting, ambient, lightCount, lightType, lightPos, lightDir,
        lightColor, fogColor, fogParams, sampler, model, givenNormal, faceNormal;
  };
  Variant variants_[kFogModes];
  const Variant* current_ = &variants_[0];
};

}  // namespace gm::plat
