/*
 * Keeps a table from operation name to two countdowns, which CheckFailPoint runs down call by
 * call: first the calls to let through, then the failures to throw. The atomic flag tells whether
 * the table holds an entry, so an unarmed check returns before any lookup.
 */
#include "platform/core/failpoint.h"

#include <atomic>
#include <unordered_map>

#include "platform/core/error.h"

namespace gm::plat {
namespace {
struct ArmedPoint {
  int callsToPass;
  int failuresLeft;  // negative: for good
};
std::unordered_map<std::string, ArmedPoint>& Armed() {
  static std::unordered_map<std::string, ArmedPoint> armed;
  return armed;
}
std::atomic<bool> any_armed{false};
}  // namespace

void ArmFailPoint(const std::string& operation, int afterCalls, int failures) {
  Armed()[operation] = {afterCalls, failures};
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
  if (it->second.callsToPass > 0) {
    --it->second.callsToPass;
    return;
  }
  // A used-up entry stays in the table and lets calls pass: armed with 2 and 1, calls one and two
  // pass, the third throws, later ones pass.
  if (it->second.failuresLeft == 0) return;
  if (it->second.failuresLeft > 0) --it->second.failuresLeft;
  throw Error(std::string(operation) + " failed (injected)");
}

}  // namespace gm::plat
