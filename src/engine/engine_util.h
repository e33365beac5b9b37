// Small helpers of the engine's own code.
#pragma once

#include <memory>
#include <string>

#include "platform/core/error.h"

namespace gm::engine_util {

// The object behind p; an empty reference is a failure of the step that needs it, as calling a
// method on "nothing" was.
template <typename T>
T& Need(const std::shared_ptr<T>& p, const char* what) {
  if (!p) throw Error(std::string(what) + " is not set");
  return *p;
}

}  // namespace gm::engine_util
