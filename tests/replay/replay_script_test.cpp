// The script language, the command line and the log's number format, in-process.
#include "replay/replay_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/services/services.h"
#include "replay/event_log.h"
#include "replay/replay_options.h"

namespace gm::replay {
namespace {

std::vector<ScriptCommand> Parse(const std::string& text) {
  std::istringstream in(text);
  // The name given here stands in front of the line number in refusals, which the test of bad
  // lines relies on.
  return ParseScript(in, "s.txt");
}

// The script is out of order on purpose: the command at 500 is written first and must come out
// last, as c[9].
TEST(ReplayScript, EveryCommandParsesAndCommandsComeInTimeOrder) {
  using Kind = ScriptCommand::Kind;
  const auto c = Parse(
      "# a comment\n"
      "\n"
      "at 500 key Esc down   # trailing comment\n"
      "at 20 key PageUp up\r\n"
      "at 30.5 move menu 10 -3\n"
      "at 40 click menu 104 152\n"
      "at 50 click Label4\n"
      "at 60 shot game a.png\n"
      "at 60 shot menu B.PNG\n"
      "at 70 resize 320 200\n"
      "at 80 close menu\n"
      "at 90 end\n");
  // Twelve lines give ten commands, since the comment and the blank line give none. The assertion
  // stops the test before the indexing below could run past the end.
  ASSERT_EQ(c.size(), 10u);
  EXPECT_EQ(c[0].kind, Kind::Key);
  EXPECT_EQ(c[0].vk, plat::vk::PageUp);
  // This line of the script ends in \r\n, and the carriage return must not stick to the word up.
  EXPECT_FALSE(c[0].down);
  EXPECT_EQ(c[0].line, 4);
  EXPECT_EQ(c[1].kind, Kind::Move);
  EXPECT_EQ(c[1].t, 30.5);
  EXPECT_EQ(c[1].y, -3);
  EXPECT_EQ(c[2].kind, Kind::Click);
  EXPECT_EQ(c[2].x, 104);
  // A click with a window and two numbers is a point; with a single name it is a click on that
  // control.
  EXPECT_EQ(c[3].kind, Kind::ClickControl);
  EXPECT_EQ(c[3].name, "Label4");
  EXPECT_EQ(c[4].target, Target::Game);  // same time: script order kept
  EXPECT_EQ(c[5].target, Target::Menu);
  // The extension may be in capitals, and the name keeps its case.
  EXPECT_EQ(c[5].name, "B.PNG");
  EXPECT_EQ(c[6].kind, Kind::Resize);
  EXPECT_EQ(c[7].kind, Kind::Close);
  EXPECT_EQ(c[8].kind, Kind::End);
  EXPECT_EQ(c[9].vk, plat::vk::Escape);
  EXPECT_TRUE(c[9].down);
  EXPECT_EQ(c[9].line, 3);
}

TEST(ReplayScript, PadCommandsParse) {
  using Action = ScriptCommand::PadAction;
  const auto c = Parse(
      "at 1 pad connect\n"
      "at 2 pad dpleft down\n"
      "at 3 pad start up\n"
      "at 4 pad lefty -0.75\n"
      "at 5 pad righttrigger 1\n"
      "at 6 pad disconnect\n"
      "at 7 key Tab down\n"
      "at 8 key Shift up\n"
      "at 9 key Enter down\n");
  ASSERT_EQ(c.size(), 9u);
  // Pad commands share one kind; padAction tells which of button, axis and value count.
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(c[i].kind, ScriptCommand::Kind::Pad) << i;
  EXPECT_EQ(c[0].padAction, Action::Connect);
  EXPECT_EQ(c[1].padAction, Action::Button);
  EXPECT_EQ(c[1].button, plat::PadButton::DpadLeft);
  EXPECT_TRUE(c[1].down);
  EXPECT_EQ(c[2].button, plat::PadButton::Start);
  EXPECT_FALSE(c[2].down);
  EXPECT_EQ(c[3].padAction, Action::Axis);
  EXPECT_EQ(c[3].axis, plat::PadAxis::LeftY);
  EXPECT_EQ(c[3].value, -0.75);
  EXPECT_EQ(c[4].axis, plat::PadAxis::RightTrigger);
  EXPECT_EQ(c[4].value, 1);
  EXPECT_EQ(c[5].padAction, Action::Disconnect);
  EXPECT_EQ(c[6].vk, plat::vk::Tab);
  EXPECT_EQ(c[7].vk, 16);
  // Enter and Return are two names for one key code.
  EXPECT_EQ(c[8].vk, plat::vk::Return);
}

TEST(ReplayScript, PauseFocusMouseAndSdlKeyNamesParse) {
  using Kind = ScriptCommand::Kind;
  const auto c = Parse(
      "at 1 key P down\n"
      "at 2 key Escape up\n"
      "at 3 focus lost\n"
      "at 4 focus gained\n"
      "at 5 pause\n"
      "at 6 mouse move 25 -3\n");
  ASSERT_EQ(c.size(), 6u);
  EXPECT_EQ(c[0].vk, plat::vk::P);
  EXPECT_EQ(c[1].vk, plat::vk::Escape);
  EXPECT_EQ(c[2].kind, Kind::Focus);
  // Focus commands reuse the key's down flag: false for lost, true for gained.
  EXPECT_FALSE(c[2].down);
  EXPECT_TRUE(c[3].down);
  EXPECT_EQ(c[4].kind, Kind::Pause);
  EXPECT_FALSE(IsOutsideInput(c[4]));  // as a key's handler: at event processing
  // This is a separate kind from the Move of "move menu": the two numbers are a movement, not a
  // place in the menu.
  EXPECT_EQ(c[5].kind, Kind::MouseMove);
  EXPECT_EQ(c[5].x, 25);
  EXPECT_EQ(c[5].y, -3);
  EXPECT_TRUE(IsOutsideInput(c[5]));
}

TEST(ReplayScript, BadLinesAreRefusedNamingTheLine) {
  const char* bad[] = {
      "key Up down",                 // no time
      "at -1 key Up down",           // negative time
      "at 1e400 end",                // not finite
      "at 0x10 end",                 // not decimal
      "at 10",                       // nothing to do
      "at 10 key Warp down",         // unknown key
      "at 10 pad a pressed",         // neither down nor up
      "at 10 pad A down",            // pad names are lower case, as in SDL's mapping database
      "at 10 pad leftx 1.5",         // sticks from -1 to 1
      "at 10 pad lefttrigger -0.1",  // triggers from 0 to 1
      "at 10 pad leftx",             // no value
      "at 10 pad plug",              //
      "at 10 pad connect now",       //
      "at 10 key Up pressed",        // neither down nor up
      "at 10 key up down",           // names are case-sensitive
      "at 10 move game 1 2",         // the pointer is the menu's
      "at 10 click menu 1",          // missing Y
      "at 10 click menu 1 2.5",      // not whole
      "at 10 shot game a.bmp",       // PNG only
      "at 10 shot game ../a.png",    // stays in the output folder
      "at 10 shot game sub/a.png",   //
      "at 10 shot game .png",        //
      "at 10 resize 0 100",          // sizes from 1
      "at 10 resize 640 99999",      //
      "at 10 close everything",      //
      "at 10 end now",               //
      "at 10 jump",                  //
      "at 10 key escape down",       // SDL's names too are as SDL spells them
      "at 10 focus away",            //
      "at 10 pause now",             //
      "at 10 mouse move 1",          // missing DY
      "at 10 mouse click 1 2",       // the mouse only moves
      "at 10 mouse move 1 999999",   // out of range
  };
  for (const char* line : bad) {
    try {
      Parse(std::string("at 1 end\n\n") + line + "\n");
      ADD_FAILURE() << "accepted: " << line;
    } catch (const UsageError& e) {
      // rfind from position 0 can match at the start alone, so this asks for a prefix: the message
      // must open with the file and line.
      EXPECT_EQ(std::string(e.what()).rfind("s.txt line 3: ", 0), 0u) << e.what();
    }
  }
}

TEST(ReplayCommandLine, OptionsDefaultsAndRefusals) {
  // As in main, the first entry is the program's name. The seed is the largest that 32 bits hold;
  // one more is among the refusals below.
  const char* ok[] = {"r",      "--app-dir",  "/a",        "--size", "320x200",
                      "--seed", "4294967295", "--pass-ms", "2.5",    "--out",
                      "o",      "--trace",    "--bench",   "s.txt"};
  const ReplayOptions o = ParseCommandLine(14, ok);
  EXPECT_EQ(o.appDir, "/a");
  EXPECT_EQ(o.width, 320);
  EXPECT_EQ(o.height, 200);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.passMs, 2.5);
  EXPECT_EQ(o.outDir, "o");
  // These two options take no value, so the s.txt after --bench is still read as the script.
  EXPECT_TRUE(o.trace && o.bench);
  EXPECT_EQ(o.scriptPath, "s.txt");

  const char* plain[] = {"r", "s.txt"};
  const ReplayOptions d = ParseCommandLine(2, plain);
  EXPECT_EQ(d.width, 800);
  EXPECT_EQ(d.height, 600);
  EXPECT_EQ(d.seed, 1u);
  EXPECT_EQ(d.passMs, kDefaultPassMs);
  EXPECT_EQ(d.outDir, ".");
  // The check against the constant would follow a changed default unnoticed; this one pins the
  // number the user is shown.
  EXPECT_NE(UsageText().find("default 11"), std::string::npos);

  // Each list starts with the program's name too, so {"r"} is a command line with no arguments.
  const std::vector<std::vector<const char*>> bad = {
      {"r"},                               // no script
      {"r", "a.txt", "b.txt"},             // two scripts
      {"r", "--size", "640", "s"},         //
      {"r", "--size", "0x480", "s"},       //
      {"r", "--seed", "-1", "s"},          //
      {"r", "--seed", "4294967296", "s"},  //
      {"r", "--pass-ms", "0", "s"},        // time must move
      {"r", "--pass-ms", "0.0001", "s"},   // the splash alone would take hours
      {"r", "--pass-ms", "nan", "s"},      //
      {"r", "--frames", "s"},              // unknown
      {"r", "s", "--out"},                 // missing value
  };
  for (const auto& args : bad)
    EXPECT_THROW(ParseCommandLine(static_cast<int>(args.size()), args.data()), UsageError)
        << args.back();
}

// The bounds on time are named in the refusal.
TEST(ReplayScript, PassAndScriptTimesOutsideTheirBoundsAreRefusedNamingTheBounds) {
  // The value is a proper number but too small, so the refusal has to give the range and not just
  // call it unreadable.
  const char* tiny[] = {"r", "--pass-ms", "0.0001", "s"};
  try {
    ParseCommandLine(4, tiny);
    ADD_FAILURE() << "accepted";
  } catch (const UsageError& e) {
    EXPECT_NE(std::string(e.what()).find("from 1 to 60000"), std::string::npos) << e.what();
  }
  // 3600001 is one millisecond past the limit and 3600000 is accepted below, so the upper bound
  // itself is allowed.
  for (const char* script : {"at 1e12 end\n", "at 3600001 end\n", "at -1 end\n"}) {
    SCOPED_TRACE(script);
    try {
      Parse(script);
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& e) {
      EXPECT_NE(std::string(e.what()).find("from 0 to 3600000"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(Parse("at 3600000 end\n").size(), 1u);
}

TEST(ReplayLog, NumbersReadBackToTheSameValueAndStringsAreEscaped) {
  // The comparison is exact, with no tolerance: a float can need nine significant digits to read
  // back the same, so fewer would fail here. The values run from tiny to nearly the largest float.
  for (float f : {0.1f, 1.59999955f, -573.330566f, 1e-30f, 3.4e38f, 25.0f}) {
    const std::string text = JsonFloat(f);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
  }
  // The last value has 17 significant digits, the most a double can need.
  for (double d : {10021.0, 0.1, 10009.899999999998})
    EXPECT_EQ(std::strtod(JsonDouble(d).c_str(), nullptr), d);
  // JSON has no way to write a number that is not one, so null takes its place.
  EXPECT_EQ(JsonFloat(NAN), "null");
  EXPECT_EQ(JsonString("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
  // The time and event name come first, then the fields in the order they are added. The space
  // after each colon matters: the end-to-end tests' Event finds a field by its quoted key, colon
  // and space.
  EXPECT_EQ(EventRecord(5, "cam").FloatArray("cam", {1, 2.5f, 3}).Text(),
            "{\"t\": 5, \"ev\": \"cam\", \"cam\": [1, 2.5, 3]}");
}

// The stray byte is written in octal because a hexadecimal escape would take the b after it as one
// more digit.
TEST(ReplayLog, StringsAreValidUtf8JsonWhateverTheirBytes) {
  // Well-formed UTF-8 passes as it is; any byte that is not part of a character becomes U+FFFD.
  const std::pair<std::string, std::string> cases[] = {
      {"Música \xe2\x82\xac \xf0\x9f\x91\xbb", "\"Música € 👻\""},
      {"\xff\xfe", "\"\\ufffd\\ufffd\""},
      {"a\200b", "\"a\\ufffdb\""},                    // a stray continuation byte (\200 is 0x80)
      {"\xc3", "\"\\ufffd\""},                        // cut off at the end
      {"\xc3(", "\"\\ufffd(\""},                      // cut off before the next character
      {"\xc0\xaf", "\"\\ufffd\\ufffd\""},             // an overlong '/'
      {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},  // a surrogate
      {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // past U+10FFFF
  };
  // The replacement goes in once for each bad byte, not once for each sequence: the three bytes of
  // the surrogate give three. Reading resumes right after, so the bracket behind the cut-off \xc3
  // survives.
  for (const auto& [bytes, json] : cases) EXPECT_EQ(JsonString(bytes), json) << json;
}

}  // namespace
}  // namespace gm::replay
