#include "platform/core/failpoint.h"

#include <atomic>
#include <unordered_map>

#include "platform/core/error.h"

namespace gm::plat {
namespace {
std::unordered_map<std::string, int>& Armed() {
  static std::unordered_map<std::string, int> armed;
  return armed;
}
std::atomic<bool> any_armed{false};
}  // namespace

void ArmFailPoint(const std::string& operation, int afterCalls) {
  Armed()[operation] = afterCalls;
  any_armed = true;
}
void DisarmFailPoint(const std::string& operation) {
  Armed().erase(operation);
  any_armed = !Armed().empty();
}
void DisarmAllFailPoints() {
  Armed().clear();
  any_armed = false;
}
void CheckFailPoint(const char* operation) {
  if (!any_armed) return;
  auto it = Armed().find(operation);
  if (it == Armed().end()) return;
  if (it->second > 0) {
    --it->second;
    return;
  }
  throw Error(std::string(operation) + " failed (injected)");
}

}  // namespace gm::plat
