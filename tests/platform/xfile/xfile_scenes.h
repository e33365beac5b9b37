// A small scene of our own in text and binary form: a frame with a translation holding a frame
// with a scale and a two-face mesh (one face textured "body.bmp"), a second mesh in the outer
// frame, a loose mesh outside any frame, a top-level material referenced by name.
#pragma once

#include <string>
#include <vector>

#include "xfile_writer.h"

namespace xfile_test {

inline const char* kSceneText = R"(xof 0303txt 0032
// our own little scene
template Dummy {
 <11111111-2222-3333-4444-555555555555>
 DWORD x;
}
Material Shiny {
 1.0;0.5;0.25;0.75;;
 8.0;
 0.1;0.2;0.3;;
 0.0;0.0;0.0;;
}
Frame Outer {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,20,30,1;; }
 Frame Inner {
  FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0,0,1;; }
  Mesh Quad {
   5;
   0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 5;5;5;;
   2;
   4;0,1,2,3;,
   3;0,2,4;;
   MeshTextureCoords { 5; 0;0;, 1;0;, 1;1;, 0;1;, 0.5;0.5;; }
   MeshMaterialList {
    2; 2; 1, 0;;
    { Shiny }
    Material Body { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "body.bmp"; } }
   }
   # an animation key nobody reads
   AnimationKey { 0; 1; 0; 1; 0;;; }
  }
 }
 Mesh Second { 3; 0;0;0;, 0;0;1;, 1;0;0;; 1; 3;0,1,2;; }
}
Mesh Loose { 3; 1;1;1;, 2;2;2;, 3;3;3;; 1; 3;2,1,0;; }
)";

inline std::vector<uint8_t> SceneBinary() {
  BinaryWriter w;
  // template Dummy { <guid> DWORD x; }
  w.Word(0x1f).Name("Dummy").Open().Word(5).Bytes("0123456789abcdef", 16);
  w.Word(0x29).Name("x").Word(0x14).Close();
  w.Name("Material").Name("Shiny").Open();
  w.Floats({1.0f, 0.5f, 0.25f, 0.75f, 8.0f, 0.1f, 0.2f, 0.3f, 0, 0, 0}).Close();
  w.Name("Frame").Name("Outer").Open();
  w.Name("FrameTransformMatrix").Open();
  w.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1}).Close();
  w.Name("Frame").Name("Inner").Open();
  w.Name("FrameTransformMatrix").Open();
  w.Floats({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}).Close();
  w.Name("Mesh").Name("Quad").Open();
  w.Ints({5}).Floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 5, 5, 5});
  w.Ints({2, 4, 0, 1, 2, 3, 3, 0, 2, 4});
  w.Name("MeshTextureCoords").Open().Ints({5}).Floats({0, 0, 1, 0, 1, 1, 0, 1, 0.5f, 0.5f});
  w.Close();
  w.Name("MeshMaterialList").Open().Ints({2, 2, 1, 0});
  w.Open().Name("Shiny").Close();
  w.Name("Material").Name("Body").Open().Floats({1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0});
  w.Name("TextureFilename").Open().String("body.bmp").Close();
  w.Close().Close();
  w.Name("AnimationKey").Open().Ints({0, 1, 0, 1}).Floats({0}).Close();
  w.Close().Close();  // Quad, Inner
  w.Name("Mesh").Name("Second").Open().Ints({3}).Floats({0, 0, 0, 0, 0, 1, 1, 0, 0});
  w.Ints({1, 3, 0, 1, 2}).Close();
  w.Close();  // Outer
  w.Name("Mesh").Name("Loose").Open().Ints({3}).Floats({1, 1, 1, 2, 2, 2, 3, 3, 3});
  w.Ints({1, 3, 2, 1, 0}).Close();
  return w.Data();
}

}  // namespace xfile_test
