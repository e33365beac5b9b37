/*
 * The untyped null check behind Installed::Get, so one compiled function serves every T.
 */
#include "platform/core/installed.h"

#include <string>

#include "platform/core/error.h"

namespace gm {

void* CheckInstalled(void* installed, const char* what) {
  if (installed == nullptr)
    throw Error(std::string(what) + " is used with no game state installed");
  return installed;
}

}  // namespace gm
