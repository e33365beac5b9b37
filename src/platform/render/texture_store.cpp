/*
 * Uploads a scene texture on first request and returns the same GL name while the scene object
 * lives, which entries watch through weak pointers without keeping it alive. Dead entries go when
 * their address is looked up again, or in a sweep before an insertion once the map has reached its
 * threshold. Samplers are made on demand, one per clamped quality, and last until the destructor.
 */
#include "platform/render/texture_store.h"

#include <algorithm>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_texture.h"

namespace gm::plat {

namespace {

GLuint Upload(const uint32_t* argb, int w, int h) {
  // Rows go up top row first, so t = 0 (v = 0 in the scene) is the bitmap's top edge.
  GLuint tex = UploadArgbTexture(argb, w, h);
  // This and the wrap settings act on the bound texture, so they rely on the upload leaving tex
  // bound.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return tex;
}

}  // namespace

TextureStore::~TextureStore() {
  for (auto& [key, e] : entries_) glDeleteTextures(1, &e.name);
  if (white_) glDeleteTextures(1, &white_);
  for (GLuint s : samplers_)
    if (s) glDeleteSamplers(1, &s);
}

void TextureStore::PurgeExpired() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.name);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  // Twice the survivors spreads the cost of sweeps over insertions: 100 left put the next sweep at
  // 200 entries, 10 left at 64.
  purgeAt_ = std::max<size_t>(64, entries_.size() * 2);
}

uint32_t TextureStore::Get(const TexturePtr& texture) {
  if (!Drawable(texture)) {
    if (!white_) {
      uint32_t white = 0xFFFFFFFFu;
      white_ = Upload(&white, 1, 1);
    }
    return white_;
  }
  auto it = entries_.find(texture.get());
  if (it != entries_.end()) {
    if (!it->second.owner.expired()) return it->second.name;
    glDeleteTextures(1, &it->second.name);  // a new texture at a freed one's address
    entries_.erase(it);
  }
  if (entries_.size() >= purgeAt_) PurgeExpired();
  GLuint name = Upload(texture->Pixels().data(), texture->Width(), texture->Height());
  entries_[texture.get()] = Entry{texture, name};
  return name;
}

uint32_t TextureStore::Sampler(int32_t quality) {
  // Keeps q inside the six-entry tables: 9 becomes 5 and -1 becomes 0.
  int q = std::clamp<int32_t>(quality, 0, 5);
  if (samplers_[q]) return samplers_[q];
  static const GLint kMin[6] = {GL_NEAREST,
                                GL_LINEAR,
                                GL_NEAREST_MIPMAP_NEAREST,
                                GL_NEAREST_MIPMAP_LINEAR,
                                GL_LINEAR_MIPMAP_NEAREST,
                                GL_LINEAR_MIPMAP_LINEAR};
  // Magnification never reads mipmaps, so GL accepts just these two filters here.
  static const GLint kMag[6] = {GL_NEAREST, GL_LINEAR, GL_NEAREST,
                                GL_NEAREST, GL_LINEAR, GL_LINEAR};
  GLuint s = 0;
  glGenSamplers(1, &s);
  glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, kMin[q]);
  glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, kMag[q]);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_REPEAT);
  samplers_[q] = s;
  return s;
}

}  // namespace gm::plat
