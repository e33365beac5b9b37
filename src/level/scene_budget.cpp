#include "level/scene_budget.h"

#include "platform/core/error.h"

namespace gm {

void CheckSceneGeometry(const std::string& path, int64_t vertices, int64_t copies,
                        const char* what) {
  // Both factors are far below 2^31, so the product cannot overflow.
  if (vertices * copies <= kSceneMeshVertexBudget) return;
  throw Error(path + ": " + std::to_string(copies) + " " + what + " of " +
              std::to_string(vertices) + " vertices each are more than the scene takes (" +
              std::to_string(kSceneMeshVertexBudget) + " vertices in all)");
}

}  // namespace gm
