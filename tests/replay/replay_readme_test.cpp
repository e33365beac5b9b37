// The README's examples work as it says: the "Adding a map" map plays (no ghost starts next to
// the player), and the replay scripts it lists for the shipped maps do what it says they do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "replay_run.h"

namespace fs = std::filesystem;

namespace gm::testing {
namespace {

std::string Readme() {
  return ReadFile(std::string(GHOSTMAZE_REPLAY_SOURCE) + "/../../README.md");
}

// The first indented block after the heading: the example map, as a player would copy it.
std::string ExampleMap(const std::string& readme) {
  const size_t heading = readme.find("\n## Adding a map\n");
  if (heading == std::string::npos) return "";
  std::istringstream in(readme.substr(heading + 1));
  std::string line, map;
  bool inBlock = false;
  while (std::getline(in, line)) {
    const bool indented = line.rfind("    ", 0) == 0;
    if (indented) {
      map += line.substr(4) + "\n";
      inBlock = true;
    } else if (inBlock) {
      break;
    }
  }
  return map;
}

TEST(Readme, TheAddingAMapExamplePlays) {
  const std::string map = ExampleMap(Readme());
  ASSERT_FALSE(map.empty()) << "no example map under \"## Adding a map\"";
  const std::string folder = FreshFolder("readme-map-files");
  const std::string file = folder + "/Example.mzr";
  std::ofstream(file) << map;
  TempAppFolder app("readme-map-app");
  app.UseMapAsMap1(file);
  // PLAY, a step up the first corridor, then wait.
  const std::string script = folder + "/play.txt";
  std::ofstream(script) << "at 10100 click Label4\nat 10300 key Up down\nat 12000 key Up up\n"
                           "at 20000 end\n";
  const ReplayResult r = RunReplay("readme-map", {"--app-dir", app.Path(), script});
  ASSERT_EQ(r.status, 0) << r.Log() << r.err;
  const auto rounds = r.Of("round");
  ASSERT_EQ(rounds.size(), 1u) << r.Log() << r.err;
  EXPECT_GT(rounds[0].Num("coins"), 0) << r.Log();
  EXPECT_FALSE(r.Of("coin").empty()) << "the player can reach a coin\n" << r.Log();
  const auto caught = r.Of("caught");
  if (!caught.empty()) {
    EXPECT_GT(caught[0].t - rounds[0].t, 5000) << "lost at once\n" << r.Log();
  }
}

TEST(Readme, ItsReplayExamplesDoWhatItSaysOnTheShippedMaps) {
  const std::string readme = Readme();
  struct Example {
    const char* script;
    const char* event;  // one event the README says the script gives
  };
  const Example examples[] = {{"walk_map1.txt", "coin"}, {"caught_on_quick.txt", "caught"}};
  for (const Example& e : examples) {
    SCOPED_TRACE(e.script);
    EXPECT_NE(readme.find(std::string("tests/replay/scripts/") + e.script), std::string::npos)
        << "the README no longer names it";
    const ReplayResult r = RunReplay(std::string("readme-") + e.script, {ScriptPath(e.script)});
    EXPECT_EQ(r.status, 0) << r.Log() << r.err;
    EXPECT_FALSE(r.Of(e.event).empty()) << r.Log();
  }
}

}  // namespace
}  // namespace gm::testing
