// Faces and meshes: polygons over a shared vertex list, in the order they were added.
#include <algorithm>
#include <string>

#include "platform/core/error.h"
#include "platform/scene/scene.h"

namespace gm::plat {

namespace {

void CheckIndex(int index, int count, const char* operation) {
  if (index < 0 || index >= count)
    throw Error(std::string(operation) + ": vertex index " + std::to_string(index) +
                " is outside 0.." + std::to_string(count - 1));
}

}  // namespace

void Face::AddVertex(float x, float y, float z) {
  if (mesh_) throw Error("AddVertex: the face already belongs to a mesh");
  if (pending_.empty()) pending_.reserve(4);  // most faces are quads
  pending_.push_back({x, y, z});
}

// Which list counts depends on ownership: AddFace empties pending_ and fills indices_, so a quad
// reports 4 both before and after it is added.
int Face::GetVertexCount() const {
  return static_cast<int>(mesh_ ? indices_.size() : pending_.size());
}

Vec3 Face::GetVertex(int i) const {
  CheckIndex(i, GetVertexCount(), "GetVertex");
  // An owned face reads its position through the mesh, where several faces may share one vertex.
  return mesh_ ? mesh_->GetVertex(indices_[i]).position : pending_[i];
}

void Face::SetTexture(TexturePtr t) {
  texture_ = std::move(t);
  if (mesh_) mesh_->Touch();
}

void Face::SetColorRGB(float r, float g, float b) {
  SetColor({r, g, b, 1});
}

void Face::SetColor(ColorRGBA c) {
  color_ = c;
  if (mesh_) mesh_->Touch();
}

Mesh::~Mesh() {
  // Faces are shared, so one may outlive the mesh; clearing the raw pointer stops its setters from
  // calling Touch on a destroyed mesh.
  for (auto& f : faces_) f->mesh_ = nullptr;
}

void Mesh::AddFace(FacePtr face) {
  if (!face) throw Error("AddFace: no face given");
  if (face->mesh_) throw Error("AddFace: the face already belongs to a mesh");
  // All three checks run before anything is modified, so a refused face and the mesh stay as they
  // were.
  if (face->pending_.size() < 3)
    throw Error("AddFace: a face needs at least three vertices, it has " +
                std::to_string(face->pending_.size()));
  // A map builds hundreds of thousands of small meshes: no allocation or stamp per vertex.
  const size_t n = face->pending_.size();
  face->indices_.clear();
  face->indices_.reserve(n);
  // Reserving only the exact size could reallocate for every face; at least doubling keeps appends
  // cheap. With 8 vertices in a capacity of 8, a quad needs 12 but 16 are reserved.
  if (vertices_.capacity() < vertices_.size() + n)
    vertices_.reserve(std::max(vertices_.size() + n, 2 * vertices_.capacity()));
  for (const Vec3& p : face->pending_) {
    // The index is taken before the push, so it names the slot about to be filled: a quad added to
    // a mesh of 4 vertices gets 4, 5, 6, 7.
    face->indices_.push_back(static_cast<int>(vertices_.size()));
    vertices_.push_back({p});
  }
  // Swapping with an empty temporary releases the storage too, which clear() would keep.
  std::vector<Vec3>().swap(face->pending_);  // its vertices now live in the mesh
  face->mesh_ = this;
  faces_.push_back(std::move(face));
  Touch();
}

FacePtr Mesh::AddFaceIndexed(const std::vector<int>& indices) {
  // Every index is checked before the face is created, so a throw leaves the mesh unchanged.
  for (int i : indices) CheckIndex(i, GetVertexCount(), "AddFaceIndexed");
  auto face = std::make_shared<Face>();
  face->indices_ = indices;
  face->mesh_ = this;
  faces_.push_back(face);
  Touch();
  return face;
}

int Mesh::AddVertex(const MeshVertex& v) {
  vertices_.push_back(v);
  Touch();
  return static_cast<int>(vertices_.size()) - 1;
}

void Mesh::SetTextureCoordinates(int index, float u, float v) {
  CheckIndex(index, GetVertexCount(), "SetTextureCoordinates");
  vertices_[index].u = u;
  vertices_[index].v = v;
  Touch();
}

void Mesh::SetNormal(int index, Vec3 n) {
  CheckIndex(index, GetVertexCount(), "SetNormal");
  vertices_[index].normal = n;
  Touch();
}

void Mesh::SetMaterial(MaterialPtr m) {
  material_ = std::move(m);
  Touch();
}

void Mesh::SetColorRGB(float r, float g, float b) {
  // Writes color_ directly because Face::SetColor would take a new change stamp for each face; one
  // Touch covers them all.
  for (auto& f : faces_) f->color_ = {r, g, b, 1};
  Touch();
}

void Mesh::GetBox(Vec3& min, Vec3& max) const {
  if (vertices_.empty()) {
    min = max = {0, 0, 0};
    return;
  }
  // Starting from a real vertex keeps the origin out of the box: x values 5 to 7 give 5..7, not
  // 0..7.
  min = max = vertices_.front().position;
  for (const auto& v : vertices_) GrowBox(min, max, v.position, v.position);
}

}  // namespace gm::plat
