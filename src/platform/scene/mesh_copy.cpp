// Copying meshes into one mesh: another mesh as it is, or a frame's meshes (a mesh builder's
// AddFrame).
#include <memory>

#include "platform/scene/scene.h"

namespace gm::plat {

namespace {

// Walks the frame and its descendants depth first; toTarget maps the current frame's coordinates
// to those of the target mesh.
void CopyInto(Mesh& into, const Frame& frame, const Matrix4& toTarget) {
  for (const VisualPtr& visual : frame.Visuals()) {
    const auto* mesh = dynamic_cast<const Mesh*>(visual.get());
    // Copying the target into itself would never end, since its vertex count grows with each
    // vertex added.
    if (!mesh || mesh == &into) continue;
    const int base = into.GetVertexCount();
    for (int i = 0; i < mesh->GetVertexCount(); ++i) {
      MeshVertex v = mesh->GetVertex(i);
      v.position = toTarget.TransformPoint(v.position);
      Vec3 n = toTarget.TransformDirection(v.normal);
      const float len = Length(n);
      // Scaling changes a normal's length, so it is made unit again; a zero normal stays zero,
      // which leaves the renderer to compute face normals.
      v.normal = len > 0 ? Vec3{n.x / len, n.y / len, n.z / len} : Vec3{};
      into.AddVertex(v);
    }
    for (const FacePtr& face : mesh->Faces()) {
      std::vector<int> indices = face->Indices();
      // Shifts the indices past the vertices already present: with base 10, face 0, 1, 2 becomes
      // 10, 11, 12.
      for (int& i : indices) i += base;
      FacePtr copy = into.AddFaceIndexed(indices);
      copy->SetColor(face->GetColor());
      copy->SetTexture(face->GetTexture());
    }
    if (!into.GetMaterial() && mesh->GetMaterial()) into.SetMaterial(mesh->GetMaterial());
  }
  for (const FramePtr& child : frame.Children())
    CopyInto(into, *child, child->GetLocalTransform() * toTarget);
}

}  // namespace

void Mesh::AddMesh(const Mesh& mesh) {
  // Inserting a vector's own range into itself is not allowed.
  if (&mesh == this) return;
  const int base = GetVertexCount();
  // Vertices go in first because AddFaceIndexed checks each index against the current list.
  vertices_.insert(vertices_.end(), mesh.vertices_.begin(), mesh.vertices_.end());
  faces_.reserve(faces_.size() + mesh.faces_.size());
  for (const FacePtr& face : mesh.faces_) {
    std::vector<int> indices = face->Indices();
    for (int& i : indices) i += base;
    FacePtr copy = AddFaceIndexed(indices);
    copy->SetColor(face->GetColor());
    copy->SetTexture(face->GetTexture());
  }
  if (!material_ && mesh.material_) material_ = mesh.material_;
  Touch();
}

void Mesh::AddFrame(const Frame& frame) {
  // Starting from the identity leaves out the frame's own local transform.
  CopyInto(*this, frame, Matrix4{});
}

}  // namespace gm::plat
