// Frame tree, transforms and contents.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>

#include "platform/core/error.h"
#include "platform/scene/scene.h"

namespace gm::plat {

uint64_t NextChangeStamp() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

FramePtr Frame::Create(const FramePtr& parent) {
  FramePtr f(new Frame());
  if (parent) parent->AddChild(f);
  return f;
}

Frame::~Frame() = default;

uint64_t ChildLog::Append(const Frame* child, Kind kind, size_t childCount) {
  // Room for a few passes' worth of changes; older entries only serve readers far behind.
  const size_t cap = std::max<size_t>(256, 2 * childCount);
  if (entries_.size() >= cap) {
    const size_t drop = entries_.size() - cap / 2;
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(drop));
    base_ += drop;
  }
  entries_.push_back({child, kind});
  return End() - 1;
}

void Frame::Changed(ChildLog::Kind kind) {
  changeStamp = NextChangeStamp();
  MarkSubtree(changeStamp, kind);
}

void Frame::LogInParent(Frame& parent, ChildLog::Kind kind) {
  using K = ChildLog::Kind;
  ChildLog& log = parent.childLog_;
  // An entry every reader has still to read covers this change, unless it only says turned and
  // this is more.
  if ((kind == K::Changed || kind == K::Turned) && log.Unread(loggedAt_) &&
      loggedAt_ >= log.Begin() && (kind == K::Turned || log.At(loggedAt_).kind != K::Turned))
    return;
  loggedAt_ = log.Append(this, kind, parent.children_.size());
  if (kind == ChildLog::Kind::Removed) loggedAt_ = ChildLog::kNone;
}

void Frame::MarkSubtree(uint64_t stamp, ChildLog::Kind kind) {
  subtreeStamp = stamp;
  Frame* child = this;
  for (FramePtr p = parent_.lock(); p; p = p->parent_.lock()) {
    p->subtreeStamp = stamp;
    child->LogInParent(*p, kind);
    kind = ChildLog::Kind::Changed;  // the ancestors' subtrees changed
    child = p.get();
  }
}

void Frame::AddChild(const FramePtr& child) {
  if (!child) throw Error("AddChild: no frame given");
  for (Frame* f = this; f; f = f->parent_.lock().get())
    if (f == child.get()) throw Error("AddChild: a frame cannot become a child of itself");
  if (FramePtr old = child->GetParent()) {
    if (old.get() == this) return;
    old->DeleteChild(child);
  }
  child->parent_ = weak_from_this();
  child->index_in_parent_ = children_.size();
  children_.push_back(child);
  child->LogInParent(*this, ChildLog::Kind::Added);
  child->Changed();  // its world transform changed; also marks this subtree
}

void Frame::DeleteChild(const FramePtr& child) {
  if (!child || child->parent_.lock().get() != this) return;
  // Constant time: the last child takes the removed one's place (a level's scene frame holds
  // hundreds of thousands of cells, and a round restart removes every coin frame).
  const size_t at = child->index_in_parent_;
  // A counted copy: the caller's pointer may be the very slot the removal below overwrites.
  FramePtr keep = child;  // NOLINT(performance-unnecessary-copy-initialization)
  if (at != children_.size() - 1) {
    children_[at] = std::move(children_.back());
    children_[at]->index_in_parent_ = at;
  }
  children_.pop_back();
  keep->LogInParent(*this, ChildLog::Kind::Removed);
  keep->parent_.reset();
  keep->Changed();
  MarkSubtree(NextChangeStamp());  // our children changed, not our own transform or contents
}

void Frame::SetLocalTransform(const Matrix4& m) {
  local_ = m;
  Changed();
}

void Frame::AddTransform(CombineType c, const Matrix4& m) {
  Combine(c, m);
  Changed();
}

void Frame::Combine(CombineType c, const Matrix4& m) {
  switch (c) {
    case CombineType::Replace:
      local_ = m;
      break;
    case CombineType::Before:
      local_ = m * local_;
      break;
    case CombineType::After:
      local_ = local_ * m;
      break;
    default:
      throw Error("AddTransform: unknown combine type");
  }
}

void Frame::AddTranslation(CombineType c, float x, float y, float z) {
  AddTransform(c, Matrix4::Translation(x, y, z));
}

void Frame::AddRotation(CombineType c, float ax, float ay, float az, float radians) {
  Combine(c, Matrix4::Rotation(ax, ay, az, radians));
  // A rotation before keeps the origin and the lengths the frame's axes have in its parent (a
  // spinning coin): readers need not measure it again. Children and lights would move.
  const bool inPlace = c == CombineType::Before && children_.empty() && lights_.empty();
  Changed(inPlace ? ChildLog::Kind::Turned : ChildLog::Kind::Changed);
}

void Frame::AddScale(CombineType c, float sx, float sy, float sz) {
  AddTransform(c, Matrix4::Scale(sx, sy, sz));
}

Matrix4 Frame::GetWorldTransform() const {
  Matrix4 w = local_;
  for (FramePtr p = GetParent(); p; p = p->GetParent()) w = w * p->local_;
  return w;
}

Matrix4 Frame::TransformTo(const Frame* ref) const {
  FramePtr parent = GetParent();
  if (!ref || ref == parent.get()) return local_;
  if (ref == this) return Matrix4{};
  return GetWorldTransform() * ref->GetWorldTransform().Inverse();
}

Vec3 Frame::GetPosition(const Frame* ref) const {
  if (!ref || ref == GetParent().get()) return local_.Translation();  // exact, no round trip
  return TransformTo(ref).TransformPoint({0, 0, 0});
}

// Maps a point or direction given in ref's coordinates into this frame's parent's coordinates.
static Matrix4 RefToParent(const Frame& self, const Frame* ref) {
  FramePtr parent = self.GetParent();
  if (!ref || ref == parent.get()) return Matrix4{};
  if (ref == &self) return self.GetLocalTransform();
  Matrix4 toParent = ref->GetWorldTransform();
  if (parent) toParent = toParent * parent->GetWorldTransform().Inverse();
  return toParent;
}

void Frame::SetPosition(const Frame* ref, float x, float y, float z) {
  if (!ref || ref == GetParent().get()) {
    local_.SetTranslation({x, y, z});
  } else {
    local_.SetTranslation(RefToParent(*this, ref).TransformPoint({x, y, z}));
  }
  Changed();
}

namespace {

// up made orthogonal to the unit vector z and normalised; false when up is (nearly) along z.
bool OrthogonalUp(Vec3 up, const Vec3& z, Vec3& out) {
  const double d = DotInDouble(up, z);
  Vec3 u{float(up.x - d * z.x), float(up.y - d * z.y), float(up.z - d * z.z)};
  const double before = std::sqrt(DotInDouble(up, up));
  if (!(std::sqrt(DotInDouble(u, u)) > 1e-6 * before)) return false;
  if (!NormaliseInDouble(u)) return false;
  out = u;
  return true;
}

}  // namespace

void Frame::SetOrientation(const Frame* ref, float dx, float dy, float dz, float ux, float uy,
                           float uz) {
  const Matrix4 toParent = RefToParent(*this, ref);
  Vec3 z = toParent.TransformDirection({dx, dy, dz});
  Vec3 up = toParent.TransformDirection({ux, uy, uz});
  // The current axes stand in for a zero direction or an up vector along the direction, so that
  // no input (a pitch of any size, say) makes the frame unusable.
  Vec3 oldY{local_.at(1, 0), local_.at(1, 1), local_.at(1, 2)};
  Vec3 oldZ{local_.at(2, 0), local_.at(2, 1), local_.at(2, 2)};
  if (!NormaliseInDouble(z) && !(z = oldZ, NormaliseInDouble(z))) z = {0, 0, 1};
  Vec3 y;
  if (!OrthogonalUp(up, z, y) && !OrthogonalUp(oldY, z, y) && !OrthogonalUp({0, 1, 0}, z, y) &&
      !OrthogonalUp({1, 0, 0}, z, y))
    y = {0, 1, 0};
  const Vec3 x = Cross(y, z);  // left-handed: x = y cross z keeps (x, y, z) = identity for +z, +y
  const Vec3 pos = local_.Translation();
  Matrix4 r;
  const Vec3 rows[3] = {x, y, z};
  for (int i = 0; i < 3; ++i) {
    r.at(i, 0) = rows[i].x;
    r.at(i, 1) = rows[i].y;
    r.at(i, 2) = rows[i].z;
  }
  r.SetTranslation(pos);
  local_ = r;
  Changed();
}

void Frame::GetOrientation(const Frame* ref, Vec3& dir, Vec3& up) const {
  const Matrix4 m = TransformTo(ref);
  dir = m.TransformDirection({0, 0, 1});
  up = m.TransformDirection({0, 1, 0});
  NormaliseInDouble(dir);
  NormaliseInDouble(up);
}

void Frame::LookAt(const Frame* target, const Frame* ref, int /*constraint*/) {
  if (!target) throw Error("LookAt: no target frame given");
  // Everything in the parent's coordinates: the target's origin, our origin, ref's +y.
  FramePtr parent = GetParent();
  Vec3 goal = parent ? target->TransformTo(parent.get()).TransformPoint({0, 0, 0})
                     : target->GetWorldTransform().TransformPoint({0, 0, 0});
  const Vec3 pos = local_.Translation();
  const Vec3 dir{goal.x - pos.x, goal.y - pos.y, goal.z - pos.z};
  if (DotInDouble(dir, dir) == 0) return;
  const Vec3 up = RefToParent(*this, ref).TransformDirection({0, 1, 0});
  SetOrientation(parent.get(), dir.x, dir.y, dir.z, up.x, up.y, up.z);
}

void Frame::AddVisual(VisualPtr v) {
  if (!v) throw Error("AddVisual: no visual given");
  visuals_.push_back(std::move(v));
  Changed();
}

void Frame::DeleteVisual(const VisualPtr& v) {
  auto it = std::find(visuals_.begin(), visuals_.end(), v);
  if (it == visuals_.end()) return;
  visuals_.erase(it);
  Changed();
}

void Frame::AddLight(LightPtr l) {
  if (!l) throw Error("AddLight: no light given");
  lights_.push_back(std::move(l));
  Changed();
}

void Frame::DeleteLight(const LightPtr& l) {
  auto it = std::find(lights_.begin(), lights_.end(), l);
  if (it == lights_.end()) return;
  lights_.erase(it);
  Changed();
}

void Frame::SetMaterialOverrideAlpha(bool enabled, float alpha) {
  alpha_override_ = enabled;
  override_alpha_ = alpha;
  Changed();
}

void Frame::SetSceneBackground(uint32_t rgb) {
  scene_.background = rgb;
  Changed();
}

void Frame::SetSceneFogEnable(bool on) {
  scene_.fogEnabled = on;
  Changed();
}

void Frame::SetSceneFogMethod(int method) {
  scene_.fogMethod = method;
  Changed();
}

void Frame::SetSceneFogMode(FogMode mode) {
  scene_.fogMode = mode;
  Changed();
}

void Frame::SetSceneFogColor(uint32_t rgb) {
  scene_.fogColor = rgb;
  Changed();
}

void Frame::SetSceneFogParams(float start, float end, float density) {
  scene_.fogStart = start;
  scene_.fogEnd = end;
  scene_.fogDensity = density;
  Changed();
}

}  // namespace gm::plat
