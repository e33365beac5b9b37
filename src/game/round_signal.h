// The restart of a round unwinds to the round loop's owner instead of nesting a new loop inside
// the old one's frame, so any number of restarts keeps the stack flat. Deliberately not a
// std::exception: the overlay's per-step guards and the engine's frame never catch it.
#pragma once

namespace gm {

struct RestartSignal {};

}  // namespace gm
