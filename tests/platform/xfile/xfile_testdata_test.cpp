// The reader on .x files made by other programs: every valid one parses, every malformed one
// fails with a message naming the file and the fault, and the text, binary and compressed
// forms of the same cube give the same data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/error.h"
#include "platform/xfile/xfile.h"
#include "support/test_data.h"

namespace gm::plat::xfile {
namespace {

// Takes a name relative to the test data's x/ folder. EveryMalformedFileFailsCleanly also uses the
// returned string as the expected start of the error message.
std::string TestFile(const std::string& name) {
  return gm::test::TestDataFile("x/" + name);
}

class XFileTestData : public ::testing::Test {
 protected:
  void SetUp() override { GM_REQUIRE_TESTDATA(); }
};

TEST_F(XFileTestData, CubeTwinsGiveTheSameData) {
  XFileData text = ParseFile(TestFile("test_cube_text.x"));
  // ASSERT rather than EXPECT, because the next line indexes meshes[0] and must not run on an
  // empty list.
  ASSERT_EQ(text.meshes.size(), 1u);
  const XMesh& m = text.meshes[0];
  // Four vertices for each of the six sides, and two triangles a side: 24 and 12.
  ASSERT_EQ(m.positions.size(), 24u);
  ASSERT_EQ(m.faces.size(), 12u);
  // The Root frame swaps y and z: the file's (-1, -1, 1) lands on (-1, 1, -1).
  EXPECT_FLOAT_EQ(m.positions[0].x, -1);
  EXPECT_FLOAT_EQ(m.positions[0].y, 1);
  EXPECT_FLOAT_EQ(m.positions[0].z, -1);
  EXPECT_FLOAT_EQ(m.positions[4].x, 0.999999f);
  EXPECT_FLOAT_EQ(m.positions[4].y, -1.000001f);
  EXPECT_FLOAT_EQ(m.positions[4].z, 1);
  EXPECT_EQ(m.faces[0], (std::vector<uint32_t>{0, 2, 1}));
  EXPECT_EQ(m.faces[11], (std::vector<uint32_t>{20, 21, 23}));
  EXPECT_EQ(m.texcoords.size(), 24u);
  EXPECT_EQ(m.normals.size(), 24u);
  ASSERT_EQ(m.materials.size(), 1u);  // by reference to the top-level "Material"
  EXPECT_FLOAT_EQ(m.materials[0].faceColor.r, 0.639216f);
  EXPECT_FLOAT_EQ(m.materials[0].power, 96.07843f);
  // One entry per triangle, each pointing at material 0.
  EXPECT_EQ(m.faceMaterial, std::vector<uint32_t>(12, 0));

  for (const char* twin : {"test_cube_binary.x", "test_cube_compressed.x"}) {
    SCOPED_TRACE(twin);
    XFileData other = ParseFile(TestFile(twin));
    ASSERT_EQ(other.meshes.size(), 1u);
    const XMesh& o = other.meshes[0];
    // The loop indexes both lists by the text mesh's size, so a shorter twin has to stop the test
    // here.
    ASSERT_EQ(o.positions.size(), m.positions.size());
    for (size_t i = 0; i < m.positions.size(); ++i) {
      // Decimal text and stored binary floats may differ in the last bits, hence a tolerance; the
      // face indices below are integers and must match exactly.
      EXPECT_NEAR(o.positions[i].x, m.positions[i].x, 1e-6);
      EXPECT_NEAR(o.positions[i].y, m.positions[i].y, 1e-6);
      EXPECT_NEAR(o.positions[i].z, m.positions[i].z, 1e-6);
    }
    EXPECT_EQ(o.faces, m.faces);
    EXPECT_EQ(o.texcoords, m.texcoords);
    EXPECT_EQ(o.faceMaterial, m.faceMaterial);
    ASSERT_EQ(o.materials.size(), 1u);
    // Near 96 neighbouring floats lie about 7.6e-6 apart, so the 1e-6 used for positions would
    // demand equality here; 1e-4 allows some 13 steps.
    EXPECT_NEAR(o.materials[0].power, m.materials[0].power, 1e-4);
  }
}

TEST_F(XFileTestData, EveryValidFileParses) {
  struct Case {
    const char* file;
    // 0 means the count is not pinned: the file must then only give at least one mesh.
    size_t meshes;
  } cases[] = {
      {"test.x", 1},
      {"kwxport_test_cubewithvcolors.x", 1},
      {"fromtruespace_bin32.x", 0},
      {"BCN_Epileptic.X", 0},
      {"Testwuson.X", 0},
      {"anim_test.x", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Declared outside the macro, which runs its statement in a block of its own, so that the
    // checks below can still see the result.
    XFileData d;
    ASSERT_NO_THROW(d = ParseFile(TestFile(c.file)));
    if (c.meshes) {
      EXPECT_EQ(d.meshes.size(), c.meshes);
    } else {
      EXPECT_FALSE(d.meshes.empty());
    }
    for (const XMesh& m : d.meshes) {
      EXPECT_FALSE(m.faces.empty());
      // A mesh without materials passes only if its faceMaterial is empty, since no index is below
      // 0.
      for (uint32_t i : m.faceMaterial) EXPECT_LT(i, m.materials.size());
    }
  }
}

TEST_F(XFileTestData, TextureNamesAsWritten) {
  XFileData d = ParseFile(TestFile("test.x"));
  ASSERT_EQ(d.meshes[0].materials.size(), 1u);
  // The literal stands for two backslashes in a row: the reader must not fold them into one.
  EXPECT_EQ(d.meshes[0].materials[0].textureFilename, ".\\\\test.png");
  XFileData v = ParseFile(TestFile("kwxport_test_cubewithvcolors.x"));
  const XMesh& m = v.meshes[0];
  EXPECT_EQ(m.vertexColors.size(), m.positions.size());
  ASSERT_FALSE(m.materials.empty());
  EXPECT_NE(m.materials[0].textureFilename.find("bottom.tga"), std::string::npos);
}

TEST_F(XFileTestData, EveryMalformedFileFailsCleanly) {
  struct Case {
    const char* file;
    // A part of the expected message, searched for after the path prefix.
    const char* fault;
  } cases[] = {
      {"malformed_vertex_count.x", "vertex count 178956970 is more than"},
      {"malformed_fvf_texcoord_oob.x", "FVFData holds 2 values"},
      {"malformed_skinweights_oob.x", "skin weight vertex index 1000000 is out of range"},
      {"OV_GetNextToken", "compressed block"},
      {"test_cube_compressed_truncated.x", "cut off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = TestFile(c.file);
    try {
      ParseFile(path);
      // Reached only if nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "parsed";
    } catch (const gm::Error& e) {
      std::string msg = e.what();
      // rfind with position 0 can match only at the very start, so this is a prefix test.
      EXPECT_EQ(msg.rfind(path + ": ", 0), 0u) << msg;
      EXPECT_NE(msg.find(c.fault), std::string::npos) << msg;
    }
  }
}

}  // namespace
}  // namespace gm::plat::xfile
