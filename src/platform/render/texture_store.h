// GL textures of scene textures, one per texture object and context, with generated mipmaps and
// repeat wrapping; samplers per texture quality. Made and used with the context current.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/scene/scene.h"

namespace gm::plat {

class TextureStore {
 public:
  ~TextureStore();
  // The GL name of a texture (uploaded on first use); one not Drawable gives a 1 x 1 white
  // texture.
  uint32_t Get(const TexturePtr& texture);
  // Whether a texture is drawn with its own pixels: not null and its pixels fill its size.
  static bool Drawable(const TexturePtr& texture) {
    return texture && texture->Width() > 0 && texture->Height() > 0 &&
           texture->Pixels().size() >= static_cast<size_t>(texture->Width()) * texture->Height();
  }
  // A sampler for a device's texture quality (0 nearest ... 5 linear, mipmap linear).
  uint32_t Sampler(int32_t quality);

 private:
  struct Entry {
    std::weak_ptr<Texture> owner;
    uint32_t name = 0;
  };
  void PurgeExpired();
  std::unordered_map<const Texture*, Entry> entries_;
  size_t purgeAt_ = 64;
  uint32_t white_ = 0;
  uint32_t samplers_[6] = {0, 0, 0, 0, 0, 0};
};

}  // namespace gm::plat
