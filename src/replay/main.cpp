// ghostmaze-replay: the whole game, headless, from a script (see --help).
#include "replay/replay_driver.h"

int main(int argc, char** argv) {
  return gm::replay::RunReplayCommandLine(argc, argv);
}
