// An object owned high up and reached far below it by a plain accessor: the game's state is
// owned by the run of the game, while the collision module's free functions and the tests reach
// their part of it through Level(), Ghosts() and TheCollisionTable(). The owner
// installs the object for a scope; when the scope ends, the one installed before is back, so a
// test's fresh state never leaks into the next test.
#pragma once

#include <utility>

namespace gm {

// Returns installed, or throws the Error that says what was reached for with nothing installed.
// Out of line, so an accessor is one call with no failure path of its own.
void* CheckInstalled(void* installed, const char* what);

template <typename T>
class Installed {
 public:
  // The object installed last. With none installed the caller runs outside every owner's scope,
  // a fault of the caller: an Error names what was reached for.
  static T& Get(const char* what) { return *static_cast<T*>(CheckInstalled(current_, what)); }

  class Scope {
   public:
    explicit Scope(T& object) : previous_(std::exchange(current_, &object)) {}
    ~Scope() { current_ = previous_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    T* previous_;
  };

 private:
  inline static T* current_ = nullptr;
};

}  // namespace gm
