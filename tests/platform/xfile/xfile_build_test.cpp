// BuildMesh: the scene mesh gets the file's vertices and faces in order, each face its
// material's colour and texture, the texture loaded once per name from the mesh file's folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/error.h"
#include "platform/xfile/xfile.h"
#include "xfile_scenes.h"

namespace gm::plat::xfile {
namespace {

struct RecordingLoader {
  std::vector<std::pair<std::string, std::string>> calls;  // resolved path, name
  TextureLoader Fn() {
    return [this](const std::string& path, const std::string& name) {
      calls.emplace_back(path, name);
      return Texture::FromPixels(name, 1, 1, {0xffffffffu});
    };
  }
};

TEST(XFileBuild, FacesInFileOrderWithColoursAndTextures) {
  std::vector<uint8_t> text = xfile_test::Bytes(xfile_test::kSceneText);
  XFileData data = Parse(text.data(), text.size(), "scene.x");
  Mesh mesh;
  RecordingLoader loader;
  BuildMesh(mesh, data, "/game", loader.Fn());

  ASSERT_EQ(mesh.GetVertexCount(), 5 + 3 + 3);
  ASSERT_EQ(mesh.GetFaceCount(), 4);
  // The second mesh's vertices follow the first's; its face indexes them there.
  EXPECT_EQ(mesh.GetFace(0)->Indices(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(mesh.GetFace(2)->Indices(), (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(mesh.GetFace(3)->Indices(), (std::vector<int>{10, 9, 8}));
  EXPECT_FLOAT_EQ(mesh.GetVertex(4).position.x, 20);
  EXPECT_FLOAT_EQ(mesh.GetVertex(2).u, 1);
  EXPECT_FLOAT_EQ(mesh.GetVertex(4).v, 0.5f);

  ASSERT_NE(mesh.GetFace(0)->GetTexture(), nullptr);
  EXPECT_EQ(mesh.GetFace(0)->GetTexture()->GetName(), "body.bmp");
  EXPECT_EQ(mesh.GetFace(0)->GetColor(), (ColorRGBA{1, 1, 1, 1}));
  EXPECT_EQ(mesh.GetFace(1)->GetTexture(), nullptr);  // "Shiny" names no texture
  EXPECT_EQ(mesh.GetFace(1)->GetColor(), (ColorRGBA{1, 0.5f, 0.25f, 0.75f}));
  EXPECT_EQ(mesh.GetFace(2)->GetTexture(), nullptr);  // no material list at all
  EXPECT_EQ(mesh.GetFace(2)->GetColor(), (ColorRGBA{1, 1, 1, 1}));

  ASSERT_EQ(loader.calls.size(), 1u);
  EXPECT_EQ(loader.calls[0].first, "/game/body.bmp");
  EXPECT_EQ(loader.calls[0].second, "body.bmp");
  ASSERT_NE(mesh.GetMaterial(), nullptr);  // from "Shiny", the first material with a power
  EXPECT_FLOAT_EQ(mesh.GetMaterial()->GetPower(), 8);
  EXPECT_FLOAT_EQ(mesh.GetMaterial()->GetSpecular().g, 0.2f);
}

TEST(XFileBuild, TexturePathsFromWindowsNames) {
  const char* text = R"(xof 0303txt 0032
Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 3; 3;0,1,2;, 3;0,2,1;, 3;1,2,0;;
 MeshMaterialList { 3; 3; 0, 1, 2;;
  Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { ".\\tex\\old\\..\\wall.bmp"; } }
  Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "C:\\art\\body.bmp"; } }
  Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { ".\\tex\\old\\..\\wall.bmp"; } } } })";
  XFileData data = Parse(reinterpret_cast<const uint8_t*>(text), strlen(text), "w.x");
  Mesh mesh;
  RecordingLoader loader;
  BuildMesh(mesh, data, "maps", loader.Fn());
  ASSERT_EQ(loader.calls.size(), 2u);  // the same name is loaded once
  EXPECT_EQ(loader.calls[0].first, "maps/tex/wall.bmp");
  EXPECT_EQ(loader.calls[1].first, "maps/body.bmp");
  EXPECT_EQ(mesh.GetFace(1)->GetTexture()->GetName(), "C:\\\\art\\\\body.bmp");
  EXPECT_EQ(mesh.GetFace(0)->GetTexture(), mesh.GetFace(2)->GetTexture());
  EXPECT_EQ(mesh.GetMaterial(), nullptr);  // no material has a power
}

// Names are resolved inside the mesh's folder; one that is absolute or climbs out of it is
// refused before the loader is asked for anything, and quoted short.
TEST(XFileBuild, TexturesOutsideTheMeshFolderAreRefusedBeforeLoading) {
  struct Case {
    const char* name;
    const char* path;  // nullptr: refused
  } cases[] = {
      {"body.bmp", "app/body.bmp"},
      {"sub/./x/../eyes.bmp", "app/sub/eyes.bmp"},
      {"D:\\exports\\..\\..\\eyes.bmp", "app/eyes.bmp"},  // only its last part counts
      {"../../../../../etc/passwd", nullptr},
      {"sub\\..\\..\\x.bmp", nullptr},
      {"/dev/zero", nullptr},
      {"\\\\server\\share\\x.bmp", nullptr},
      {"sub/..", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<std::string> path = TexturePathInside("app", c.name);
    EXPECT_EQ(path.has_value(), c.path != nullptr);
    if (path && c.path) {
      EXPECT_EQ(*path, c.path);
    }
  }
  XFileData data;
  data.meshes.resize(1);
  data.meshes[0].positions.resize(3);
  data.meshes[0].faces = {{0, 1, 2}};
  data.meshes[0].faceMaterial = {0};
  data.meshes[0].materials.resize(1);
  data.meshes[0].materials[0].textureFilename = "/" + std::string(100000, 'a');
  Mesh mesh;
  RecordingLoader loader;
  try {
    BuildMesh(mesh, data, "app", loader.Fn());
    ADD_FAILURE() << "built";
  } catch (const gm::Error& e) {
    EXPECT_LT(std::string(e.what()).size(), 120u) << e.what();
    EXPECT_NE(std::string(e.what()).find("outside the mesh's folder"), std::string::npos);
  }
  EXPECT_TRUE(loader.calls.empty());
}

TEST(XFileBuild, FailingTextureLoadReachesTheCaller) {
  std::vector<uint8_t> text = xfile_test::Bytes(xfile_test::kSceneText);
  XFileData data = Parse(text.data(), text.size(), "scene.x");
  Mesh mesh;
  auto failing = [](const std::string& path, const std::string&) -> TexturePtr {
    throw gm::Error(path + ": cannot open the texture");
  };
  EXPECT_THROW(BuildMesh(mesh, data, "/nowhere", failing), gm::Error);
}

TEST(XFileBuild, HandMadeDataWithBadIndicesLeavesTheMeshAlone) {
  XFileData data;
  data.meshes.resize(1);
  data.meshes[0].positions.resize(3);
  data.meshes[0].faces = {{0, 1, 2}, {0, 1, 3}};
  Mesh mesh;
  EXPECT_THROW(BuildMesh(mesh, data, "", {}), gm::Error);
  data.meshes[0].faces.pop_back();
  data.meshes[0].faceMaterial = {0};
  EXPECT_THROW(BuildMesh(mesh, data, "", {}), gm::Error);
  EXPECT_EQ(mesh.GetVertexCount(), 0);
}

}  // namespace
}  // namespace gm::plat::xfile
