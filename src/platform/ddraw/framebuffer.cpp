/*
 * Builds an off-screen render target from a colour texture, a depth renderbuffer and a framebuffer
 * object that ties them together, and copies pixels in and out of it. The constructor either ends
 * with a complete, cleared target or frees what it made and throws. OpenGL counts rows from the
 * bottom while callers count from the top, so Read and Write both reverse the row order. Read goes
 * through the framebuffer object, whereas Write updates the texture directly.
 */
#include "platform/ddraw/framebuffer.h"

#include <algorithm>
#include <string>

#include "platform/core/error.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_texture.h"

namespace gm::plat {

Framebuffer::Framebuffer(int width, int height) : width_(width), height_(height) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  // Checked before any GL object exists, so this throw has nothing to free.
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize)
    throw Error("CreateSurface: a 3D surface of " + std::to_string(width) + " x " +
                std::to_string(height) + " pixels is not possible");
  GLint oldFbo = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &oldFbo);
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  // The null pointer reserves storage without contents; the clear below gives the pixels their
  // first values.
  TexImageArgb(width, height, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // Clearing an incomplete framebuffer is an error, hence the test. The scissor test is turned off
  // because it would limit the clear to a part of the surface. The result is opaque black with
  // depth 1, the far end.
  if (status == GL_FRAMEBUFFER_COMPLETE) {
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Done before the check below, so the caller's draw target is bound again on the failing path
  // too.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFbo));
  // A destructor does not run for an object whose constructor throws, so the three names are
  // deleted here.
  if (status != GL_FRAMEBUFFER_COMPLETE || glGetError() == GL_OUT_OF_MEMORY) {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteTextures(1, &color_);
    throw Error("CreateSurface: the OpenGL framebuffer for a " + std::to_string(width) + " x " +
                std::to_string(height) + " surface is incomplete");
  }
}

Framebuffer::~Framebuffer() {
  // Deleting names needs a current context; the owner makes its window's current first and
  // skips this when the window is already gone (the context took the objects with it).
  glDeleteFramebuffers(1, &fbo_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteTextures(1, &color_);
}

std::vector<uint32_t> Framebuffer::Read() const {
  std::vector<uint32_t> bottomUp(static_cast<size_t>(width_) * height_);
  GLint old = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &old);
  // Only the read binding changes, so drawing in progress keeps its target.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  ReadPixelsArgb(0, 0, width_, height_, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(old));
  std::vector<uint32_t> topDown(bottomUp.size());
  // With a height of 3, row 0 is taken from row 2, row 1 from itself and row 2 from row 0.
  for (int y = 0; y < height_; ++y)
    std::copy_n(bottomUp.begin() + static_cast<ptrdiff_t>(height_ - 1 - y) * width_, width_,
                topDown.begin() + static_cast<ptrdiff_t>(y) * width_);
  return topDown;
}

void Framebuffer::Write(const std::vector<uint32_t>& argbTopDown) {
  // A buffer of another size is ignored and the surface keeps its pixels; the row copies below
  // rely on the exact size.
  if (argbTopDown.size() != static_cast<size_t>(width_) * height_) return;
  std::vector<uint32_t> bottomUp(argbTopDown.size());
  for (int y = 0; y < height_; ++y)
    std::copy_n(argbTopDown.begin() + static_cast<ptrdiff_t>(height_ - 1 - y) * width_, width_,
                bottomUp.begin() + static_cast<ptrdiff_t>(y) * width_);
  // The texture stays bound to the active unit afterwards. An unpack alignment of 4 fits because
  // rows of four-byte pixels need no padding.
  glBindTexture(GL_TEXTURE_2D, color_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  TexSubImageArgb(width_, height_, bottomUp.data());
}

}  // namespace gm::plat
