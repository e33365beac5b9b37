// The reader on files of our own: frames and their transforms, materials inline and by
// reference, texture names, the binary and compressed twins, and the limits on bad input.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/core/error.h"
#include "platform/xfile/xfile.h"
#include "xfile_scenes.h"

namespace gm::plat::xfile {
namespace {

using xfile_test::Bytes;

// Feeds .x images to Parse and checks either the returned XFileData or the text of the gm::Error.
// Images are text literals, token streams from BinaryWriter, or either of these packed by
// Compress. ParseBytes serves the inputs that must parse and ErrorOf those that must fail, while
// ExpectOwnScene holds the one expected result that all encodings of the shared scene must give.
// The last test goes through ParseFile instead, as it is about opening a file.
XFileData ParseBytes(const std::vector<uint8_t>& b, const std::string& name = "own.x") {
  return Parse(b.data(), b.size(), name);
}

// The gm::Error message of parsing b; fails the test when it parses.
std::string ErrorOf(const std::vector<uint8_t>& b, const std::string& name = "bad.x") {
  try {
    ParseBytes(b, name);
  } catch (const gm::Error& e) {
    return e.what();
  }
  // FAIL and the ASSERT macros return void and cannot be used in a function with a result, so the
  // failure is recorded and the empty string goes back to the caller.
  ADD_FAILURE() << "parsed without an error";
  return {};
}

void ExpectPos(const Vec3& p, float x, float y, float z) {
  EXPECT_FLOAT_EQ(p.x, x);
  EXPECT_FLOAT_EQ(p.y, y);
  EXPECT_FLOAT_EQ(p.z, z);
}

// A failed ASSERT leaves only this function, so the caller still tries its other encodings. The
// size asserts come before the indexing they protect.
void ExpectOwnScene(const XFileData& d) {
  ASSERT_EQ(d.meshes.size(), 3u);
  const XMesh& quad = d.meshes[0];
  ASSERT_EQ(quad.positions.size(), 5u);
  // Inner scales by 2, then Outer moves by (10, 20, 30).
  ExpectPos(quad.positions[0], 10, 20, 30);
  // Shows the order of the transforms: a file x of 1 gives 1 * 2 + 10 = 12, whereas moving before
  // scaling would give (1 + 10) * 2 = 22.
  ExpectPos(quad.positions[2], 12, 22, 30);
  ExpectPos(quad.positions[4], 20, 30, 40);
  ASSERT_EQ(quad.faces.size(), 2u);
  EXPECT_EQ(quad.faces[0], (std::vector<uint32_t>{0, 1, 2, 3}));
  EXPECT_EQ(quad.faces[1], (std::vector<uint32_t>{0, 2, 4}));
  ASSERT_EQ(quad.texcoords.size(), 5u);
  EXPECT_FLOAT_EQ(quad.texcoords[1].first, 1);
  EXPECT_FLOAT_EQ(quad.texcoords[4].second, 0.5f);
  ASSERT_EQ(quad.materials.size(), 2u);
  // One entry per face, indexing materials: face 0 uses materials[1] with body.bmp, face 1 uses
  // materials[0].
  EXPECT_EQ(quad.faceMaterial, (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(quad.materials[1].textureFilename, "body.bmp");
  const XMaterial& shiny = quad.materials[0];  // the reference to the top-level material
  EXPECT_TRUE(shiny.textureFilename.empty());
  EXPECT_FLOAT_EQ(shiny.faceColor.g, 0.5f);
  EXPECT_FLOAT_EQ(shiny.faceColor.a, 0.75f);
  EXPECT_FLOAT_EQ(shiny.power, 8);
  EXPECT_FLOAT_EQ(shiny.specular.b, 0.3f);
  // Second sits in Outer only; Loose in no frame at all.
  ExpectPos(d.meshes[1].positions[1], 10, 20, 31);
  EXPECT_TRUE(d.meshes[1].materials.empty());
  ExpectPos(d.meshes[2].positions[2], 3, 3, 3);
  // Indices count from the start of their own mesh, and their order is kept as written. Shifting
  // them into one shared vertex list is left to BuildMesh.
  EXPECT_EQ(d.meshes[2].faces[0], (std::vector<uint32_t>{2, 1, 0}));
}

TEST(XFileParse, OwnSceneInEveryForm) {
  std::vector<uint8_t> text = Bytes(xfile_test::kSceneText);
  std::vector<uint8_t> binary = xfile_test::SceneBinary();
  struct Case {
    const char* label;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"text", text},
      {"binary", binary},
      {"tzip one block", xfile_test::Compress(text, 60000)},
      // Small blocks: each inflates against the previous block as its dictionary.
      {"tzip small blocks", xfile_test::Compress(text, 97)},
      {"bzip small blocks", xfile_test::Compress(binary, 64)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ExpectOwnScene(ParseBytes(c.bytes));
  }
}

TEST(XFileParse, SixtyFourBitFloats) {
  xfile_test::BinaryWriter w("xof 0303bin 0064");
  // The vertex count 3 is followed by a float list, token 7, of 9 values: three coordinates for
  // each vertex.
  w.Name("Mesh").Open().Ints({3}).Word(7).Dword(9);
  // The header's 0064 makes each float eight bytes wide. The values are exact in 32 bits too, so
  // narrowing them loses nothing.
  for (double v : {1.5, 0.0, 0.0, 0.0, 2.5, 0.0, 0.0, 0.0, -3.25}) w.Bytes(&v, 8);
  // One face of three corners, 0, 1 and 2.
  w.Ints({1, 3, 0, 1, 2}).Close();
  XFileData d = ParseBytes(w.Data());
  ASSERT_EQ(d.meshes.size(), 1u);
  ExpectPos(d.meshes[0].positions[0], 1.5f, 0, 0);
  ExpectPos(d.meshes[0].positions[2], 0, 0, -3.25f);
}

TEST(XFileParse, NormalsKeptOnlyWhenTheyMapOneToOne) {
  // The face's corners 0, 1, 2 take normals 1, 1, 0, so each vertex has just one normal. The two
  // listed normals are spread into three, one per vertex: the second, the second again, then the
  // first.
  const char* mapped = R"(xof 0303txt 0032
Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;
 MeshNormals { 2; 0;0;1;, 0;0;-1;; 1; 3;1,1,0;; } })";
  // Both faces share all three vertices but use different normals, so a vertex would need two at
  // once. The mesh then keeps none.
  const char* split = R"(xof 0303txt 0032
Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 2; 3;0,1,2;, 3;2,1,0;;
 MeshNormals { 2; 0;0;1;, 0;0;-1;; 2; 3;0,0,0;, 3;1,1,1;; } })";
  XFileData a = ParseBytes(Bytes(mapped));
  ASSERT_EQ(a.meshes[0].normals.size(), 3u);
  ExpectPos(a.meshes[0].normals[0], 0, 0, -1);
  ExpectPos(a.meshes[0].normals[2], 0, 0, 1);
  EXPECT_TRUE(ParseBytes(Bytes(split)).meshes[0].normals.empty());
}

TEST(XFileParse, VertexColoursByIndex) {
  const char* text = R"(xof 0302txt 0064
Mesh { 2; 0;0;0;, 1;0;0;; 0;;
 MeshVertexColors { 1; 1; 0.5;0.25;0;1;;; } })";
  XFileData d = ParseBytes(Bytes(text));
  // The array is as long as the vertex list, not the colour list. The single colour names vertex
  // 1, and vertex 0, which has none, is white.
  ASSERT_EQ(d.meshes[0].vertexColors.size(), 2u);
  EXPECT_EQ(d.meshes[0].vertexColors[0], (ColorRGBA{1, 1, 1, 1}));
  EXPECT_EQ(d.meshes[0].vertexColors[1], (ColorRGBA{0.5f, 0.25f, 0, 1}));
}

TEST(XFileParse, NumbersAsObjectNames) {
  // The names 7, 01 and 2 read like integers, so the reader has to accept a number where a name
  // may stand, both in a definition and in the reference { 7 }.
  const char* text = R"(xof 0303txt 0032
Material 7 { 0;1;0;1;; 2; 0;0;0;; 0;0;0;; }
Frame 01 { Mesh 2 { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;
 MeshMaterialList { 1; 1; 0;; { 7 } } } })";
  XFileData d = ParseBytes(Bytes(text));
  ASSERT_EQ(d.meshes.size(), 1u);
  ASSERT_EQ(d.meshes[0].materials.size(), 1u);
  EXPECT_FLOAT_EQ(d.meshes[0].materials[0].faceColor.g, 1);
}

// Some cases pin the order or place of a check. Material index 2 is reported although "Nowhere" is
// undefined as well. 3e38 is finite in a float, so it meets the position limit and not the
// infinity check. The 1e30 matrix moves a vertex that was itself in range, so positions are
// checked again after the frames are applied.
TEST(XFileParse, BadInputNamesFileAndFault) {
  struct Case {
    const char* body;
    const char* fault;
  } cases[] = {
      {"Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }", "face vertex index 3 is out of range"},
      {"Mesh { 4000000000; 0;0;0;; }", "vertex count 4000000000 is more than"},
      {"Mesh { 1; 0;0;0;; 1; 99999999;0;; }", "face vertex count 99999999 is more than"},
      {"Mesh { 1; 0;0;0;; 0;; MeshMaterialList { 1; 1; 0;; { Nowhere } } }",
       "material \"Nowhere\" is not defined"},
      {"Mesh { 1; 0;0;0;; 0;; MeshMaterialList { 1; 1; 2;; { Nowhere } } }",
       "face material index 2 is out of range"},
      {"Mesh { 2; 0;0;0;, 1;1;1;; 0;; MeshTextureCoords { 1; 0;0;; } }",
       "texture coordinate count 1 differs"},
      {"Mesh { 1; 0;0;0;; 0;; MeshNormals { 1; 0;0;1;; 1; 1;5;; } }",
       "normal index 5 is out of range"},
      {"Mesh { 1; 0;0;0;; 0;; SkinWeights { \"Bone\"; 1; 7; 1.0; "
       "1;0;0;0;0;1;0;0;0;0;1;0;0;0;0;1;; } }",
       "skin weight vertex index 7"},
      {"Mesh { 2; 0;0;0;, 1;1;1;; 0;; FVFData { 256; 2; 0, 0; } }", "FVFData holds 2 values"},
      {"Mesh { 1; 0;0;0;; 0;;", "file ends inside a Mesh"},
      {"Mesh { 1; x;0;0;; 0;; }", "expected a number"},
      {"Mesh { -1; }", "expected vertex count"},
      {"Frame { \"text\" }", "unexpected value in a Frame"},
      {"Mesh { 1; 0;0;0;; 0;; MeshNormals { \"unclosed }", "string without its closing quote"},
      {"}", "expected a template or a data object"},
      // Numbers no ghost or coin is made of, and texture names outside the mesh's folder.
      {"Mesh { 1; 0;0;-inf;; 0;; }", "a number is NaN or infinite"},
      {"Mesh { 1; 0;3e38;0;; 0;; }", "a position lies beyond a million units"},
      {"Material { 1;1;1;1;; 0; 0;0;0;; 0;0;-1e999;; }", "a number is NaN or infinite"},
      {"Mesh { 1; 0;1.#QNAN0;0;; 0;; }", "a number is NaN or infinite"},
      {"Frame { FrameTransformMatrix { 1e30,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; } "
       "Mesh { 1; 1;0;0;; 0;; } }",
       "its frames move a position beyond a million units"},
      {"Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"../../../../../etc/passwd\"; } "
       "}",
       "texture \"../../../../../etc/passw...\" leaves the mesh's folder"},
      {"Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"/dev/zero\"; } }",
       "texture \"/dev/zero\" leaves the mesh's folder"},
      {"Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"a\\\\..\\\\..\\\\b.bmp\"; } }",
       "leaves the mesh's folder"},
      {"template Only { <11111111-2222-3333-4444-555555555555> DWORD x; } Frame { }",
       "the file holds no Mesh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    std::string msg = ErrorOf(Bytes(std::string("xof 0303txt 0032\n") + c.body), "bad.x");
    // With a start of 0, rfind can match only at the front, so the message has to begin with the
    // file name.
    EXPECT_EQ(msg.rfind("bad.x: ", 0), 0u) << msg;
    EXPECT_NE(msg.find(c.fault), std::string::npos) << msg;
    EXPECT_NE(msg.find("(line 2)"), std::string::npos) << msg;
  }
}

TEST(XFileParse, BadHeadersAndCompressedData) {
  std::vector<uint8_t> text = Bytes(xfile_test::kSceneText);
  std::vector<uint8_t> zipped = xfile_test::Compress(text, 200);
  std::vector<uint8_t> noSignature = zipped;
  noSignature[24] = 'X';  // the first block's "CK"
  std::vector<uint8_t> bigTotal = zipped;
  // The total is little-endian in bytes 16 to 19, right after the header, so byte 19 is its
  // highest: 0x7f there adds 0x7f000000.
  bigTotal[19] = 0x7f;  // a declared total of about 2 GiB
  std::vector<uint8_t> shortTotal = zipped;
  shortTotal[17] = 0;  // the total no longer covers the blocks
  // With bytes 16 and 17 set to 10 and 0 the total reads 10, as the scene is too small to use the
  // upper two bytes. The first block alone then exceeds it.
  shortTotal[16] = 10;
  // A header is 16 bytes: magic, version, format and float size, four each. "xof 0303txt 003" is
  // one byte short of that.
  struct Case {
    std::vector<uint8_t> bytes;
    const char* fault;
  } cases[] = {
      {Bytes(""), "too short"},
      {Bytes("xof 0303txt 003"), "too short"},
      {Bytes("xyz 0303txt 0032 Mesh"), "not a .x file"},
      {Bytes("xof 03a3txt 0032"), "bad version"},
      {Bytes("xof 9999txt 0032\nMesh { 1; 0;0;0;; 0;; }"), "unsupported .x version 9999"},
      {Bytes("xof 0203txt 0032\nMesh { 1; 0;0;0;; 0;; }"), "unsupported .x version 0203"},
      {Bytes("xof 0303jpg 0032"), "unknown .x format"},
      {Bytes("xof 0303txt 0016"), "bad float size"},
      {noSignature, "CK signature"},
      {bigTotal, "more than the reader accepts"},
      {shortTotal, "beyond the declared total"},
      {std::vector<uint8_t>(zipped.begin(), zipped.end() - 40), "cut off"},
  };
  for (const Case& c : cases) {
    std::string msg = ErrorOf(c.bytes);
    EXPECT_NE(msg.find(c.fault), std::string::npos) << msg;
  }
}

TEST(XFileParse, BinaryListsBoundedByTheFile) {
  xfile_test::BinaryWriter w;
  // The list claims 0x40000000 values and supplies three. At four or eight bytes a value its byte
  // count wraps to 0 in 32 bits, so a check made in that width would let it through.
  w.Name("Mesh").Open().Ints({1}).Word(7).Dword(0x40000000).Dword(0).Dword(0).Dword(0);
  std::string m = ErrorOf(w.Data());
  EXPECT_NE(m.find("number list longer than the file"), std::string::npos) << m;
  xfile_test::BinaryWriter n;
  // A name, token 1, that claims 0xffffffff characters with four present.
  n.Word(1).Dword(0xffffffff).Bytes("Mesh", 4);
  EXPECT_NE(ErrorOf(n.Data()).find("past the end"), std::string::npos);
  xfile_test::BinaryWriter u;
  u.Word(0x99);
  // 153 is 0x99, and offset 16 is the first byte after the header.
  EXPECT_NE(ErrorOf(u.Data()).find("unknown binary token 153 (byte offset 16)"), std::string::npos);
}

TEST(XFileParse, BinaryNaNAndInfinityAreRefused) {
  // Binary floats arrive as raw bits without passing through the text number reader, so this path
  // needs its own test. Its errors give a byte offset where text gives a line.
  for (float bad :
       {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    xfile_test::BinaryWriter w;
    w.Name("Mesh").Open().Ints({1}).Floats({0, bad, 0}).Ints({0}).Close();
    std::string m = ErrorOf(w.Data());
    EXPECT_NE(m.find("a number is NaN or infinite (byte offset "), std::string::npos) << m;
  }
}

// A file may hold kMaxFileVertices over all its meshes and no more; the count that passes it is
// refused before its vertices are read.
TEST(XFileParse, GeometryBudgetOfAFile) {
  // Each mesh takes five lines, with the vertex count on its second. The tests below rely on this
  // layout for the line number they expect.
  auto meshOf = [](uint32_t vertices) {
    std::string body = "Mesh {\n" + std::to_string(vertices) + ";\n";
    for (uint32_t i = 0; i < vertices; ++i) body += "0;0;0;,";
    return body + ";\n0;;\n}\n";
  };
  const std::string header = "xof 0303txt 0032\n";
  // Exactly the limit must still parse.
  EXPECT_EQ(ParseBytes(Bytes(header + meshOf(kMaxFileVertices))).meshes[0].positions.size(),
            kMaxFileVertices);
  std::string m = ErrorOf(Bytes(header + meshOf(kMaxFileVertices - 10) + meshOf(11)), "big.x");
  EXPECT_NE(m.find("big.x: more than 65536 vertices, the most a file may hold (line 8)"),
            std::string::npos)
      << m;
  std::string faces =
      header + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; " + std::to_string(kMaxFileFaces + 1) + ";";
  // The bound is inclusive, so all 131073 declared faces are really there and a short list cannot
  // be the cause of the refusal.
  for (uint32_t i = 0; i <= kMaxFileFaces; ++i) faces += "3;0,1,2;,";
  m = ErrorOf(Bytes(faces + "; }"));
  EXPECT_NE(m.find("more than 131072 faces"), std::string::npos) << m;
}

TEST(XFileParse, DeepNestingFailsWithoutExhaustingTheStack) {
  std::string deep = "xof 0303txt 0032\n";
  // Frames nest inside one another, so the reader must stop at a depth of its own choosing, long
  // before 100000 levels could use up the call stack.
  for (int i = 0; i < 100000; ++i) deep += "Frame {";
  EXPECT_NE(ErrorOf(Bytes(deep)).find("nested too deeply"), std::string::npos);
  // Unknown objects are skipped by counting braces, at any depth.
  std::string skipped = "xof 0303txt 0032\nAnimationSet {";
  for (int i = 0; i < 100000; ++i) skipped += "Animation {";
  // One more turn than the loop above, for the brace of AnimationSet: 100001 opened and 100001
  // closed. With the braces balanced, the missing Mesh is the only fault left to report.
  for (int i = 0; i <= 100000; ++i) skipped += "}";
  EXPECT_NE(ErrorOf(Bytes(skipped)).find("holds no Mesh"), std::string::npos);
}

TEST(XFileParse, MissingFileNamesIt) {
  // ErrorOf takes bytes, not a path, so the exception is caught here. The path given to ParseFile
  // serves as the name at the front of the message.
  try {
    ParseFile("/nonexistent/ghost.x");
    FAIL();
  } catch (const gm::Error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/ghost.x: cannot open"), std::string::npos);
  }
}

}  // namespace
}  // namespace gm::plat::xfile
