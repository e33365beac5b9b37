// Scene meshes turned into world-space triangles the GL renderer draws: polygons split into fans
// (degenerate triangles dropped, so an eight-vertex two-sided wall face gives its four real
// triangles), normals from the triangle's winding where the mesh has none, and the face colour,
// the frame's alpha override and the mesh material packed per vertex.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/scene.h"

namespace gm::plat {

struct GLVertex {
  float position[3];
  int8_t normal[4];  // snorm; w 127: the triangle's own normal, 0: the mesh's
  float uv[2];
  uint8_t color[4];     // face colour and alpha
  uint8_t specular[4];  // specular colour; [3] is the power (0: none)
  uint8_t emissive[4];
};
static_assert(sizeof(GLVertex) == 36);

// Triangles of one texture, either all opaque or all translucent.
struct TriangleGroup {
  TexturePtr texture;  // null: untextured (drawn with white)
  bool translucent = false;
  std::vector<GLVertex> vertices;  // three per triangle
  bool white = true;               // every vertex's colour is opaque white
};

struct WorldGeometry {
  std::vector<TriangleGroup> groups;
  Vec3 min{0, 0, 0}, max{0, 0, 0};
  bool empty = true;
  size_t TriangleCount() const;
};

// Appends a mesh's triangles transformed by world. alpha < 0: no override (the faces' own).
void AppendMeshGeometry(const Mesh& mesh, const Matrix4& world, float alpha, WorldGeometry& out);

// True when any face of the mesh would be drawn translucent with that alpha override.
bool MeshIsTranslucent(const Mesh& mesh, float alpha);

}  // namespace gm::plat
