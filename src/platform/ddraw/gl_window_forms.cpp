// The default handle resolver: a picture box's handle names its forms window, which owns the
// SDL window and the OpenGL context.
#include <exception>

#include "platform/ddraw/gl_window.h"
#include "platform/forms/forms.h"

namespace gm::plat {

NativeGL ResolveThroughForms(int32_t hwnd) {
  forms::NativeTarget target = forms::NativeWindowOf(hwnd);
  NativeGL native;
  if (!target.form || !target.window) return native;
  try {
    if (!target.form->IsOpenGL()) return native;
    native.context = target.form->GLContext();
  } catch (const std::exception&) {
    return NativeGL{};  // a software window, or not loaded yet
  }
  native.window = target.window;
  forms::Window* form = target.form;
  native.swap = [form] { form->SwapBuffers(); };
  return native;
}

}  // namespace gm::plat
