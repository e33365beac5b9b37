// Named failure injection, so that tests can walk every step text and event sequence of the
// engine: a platform operation calls CheckFailPoint("CreateSurface") first, and throws gm::Error
// when a test has armed that name. Costs one hash lookup only while something is armed.
#pragma once

#include <string>

namespace gm::plat {

// Fails the (afterCalls+1)th call and every later one, or only the next `failures` of them (an
// operation that works when tried again, at another size say).
void ArmFailPoint(const std::string& operation, int afterCalls = 0, int failures = -1);
void DisarmFailPoint(const std::string& operation);
void DisarmAllFailPoints();
// Throws gm::Error("<operation> failed (injected)") when armed and due.
void CheckFailPoint(const char* operation);

// Arms for one scope.
class ScopedFailPoint {
 public:
  explicit ScopedFailPoint(std::string op, int afterCalls = 0, int failures = -1)
      : op_(std::move(op)) {
    ArmFailPoint(op_, afterCalls, failures);
  }
  ~ScopedFailPoint() { DisarmFailPoint(op_); }

 private:
  std::string op_;
};

}  // namespace gm::plat
