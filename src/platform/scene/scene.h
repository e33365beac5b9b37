// The retained-mode scene graph: frames, meshes, faces, textures, materials and lights.
//
// Coordinates are left-handed with y up: a positive rotation about +y turns +x toward -z.
// Points are row vectors: a frame's local transform maps its own coordinates to its parent's,
// p_parent = p_local * M. "Before" combines a new transform in the frame's own coordinates
// (M' = T * M: a rotation before turns the frame in place and keeps its position), "Replace"
// discards the old one (M' = T), "After" applies it in the parent's coordinates (M' = M * T).
//
// Objects are reference-counted (shared_ptr); releasing means dropping the reference. A parent
// frame holds its children, a frame holds its visuals and lights. Failing operations throw
// gm::Error. Nothing here touches OpenGL: the renderer reads this data and keeps its own caches,
// keyed by the objects' change counters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/vb.h"
#include "platform/scene/maths.h"

namespace gm::plat {

enum class CombineType { Replace = 0, Before = 1, After = 2 };

// Counts every change of scene data, so that the renderer can tell static frames from moving
// ones and rebuild its batches only when something changed.
uint64_t NextChangeStamp();

class Texture {
 public:
  // The name as the caller wrote it (the path given, or "body.bmp" as a mesh file wrote it).
  const std::string& GetName() const { return name_; }
  const std::string& Path() const { return path_; }  // the file it was read from
  int Width() const { return width_; }
  int Height() const { return height_; }
  // 0xAARRGGBB, top row first.
  const std::vector<uint32_t>& Pixels() const { return pixels_; }
  // Reads an image file (BMP and whatever SDL2_image reads); throws gm::Error naming the file.
  static std::shared_ptr<Texture> FromFile(const std::string& path, const std::string& name);
  static std::shared_ptr<Texture> FromPixels(std::string name, int w, int h,
                                             std::vector<uint32_t> argb);

 private:
  std::string name_, path_;
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;
};
using TexturePtr = std::shared_ptr<Texture>;

// One colour term besides the face colour: we use it as the specular colour with its power.
// The renderer adds the highlight to the lit colour before the texture modulates it, so under a
// full-white ambient light textured faces show exactly as painted and stay fully readable.
class Material {
 public:
  void SetPower(float p) { power_ = p; }
  float GetPower() const { return power_; }
  void SetSpecular(float r, float g, float b) { specular_ = {r, g, b, 1}; }
  ColorRGBA GetSpecular() const { return specular_; }
  void SetEmissive(float r, float g, float b) { emissive_ = {r, g, b, 1}; }
  ColorRGBA GetEmissive() const { return emissive_; }

 private:
  float power_ = 0;
  ColorRGBA specular_{0, 0, 0, 1}, emissive_{0, 0, 0, 1};
};
using MaterialPtr = std::shared_ptr<Material>;

enum class LightType { Ambient = 0, Point = 1, Spot = 2, Directional = 3, ParallelPoint = 4 };

class Light {
 public:
  Light(LightType type, float r, float g, float b) : type_(type), color_{r, g, b, 1} {}
  void SetType(LightType t) { type_ = t; }
  LightType GetType() const { return type_; }
  void SetColorRGB(float r, float g, float b) { color_ = {r, g, b, 1}; }
  ColorRGBA GetColor() const { return color_; }

 private:
  LightType type_;
  ColorRGBA color_;
};
using LightPtr = std::shared_ptr<Light>;

class Visual {
 public:
  virtual ~Visual() = default;
  uint64_t changeStamp = NextChangeStamp();
};
using VisualPtr = std::shared_ptr<Visual>;

class Mesh;
class Frame;

// A polygon of N vertices with its own colour (white by default) and texture. Before it is added
// to a mesh it keeps its own vertex positions; AddFace appends them to the mesh's vertex list.
// Once added, changing the colour or texture marks the owner mesh changed (Mesh::Touch); adding
// a vertex to a face that already belongs to a mesh throws gm::Error.
class Face {
 public:
  void AddVertex(float x, float y, float z);
  int GetVertexCount() const;
  Vec3 GetVertex(int i) const;
  void SetTexture(TexturePtr t);
  TexturePtr GetTexture() const { return texture_; }
  void SetColorRGB(float r, float g, float b);
  void SetColor(ColorRGBA c);
  ColorRGBA GetColor() const { return color_; }
  Mesh* Owner() const { return mesh_; }
  // Indices into the owner mesh's vertices, in the face's order (valid once added).
  const std::vector<int>& Indices() const { return indices_; }

 private:
  friend class Mesh;
  std::vector<Vec3> pending_;  // vertices before the face is added to a mesh
  std::vector<int> indices_;
  TexturePtr texture_;
  ColorRGBA color_{1, 1, 1, 1};
  Mesh* mesh_ = nullptr;
};
using FacePtr = std::shared_ptr<Face>;

struct MeshVertex {
  Vec3 position;
  Vec3 normal{0, 0, 0};  // zero: the renderer computes face normals
  float u = 0, v = 0;
};

class Mesh : public Visual {
 public:
  Mesh() = default;
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;
  ~Mesh() override;  // faces still held elsewhere forget their owner
  // Appends the face's vertices (in order) to this mesh and takes the face. A face with fewer
  // than three vertices, or one that already belongs to a mesh, throws gm::Error.
  void AddFace(FacePtr face);
  // Adds a face over existing vertex indices (mesh files share vertices between faces). Any
  // count is kept as the file gives it (the renderer draws faces of three or more vertices);
  // an index outside the vertex list throws gm::Error.
  FacePtr AddFaceIndexed(const std::vector<int>& indices);
  int AddVertex(const MeshVertex& v);
  int GetVertexCount() const { return static_cast<int>(vertices_.size()); }
  const MeshVertex& GetVertex(int i) const { return vertices_.at(i); }
  // Texture coordinates per mesh vertex by index, in the order the vertices were added.
  // An index outside the vertex list throws gm::Error.
  void SetTextureCoordinates(int index, float u, float v);
  void SetNormal(int index, Vec3 n);
  void SetMaterial(MaterialPtr m);
  MaterialPtr GetMaterial() const { return material_; }
  void SetColorRGB(float r, float g, float b);  // every face
  int GetFaceCount() const { return static_cast<int>(faces_.size()); }
  FacePtr GetFace(int i) const { return faces_.at(i); }
  const std::vector<FacePtr>& Faces() const { return faces_; }
  // Copies the meshes a frame shows, and those of the frames below it, into this mesh, in the
  // frame's own coordinates (a child's meshes through the child's transform). The frame is not
  // changed; the copied faces keep their colours and textures. Used to measure a frame's box.
  void AddFrame(const Frame& frame);
  // Appends an exact copy of another mesh's vertices and faces (colours, textures shared), and
  // takes its material when this mesh has none: a mesh file read once serves every copy that
  // is then changed on its own.
  void AddMesh(const Mesh& mesh);
  // Axis-aligned bounding box of the vertices in the mesh's own coordinates (all zero when the
  // mesh is empty).
  void GetBox(Vec3& min, Vec3& max) const;
  // Marks the geometry changed; every mutating call above does this itself.
  void Touch() { changeStamp = NextChangeStamp(); }

 private:
  std::vector<MeshVertex> vertices_;
  std::vector<FacePtr> faces_;
  MaterialPtr material_;
};
using MeshPtr = std::shared_ptr<Mesh>;

enum class FogMode { None = 0, Exponential = 1, ExponentialSquared = 2, Linear = 3 };

struct SceneSettings {
  uint32_t background = 0;  // 0x00RRGGBB
  bool fogEnabled = false;
  int fogMethod = 1;  // 1 vertex, 2 table (per pixel)
  FogMode fogMode = FogMode::Linear;
  uint32_t fogColor = 0;
  float fogStart = 0, fogEnd = 1, fogDensity = 1;
};

class Frame;
using FramePtr = std::shared_ptr<Frame>;

// What happened to a frame's children, in order: a child changed (itself or anything below
// it), only turned in place, was added or was removed. Readers (the renderer's caches, any number
// of them) keep the position they have read up to and replay the entries since, so a pass visits
// only the children that changed instead of looking at all of them. A child already logged after
// the furthest any reader has read is not logged again. The oldest entries are dropped once the log
// outgrows its children; a reader whose position was dropped compares all children once instead.
class ChildLog {
 public:
  // Turned: only turned about its own origin (a rotation combined before), with no children or
  // lights that would follow; its origin and the reach of its meshes stay.
  enum class Kind : uint8_t { Changed, Added, Removed, Turned };
  struct Entry {
    const Frame* frame;  // identity only: a removed frame may be gone
    Kind kind;
  };
  uint64_t Begin() const { return base_; }
  uint64_t End() const { return base_ + entries_.size(); }
  const Entry& At(uint64_t position) const { return entries_[position - base_]; }
  // A reader has read everything before end.
  void MarkRead(uint64_t end) const {
    if (end > readHead_) readHead_ = end;
  }

 private:
  friend class Frame;
  // Appends an entry and returns its position.
  uint64_t Append(const Frame* child, Kind kind, size_t childCount);
  // Whether a child logged at position still awaits every reader.
  bool Unread(uint64_t position) const { return position != kNone && position >= readHead_; }
  static constexpr uint64_t kNone = ~uint64_t{0};
  std::vector<Entry> entries_;
  uint64_t base_ = 0;
  mutable uint64_t readHead_ = 0;
};

class Frame : public std::enable_shared_from_this<Frame> {
 public:
  // Creates a frame under a parent (null: a root with no parent).
  static FramePtr Create(const FramePtr& parent);
  ~Frame();

  FramePtr GetParent() const { return parent_.lock(); }
  const std::vector<FramePtr>& Children() const { return children_; }
  // Moves child here, keeping its local transform. Adding the frame itself or one of its
  // ancestors throws gm::Error (it would make a cycle).
  void AddChild(const FramePtr& child);
  // Detaches child (it becomes a root) in constant time; the last child takes its place in
  // Children(). A frame that is not a child is ignored.
  void DeleteChild(const FramePtr& child);

  // Transforms, combined as the file comment says. The rotation axis is normalised; a zero axis
  // throws gm::Error. Reading or setting anything relative to a frame whose transform cannot be
  // inverted (a zero scale) throws gm::Error too.
  void AddTranslation(CombineType c, float x, float y, float z);
  void AddRotation(CombineType c, float ax, float ay, float az, float radians);
  void AddScale(CombineType c, float sx, float sy, float sz);
  void AddTransform(CombineType c, const Matrix4& m);
  const Matrix4& GetLocalTransform() const { return local_; }
  void SetLocalTransform(const Matrix4& m);
  Matrix4 GetWorldTransform() const;  // local to the root's coordinates
  // Maps this frame's coordinates to ref's (ref null: to the parent's, i.e. the local transform).
  Matrix4 TransformTo(const Frame* ref) const;

  // Position of this frame's origin in ref's coordinates (ref null: the parent's).
  Vec3 GetPosition(const Frame* ref) const;
  // Puts the origin at p given in ref's coordinates (ref may be this frame itself).
  void SetPosition(const Frame* ref, float x, float y, float z);
  // Orientation from a direction (normalised; becomes +z) and an up vector (made orthogonal;
  // becomes +y), both in ref's coordinates; x = y cross z keeps the frame left-handed. The
  // position stays; scale is dropped, as the old scene graph did. No input is refused: a zero
  // direction keeps the current one, an up vector along the direction the current up.
  void SetOrientation(const Frame* ref, float dx, float dy, float dz, float ux, float uy, float uz);
  // The frame's +z and +y axes in ref's coordinates, as unit vectors.
  void GetOrientation(const Frame* ref, Vec3& dir, Vec3& up) const;
  // Turns +z toward the target's origin, keeping up near ref's +y (ref null: the parent's).
  // Keeps the position; a target at the frame's own origin leaves the frame unchanged.
  // The constraint is accepted and ignored: every constraint keeps the roll at zero.
  void LookAt(const Frame* target, const Frame* ref, int constraint = 0);

  // Contents. Adding null throws gm::Error; deleting one that is not there is ignored.
  void AddVisual(VisualPtr v);
  void DeleteVisual(const VisualPtr& v);
  int GetVisualCount() const { return static_cast<int>(visuals_.size()); }
  const std::vector<VisualPtr>& Visuals() const { return visuals_; }
  void AddLight(LightPtr l);
  void DeleteLight(const LightPtr& l);
  const std::vector<LightPtr>& Lights() const { return lights_; }

  // Material override: only the diffuse alpha (the ghosts' translucency).
  void SetMaterialOverrideAlpha(bool enabled, float alpha);
  bool HasAlphaOverride() const { return alpha_override_; }
  float OverrideAlpha() const { return override_alpha_; }

  // Scene settings, used on the root frame.
  void SetSceneBackground(uint32_t rgb);
  void SetSceneFogEnable(bool on);
  void SetSceneFogMethod(int method);
  void SetSceneFogMode(FogMode mode);
  void SetSceneFogColor(uint32_t rgb);
  void SetSceneFogParams(float start, float end, float density);
  const SceneSettings& Scene() const { return scene_; }

  // Bumped whenever the transform, the visuals, the lights, the override, the scene settings or
  // the parent change. A frame's world transform changed when its own changeStamp or one of its
  // ancestors' did. Mesh contents carry their own stamp (Visual::changeStamp): meshes are shared
  // between frames, so a mesh edit does not reach the frames that show it.
  uint64_t changeStamp = NextChangeStamp();
  // Set to the newest changeStamp of this frame or anything below it (children added or removed
  // included): an unchanged subtreeStamp means nothing in the subtree changed.
  uint64_t subtreeStamp = changeStamp;
  // The children's changes, additions and removals (see ChildLog).
  const ChildLog& ChildChanges() const { return childLog_; }

 private:
  Frame() = default;
  void Changed(ChildLog::Kind kind = ChildLog::Kind::Changed);
  void Combine(CombineType c, const Matrix4& m);
  // This frame's and its ancestors' subtreeStamp, each ancestor logging the child on the way.
  void MarkSubtree(uint64_t stamp, ChildLog::Kind kind = ChildLog::Kind::Changed);
  void LogInParent(Frame& parent, ChildLog::Kind kind);
  std::weak_ptr<Frame> parent_;
  ChildLog childLog_;
  uint64_t loggedAt_ = ChildLog::kNone;  // this frame's newest entry in its parent's log
  std::vector<FramePtr> children_;
  size_t index_in_parent_ = 0;  // where the parent's children_ holds this frame
  Matrix4 local_;
  std::vector<VisualPtr> visuals_;
  std::vector<LightPtr> lights_;
  bool alpha_override_ = false;
  float override_alpha_ = 1;
  SceneSettings scene_;
};

}  // namespace gm::plat
