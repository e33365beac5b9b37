/*
 * Turns the text of a replay script into a list of commands ordered by time. ParseScript reads the
 * lines, Words strips the comment and splits each one, and ParseWords checks the time and picks
 * the command form by the third word, leaving pad commands to ParsePad. The helpers report bad
 * input by throwing UsageError without a position, and ParseScript adds the script name and line
 * number. A command sets just the fields its kind uses, so the others keep the defaults of
 * ScriptCommand.
 */
#include "replay/replay_script.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>

#include "platform/core/ascii.h"
#include "platform/services/keymap.h"
#include "platform/services/services.h"
#include "replay/replay_numbers.h"
#include "replay/replay_options.h"

namespace gm::replay {

namespace {

// An hour: ten times the longest soak. Play runs at about real speed, so a later time would keep
// a run going for hours.
constexpr double kMaxTimeMs = 60 * 60 * 1000;
// Largest width or height that resize accepts; the smallest is 1.
constexpr int kMaxSide = 4096;
// Bound on both sides of zero for pointer positions and mouse deltas, so negative values are
// accepted.
constexpr int kMaxPointer = 100000;

// One script spelling and the virtual-key code it gives.
struct KeyName {
  const char* name;
  int vk;
};
// KeyCodeOf searches this table before it asks SDL, so a spelling listed here wins. The
// unknown-key message in ParseWords repeats these names by hand and has to be kept in step.
constexpr KeyName kKeys[] = {
    {"Left", plat::vk::Left},   {"Right", plat::vk::Right},   {"Up", plat::vk::Up},
    {"Down", plat::vk::Down},   {"PageUp", plat::vk::PageUp}, {"PageDown", plat::vk::PageDown},
    {"Z", plat::vk::Z},         {"X", plat::vk::X},           {"Q", plat::vk::Q},
    {"W", plat::vk::W},         {"A", plat::vk::A},           {"S", plat::vk::S},
    {"Space", plat::vk::Space}, {"Esc", plat::vk::Escape},    {"F11", plat::vk::F11},
    {"Tab", plat::vk::Tab},     {"Enter", plat::vk::Return},  {"Shift", plat::vk::Shift},
};

// Cuts the line at the first '#', even inside a word, then splits on whitespace; without a '#',
// find returns npos and substr keeps the whole line. There is no quoting, so "at 5 drop game my
// map.mzr" gives six words and fails the drop form, which takes five.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line.substr(0, line.find('#')));
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Both bounds are inclusive. The range is checked on the long long, before the cast, so a large
// number is refused rather than narrowed to a wrong int. The caller's label in what starts the
// message.
int Coordinate(const std::string& text, int lo, int hi, const char* what) {
  long long v = 0;
  if (!ParseWhole(text, v) || v < lo || v > hi)
    throw UsageError(std::string(what) + " " + text + " is not a whole number from " +
                     std::to_string(lo) + " to " + std::to_string(hi));
  return static_cast<int>(v);
}

// The match is exact, so "Game" is refused.
Target TargetOf(const std::string& word) {
  if (word == "game") return Target::Game;
  if (word == "menu") return Target::Menu;
  throw UsageError("expected game or menu, not " + word);
}

// A screenshot lands in the output folder: a plain file name ending in .png, nothing else.
std::string ShotFileName(const std::string& name) {
  // The size test refuses a bare ".png". The ending is compared in lower case, so "A.PNG" passes
  // and keeps its own spelling.
  const bool png = name.size() > 4 && plat::AsciiLowercase(name.substr(name.size() - 4)) == ".png";
  if (!png) throw UsageError("screenshot " + name + " must be a .png file name");
  // Either kind of slash would name a folder; the leading dot also rules out names such as
  // "..png".
  if (name.find_first_of("/\\") != std::string::npos || name[0] == '.')
    throw UsageError("screenshot " + name + " must be a plain file name in the output folder");
  return name;
}

// Expects w[2] to be "pad" already. The number of words separates connect and disconnect (four)
// from buttons and axes (five), and the name in w[3] then decides how w[4] is read.
void ParsePad(const std::vector<std::string>& w, ScriptCommand& c) {
  using Action = ScriptCommand::PadAction;
  c.kind = ScriptCommand::Kind::Pad;
  const char* forms =
      "expected \"at T pad BUTTON down|up\", \"at T pad AXIS VALUE\" or "
      "\"at T pad connect|disconnect\"";
  if (w.size() == 4 && (w[3] == "connect" || w[3] == "disconnect")) {
    c.padAction = w[3] == "connect" ? Action::Connect : Action::Disconnect;
    return;
  }
  if (w.size() != 5) throw UsageError(forms);
  // Buttons are looked up before axes, and a name found in neither falls through to the error that
  // lists them.
  if (const auto button = plat::PadButtonNamed(w[3])) {
    if (w[4] != "down" && w[4] != "up")
      throw UsageError("pad " + w[3] + ": down or up, not " + w[4]);
    c.padAction = Action::Button;
    c.button = *button;
    c.down = w[4] == "down";
  } else if (const auto axis = plat::PadAxisNamed(w[3])) {
    const bool trigger =
        *axis == plat::PadAxis::LeftTrigger || *axis == plat::PadAxis::RightTrigger;
    // Triggers rest at 0 and have no negative side: "leftx -0.5" is accepted, "lefttrigger -0.5"
    // is not.
    const double lo = trigger ? 0 : -1;
    if (!ParseNumber(w[4], c.value) || c.value < lo || c.value > 1)
      throw UsageError("pad " + w[3] + ": " + w[4] + " is not a number from " +
                       (trigger ? "0" : "-1") + " to 1");
    c.padAction = Action::Axis;
    c.axis = *axis;
  } else {
    throw UsageError("unknown pad button or axis " + w[3] +
                     " (a b x y back guide start leftstick rightstick leftshoulder rightshoulder"
                     " dpup dpdown dpleft dpright; leftx lefty rightx righty lefttrigger"
                     " righttrigger)");
  }
}

// Needs at least one word, which ParseScript ensures by skipping empty lines. The returned command
// has no line number yet.
ScriptCommand ParseWords(const std::vector<std::string>& w) {
  using Kind = ScriptCommand::Kind;
  if (w[0] != "at") throw UsageError("a command starts with \"at T\", not " + w[0]);
  // From here on w[1] and w[2] exist. Words from w[3] on may be read only after a check of the
  // count, by expect or by n.
  if (w.size() < 3) throw UsageError("\"at T\" needs a command after it");
  ScriptCommand c;
  if (!ParseNumber(w[1], c.t) || c.t < 0 || c.t > kMaxTimeMs)
    throw UsageError("time " + w[1] +
                     " is not a number of milliseconds from 0 to 3600000 (an hour)");
  const std::string& verb = w[2];
  const size_t n = w.size();
  // The count includes "at" and T, so "at 100 key Z down" is five words. Matching it exactly also
  // refuses extra words at the end.
  auto expect = [&](size_t words, const char* form) {
    if (n != words) throw UsageError(std::string("expected \"at T ") + form + "\"");
  };
  if (verb == "key") {
    expect(5, "key NAME down|up");
    c.kind = Kind::Key;
    c.vk = KeyCodeOf(w[3]);
    // KeyCodeOf returns 0 for an unknown name, so 0 can never be a usable key here.
    if (c.vk == 0)
      throw UsageError(
          "unknown key " + w[3] +
          " (Left Right Up Down PageUp PageDown Z X Q W A S Space Esc F11 Tab Enter Shift, or a"
          " key as SDL names it: P, M, D, Escape, ...)");
    if (w[4] != "down" && w[4] != "up")
      throw UsageError("key " + w[3] + ": down or up, not " + w[4]);
    c.down = w[4] == "down";
  } else if (verb == "pad") {
    ParsePad(w, c);
  } else if (verb == "move" || (verb == "click" && n >= 4 && w[3] == "menu")) {
    // This branch has to come before the plain click: "click menu X Y" is a pointer click, while
    // any other word after click names a control. A control called "menu" therefore cannot be
    // clicked by name.
    expect(6, verb == "move" ? "move menu X Y" : "click menu X Y");
    if (w[3] != "menu") throw UsageError("the pointer moves over the menu only: \"move menu X Y\"");
    c.kind = verb == "move" ? Kind::Move : Kind::Click;
    c.x = Coordinate(w[4], -kMaxPointer, kMaxPointer, "X");
    c.y = Coordinate(w[5], -kMaxPointer, kMaxPointer, "Y");
  } else if (verb == "click") {
    expect(4, "click NAME");
    c.kind = Kind::ClickControl;
    c.name = w[3];
  } else if (verb == "shot") {
    expect(5, "shot game|menu FILE.png");
    c.kind = Kind::Shot;
    c.target = TargetOf(w[3]);
    c.name = ShotFileName(w[4]);
  } else if (verb == "resize") {
    expect(5, "resize W H");
    c.kind = Kind::Resize;
    c.x = Coordinate(w[3], 1, kMaxSide, "W");
    c.y = Coordinate(w[4], 1, kMaxSide, "H");
  } else if (verb == "close") {
    expect(4, "close game|menu");
    c.kind = Kind::Close;
    c.target = TargetOf(w[3]);
  } else if (verb == "minimize" || verb == "restore") {
    expect(4, verb == "minimize" ? "minimize game" : "restore game");
    if (w[3] != "game") throw UsageError("only the game window is minimised or restored");
    c.kind = Kind::Minimize;
    // Restore has no kind of its own: it is Minimize with down false.
    c.down = verb == "minimize";
  } else if (verb == "focus") {
    expect(4, "focus lost|gained");
    if (w[3] != "lost" && w[3] != "gained") throw UsageError("focus lost or gained, not " + w[3]);
    c.kind = Kind::Focus;
    c.down = w[3] == "gained";
  } else if (verb == "pause") {
    expect(3, "pause");
    c.kind = Kind::Pause;
  } else if (verb == "mouse") {
    expect(6, "mouse move DX DY");
    if (w[3] != "move") throw UsageError("expected \"at T mouse move DX DY\"");
    c.kind = Kind::MouseMove;
    c.x = Coordinate(w[4], -kMaxPointer, kMaxPointer, "DX");
    c.y = Coordinate(w[5], -kMaxPointer, kMaxPointer, "DY");
  } else if (verb == "signal") {
    expect(4, "signal TERM|INT|HUP");
    c.kind = Kind::Signal;
    if (w[3] != "TERM" && w[3] != "INT" && w[3] != "HUP")
      throw UsageError("signal TERM, INT or HUP, not " + w[3]);
    c.signal = w[3] == "TERM" ? SIGTERM : w[3] == "INT" ? SIGINT : SIGHUP;
  } else if (verb == "drop") {
    expect(5, "drop game|menu FILE");
    c.kind = Kind::Drop;
    c.target = TargetOf(w[3]);
    // Kept as written here; ParseScript resolves a relative path, since it knows the script's
    // folder.
    c.name = w[4];
  } else if (verb == "end") {
    expect(3, "end");
    c.kind = Kind::End;
  } else {
    throw UsageError("unknown command " + verb);
  }
  return c;
}

}  // namespace

// Restore counts too, as it shares the Minimize kind. The menu's Move and Click are not in the
// list, though the game's MouseMove is. A new kind waits for event processing unless it is added
// here.
bool IsOutsideInput(const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  return c.kind == Kind::Key || c.kind == Kind::Pad || c.kind == Kind::Close ||
         c.kind == Kind::Signal || c.kind == Kind::Minimize || c.kind == Kind::Focus ||
         c.kind == Kind::MouseMove;
}

int KeyCodeOf(const std::string& name) {
  for (const KeyName& k : kKeys)
    if (name == k.name) return k.vk;
  // SDL's names, spelt as SDL spells them: a script's names are case-sensitive.
  const int vk = plat::VirtualKeyFromName(name);
  // Turning the code back into a name and comparing enforces SDL's exact spelling: if the lookup
  // accepts "escape" but the code's name is "Escape", the result is 0.
  return vk != 0 && plat::NameOfVirtualKey(vk) == name ? vk : 0;
}

std::vector<ScriptCommand> ParseScript(std::istream& in, const std::string& scriptName) {
  std::vector<ScriptCommand> commands;
  std::string line;
  // The count is stepped in the loop header, so blank and comment lines that hit continue still
  // count and messages match the line in an editor.
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    try {
      ScriptCommand c = ParseWords(words);
      c.line = number;
      // With the script "runs/a.txt", "drop game m.mzr" becomes "runs/m.mzr"; an absolute path is
      // left alone.
      if (c.kind == ScriptCommand::Kind::Drop && std::filesystem::path(c.name).is_relative())
        c.name = (std::filesystem::path(scriptName).parent_path() / c.name).string();
      commands.push_back(std::move(c));
    } catch (const UsageError& e) {
      throw UsageError(scriptName + " line " + std::to_string(number) + ": " + e.what());
    }
  }
  // getline ends the loop both at the end of the file and on a read error; without this check a
  // half-read script would pass as a shorter one.
  if (in.bad()) throw UsageError(scriptName + ": cannot read the script");
  // Lines may be written out of time order. The sort must be stable, or a key's down and up at the
  // same time could swap.
  std::stable_sort(commands.begin(), commands.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.t < b.t; });
  return commands;
}

}  // namespace gm::replay
