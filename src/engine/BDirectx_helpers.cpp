// Mesh and surface helpers: a frame's bounding box, a flat textured sheet, and off-screen
// surfaces from a bitmap file or from any picture scaled through cDIBSection.
#include <exception>
#include <memory>

#include "bitmap/cDIBSection.h"
#include "engine/BDirectx.h"
#include "engine/engine_util.h"
#include "platform/image/image.h"

namespace gm {

using engine_util::Need;

namespace {

// The off-screen description: video memory for any non-zero usage, system memory for 0.
plat::SurfaceDesc OffscreenDesc(int32_t width, int32_t height, int32_t Memoryusage) {
  plat::SurfaceDesc d;
  d.flags = plat::dd::SD_CAPS | plat::dd::SD_HEIGHT | plat::dd::SD_WIDTH;
  d.caps = plat::dd::CAPS_OFFSCREENPLAIN |
           (Memoryusage != 0 ? plat::dd::CAPS_VIDEOMEMORY : plat::dd::CAPS_SYSTEMMEMORY);
  d.width = width;
  d.height = height;
  return d;
}

// Copies the meshes shown by frame and every frame below it into builder, in frame's own
// coordinates (a child's vertices pass through the transforms between it and frame).
void CopyFrameInto(const plat::Frame& frame, const plat::Matrix4& toTop, plat::Mesh& builder) {
  for (const plat::VisualPtr& visual : frame.Visuals()) {
    auto* mesh = dynamic_cast<const plat::Mesh*>(visual.get());
    if (mesh == nullptr) continue;
    for (int i = 0; i < mesh->GetVertexCount(); ++i) {
      plat::MeshVertex v = mesh->GetVertex(i);
      v.position = toTop.TransformPoint(v.position);
      builder.AddVertex(v);
    }
  }
  for (const plat::FramePtr& child : frame.Children())
    CopyFrameInto(*child, child->GetLocalTransform() * toTop, builder);
}

}  // namespace

void BDirectx::GetBoundingBox(const plat::FramePtr& frame, float& xmin, float& ymin, float& zmin,
                              float& xMax, float& yMax, float& zmax) {
  plat::MeshPtr builder = Need(mD3DRM, "the retained-mode root").CreateMesh();
  CopyFrameInto(Need(frame, "the frame"), plat::Matrix4::Identity(), *builder);
  plat::Vec3 lo, hi;
  builder->GetBox(lo, hi);
  xmin = lo.x;
  ymin = lo.y;
  zmin = lo.z;
  xMax = hi.x;
  yMax = hi.y;
  zmax = hi.z;
}

plat::MeshPtr BDirectx::CreateSheetMesh(int16_t nSides, float Height, float Width, float TU,
                                        float TV) {
  plat::Direct3DRM& rm = Need(mD3DRM, "the retained-mode root");
  float hw = Width / 2, hh = Height / 2;
  plat::MeshPtr builder = rm.CreateMesh();
  plat::FacePtr front = rm.CreateFace();
  front->AddVertex(hw, hh, 0);
  front->AddVertex(hw, -hh, 0);
  front->AddVertex(-hw, -hh, 0);
  front->AddVertex(-hw, hh, 0);
  builder->AddFace(front);
  // The texture's origin at the (-hw, hh) corner, repeated TU times across and TV times down.
  builder->SetTextureCoordinates(3, 0, 0);
  builder->SetTextureCoordinates(2, 0, TV);
  builder->SetTextureCoordinates(1, TU, TV);
  builder->SetTextureCoordinates(0, TU, 0);
  if (nSides >= 2) {
    // The same corners wound the other way, so the back shows the texture unmirrored.
    plat::FacePtr back = rm.CreateFace();
    back->AddVertex(-hw, hh, 0);
    back->AddVertex(-hw, -hh, 0);
    back->AddVertex(hw, -hh, 0);
    back->AddVertex(hw, hh, 0);
    builder->AddFace(back);
    builder->SetTextureCoordinates(7, 0, 0);
    builder->SetTextureCoordinates(6, 0, TV);
    builder->SetTextureCoordinates(5, TU, TV);
    builder->SetTextureCoordinates(4, TU, 0);
  }
  return builder;
}

plat::SurfacePtr BDirectx::CreateDDSFromBMP4(const std::string& Sfile, int32_t SWidth,
                                             int32_t Sheight, int32_t Memoryusage) {
  try {
    NoteAttempt("Creating DirectdrawSurface From Bitmap " + Sfile);
    plat::SurfaceDesc desc = OffscreenDesc(SWidth, Sheight, Memoryusage);
    plat::DirectDraw& dd = Need(mDDraw, "the DirectDraw object");
    if (!Sfile.empty()) return dd.CreateSurfaceFromFile(Sfile, desc);
    return dd.CreateSurface(desc);  // a blank surface
  } catch (const std::exception& e) {
    RaiseError4(e.what());
    return nullptr;
  }
}

plat::SurfacePtr BDirectx::CreateDDSFromCDIBFILE4(const std::string& file, int32_t& SWID,
                                                  int32_t& SHei, int32_t Memoryusage) {
  try {
    NoteAttempt("Creating DirectdrawSurface From FILE " + file);
    auto dib = std::make_unique<cDIBSection>();
    {
      plat::Image picture = plat::LoadImageFile(file);
      dib->CreateFromPicture(picture);
    }
    plat::SurfacePtr surface = CreateDDSFromDIB(*dib, SWID, SHei, Memoryusage);
    dib.reset();
    return surface;
  } catch (const std::exception& e) {
    RaiseError4(e.what());
    return nullptr;
  }
}

plat::SurfacePtr BDirectx::CreateDDSFromDIB(const cDIBSection& dib, int32_t& width, int32_t& height,
                                            int32_t Memoryusage) {
  // Sizes of 0 take the picture's own, and the caller learns them.
  if (width == 0) width = dib.Width();
  if (height == 0) height = dib.Height();
  plat::SurfacePtr surface = Need(mDDraw, "the DirectDraw object")
                                 .CreateSurface(OffscreenDesc(width, height, Memoryusage));
  surface->Restore();
  plat::HDC dc = surface->GetDC();
  try {
    std::unique_ptr<cDIBSection> scaled = dib.Resample(height, width);
    if (!scaled) throw Error("the scaled bitmap could not be made");
    scaled->PaintPicture(dc, 0, 0, -1, -1, 0, 0, plat::gdi::SRCCOPY);
  } catch (const std::exception&) {
    surface->ReleaseDC(dc);  // give the context back before the failure goes on
    throw;
  }
  surface->ReleaseDC(dc);
  return surface;
}

}  // namespace gm
