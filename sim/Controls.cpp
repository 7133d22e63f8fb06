// The table of settings shared by the command line and stdin, the stdin-only
// actions, and their parsing.
#include "Controls.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "Wire.h"

namespace kestrova::sim {

namespace {

// Longer than any run anyone waits for; keeps the arithmetic on times far from overflow.
constexpr int kLongestMillis = 24 * 60 * 60 * 1000;

// Decimal, or hexadecimal with 0x; a leading zero never means octal.
std::optional<int> ParseInt(const std::string& text, long low, long high) {
  // strtol would read an empty text as 0 with nothing left over, so it has to be refused here.
  if (text.empty()) return std::nullopt;
  // "0x12" is read in base 16 as 18, while "010" is read in base 10 as 10. A bare "0x" is too
  // short to count as hexadecimal; base 10 then stops at the x and the text is refused below.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, hex ? 16 : 10);
  // Refuses a value too large for long, trailing text such as "12ms", and anything outside the
  // caller's range. The range is checked on the long, so the cast to int loses nothing as long as
  // callers pass bounds that fit an int.
  if (errno != 0 || *end != '\0' || value < low || value > high) return std::nullopt;
  return static_cast<int>(value);
}

// Like the other setters, writes the field only when the text is valid, so a bad value leaves the
// earlier one in force. The test lengths pass 1 as `least`, which refuses a test of zero length;
// the other times may be 0.
bool SetMillis(Millis& field, const std::string& text, int least = 0) {
  const auto value = ParseInt(text, least, kLongestMillis);
  if (value) field = Millis{*value};
  return value.has_value();
}

// Parses into a local first, so a bad text does not turn an unset moment into a set one. A moment
// of 0 is a set value and differs from an empty field.
bool SetMoment(std::optional<Millis>& field, const std::string& text) {
  Millis value{};
  if (!SetMillis(value, text)) return false;
  field = value;
  return true;
}

bool SetRate(double& field, const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // Written as a negated range test so that "nan", which strtod accepts, is refused too: both
  // comparisons are false for it.
  if (*end != '\0' || !(value >= 0 && value <= 1)) return false;
  field = value;
  return true;
}

// For plain int fields; the caller gives the bounds, since opacity results and verdicts have
// different ranges.
bool SetInt(int& field, const std::string& text, long low, long high) {
  const auto value = ParseInt(text, low, high);
  if (value) field = *value;
  return value.has_value();
}

bool SetByte(uint8_t& field, const std::string& text) {
  const auto value = ParseInt(text, 0, 0xFF);
  if (value) field = static_cast<uint8_t>(*value);
  return value.has_value();
}

// Only the high nibble: a low bit would change the digit itself, not dress it up.
bool SetHighBits(uint8_t& field, const std::string& text) {
  // 0x30 passes, while 0x31 is within the range but is refused by the mask because its low nibble
  // is not zero.
  const auto value = ParseInt(text, 0, 0xF0);
  if (!value || (*value & 0x0F) != 0) return false;
  field = static_cast<uint8_t>(*value);
  return true;
}

// A number pins the reading; "live" lets it wander again.
bool SetFixed(std::optional<int>& field, const std::string& text, long low, long high) {
  // Tested before the number is parsed, since ParseInt would refuse the word. An empty field is
  // what stands for a reading that is not pinned.
  if (text == "live") {
    field.reset();
    return true;
  }
  const auto value = ParseInt(text, low, high);
  if (value) field = value;
  return value.has_value();
}

// Reads exactly three comma-separated bytes, each decimal or hexadecimal: "2,15,0x12" gives 2, 15
// and 18. All three are held locally until the whole text has passed, so an error in the last one
// does not leave the identification half changed.
bool SetIdent(Scenario& s, const std::string& text) {
  std::istringstream parts(text);
  std::string part;
  std::optional<int> bytes[3];
  for (auto& byte : bytes) {
    if (!std::getline(parts, part, ',')) return false;
    byte = ParseInt(part, 0, 0xFF);
    if (!byte) return false;
  }
  // A fourth part makes the whole text invalid instead of being dropped.
  if (std::getline(parts, part, ',')) return false;
  s.identB3 = static_cast<uint8_t>(*bytes[0]);
  s.identB4 = static_cast<uint8_t>(*bytes[1]);
  s.identB5 = static_cast<uint8_t>(*bytes[2]);
  return true;
}

// One row serves the command line, the stdin controls and the help text. `apply` is a plain
// function pointer, so the lambdas in the table cannot capture anything; they reach the scenario
// through their parameter and return false for a bad value.
struct Setting {
  const char* name;
  const char* argument;  // empty: a flag without argument
  const char* help;
  bool (*apply)(Scenario&, const std::string&);
};

// A new row is at once accepted as a switch and as a stdin control, and is listed in the help in
// table order. Its name must differ from those in kActions, which are looked up first on stdin,
// and from the switches ParseCommandLine handles by name.
const Setting kSettings[] = {
    {"delay-ms", "<ms>", "hold every reply back this long (default 0)",
     [](Scenario& s, const std::string& a) { return SetMillis(s.replyDelay, a); }},
    {"noise-rate", "<0..1>", "chance per reply of 1-4 noise bytes before it",
     [](Scenario& s, const std::string& a) { return SetRate(s.noiseRate, a); }},
    {"corrupt-rate", "<0..1>", "chance per reply of a wrong check byte",
     [](Scenario& s, const std::string& a) { return SetRate(s.corruptRate, a); }},
    {"split-rate", "<0..1>", "chance per reply of going out in 2 or 3 writes",
     [](Scenario& s, const std::string& a) { return SetRate(s.splitRate, a); }},
    {"split-gap-ms", "<ms>", "time between the writes of a split reply (default 20)",
     [](Scenario& s, const std::string& a) { return SetMillis(s.splitGap, a); }},
    {"late-rate", "<0..1>", "chance per reply of being held back until the next command",
     [](Scenario& s, const std::string& a) { return SetRate(s.lateRate, a); }},
    {"silent-after-ms", "<ms>", "fall silent at this moment since start (a link loss)",
     [](Scenario& s, const std::string& a) { return SetMoment(s.silentAfter, a); }},
    {"silent-for-ms", "<ms>", "with silent-after-ms: speak again after this long",
     [](Scenario& s, const std::string& a) { return SetMoment(s.silentFor, a); }},
    {"start-free-accel-at-ms", "<ms>",
     "start a free-acceleration test at the instrument at this moment since start",
     [](Scenario& s, const std::string& a) { return SetMoment(s.freeAccelAtInstrument, a); }},
    {"start-max-speed-at-ms", "<ms>",
     "start a maximum-speed test at the instrument at this moment since start",
     [](Scenario& s, const std::string& a) { return SetMoment(s.maxSpeedAtInstrument, a); }},
    {"free-accel-result", "<tenths>", "free-acceleration result, opacity in 0.1 % (default 250)",
     [](Scenario& s, const std::string& a) {
       return SetInt(s.freeAccelResult.opacityTenths, a, 0, kThreeDigitMax);
     }},
    {"free-accel-verdict", "<0..255>", "free-acceleration verdict (0 valid, 1 decreasing, 2 zone)",
     [](Scenario& s, const std::string& a) {
       return SetInt(s.freeAccelResult.verdict, a, 0, 0xFF);
     }},
    {"max-speed-result", "<tenths>", "maximum-speed result, opacity in 0.1 % (default 120)",
     [](Scenario& s, const std::string& a) {
       return SetInt(s.maxSpeedResult.opacityTenths, a, 0, kThreeDigitMax);
     }},
    {"max-speed-verdict", "<0..255>", "maximum-speed verdict (0 valid, 1 zone exceeded)",
     [](Scenario& s, const std::string& a) {
       return SetInt(s.maxSpeedResult.verdict, a, 0, 0xFF);
     }},
    {"refuse-long-form", "", "answer 15 and 16 with b1 = 3 (results only in the short form)",
     [](Scenario& s, const std::string&) {
       // The argument is ignored: both callers make sure that a flag comes without one.
       // accept-long-form is the way back, so the choice can be changed while the simulator runs.
       s.refuseLongForm = true;
       return true;
     }},
    {"accept-long-form", "", "answer 15 and 16 with the result and verdict (the default)",
     [](Scenario& s, const std::string&) {
       s.refuseLongForm = false;
       return true;
     }},
    {"digit-high-bits", "<0..0xF0>",
     "OR these high bits into every digit byte of the readings and results (default 0)",
     [](Scenario& s, const std::string& a) { return SetHighBits(s.digitHighBits, a); }},
    {"opacity-tenths", "<n|live>", "pin the opacity, 0.1 % (0..4095), also during tests",
     [](Scenario& s, const std::string& a) {
       return SetFixed(s.fixed.opacityTenths, a, 0, kThreeDigitMax);
     }},
    {"speed-rpm", "<n|live>", "pin the engine speed, rpm (0..65535), also during tests",
     [](Scenario& s, const std::string& a) {
       return SetFixed(s.fixed.speedRpm, a, 0, kFourDigitMax);
     }},
    {"oil-tenths", "<n|live>",
     "pin the oil temperature, 0.1 degree (0..4095; above 1300: no sensor)",
     [](Scenario& s, const std::string& a) {
       return SetFixed(s.fixed.oilTenths, a, 0, kThreeDigitMax);
     }},
    {"ambient-tenths", "<n|live>", "pin the ambient temperature, 0.1 degree (-32768..32767)",
     [](Scenario& s, const std::string& a) {
       // The one pinned reading that may be negative; its bounds are those of a signed 16-bit
       // number.
       return SetFixed(s.fixed.ambientTenths, a, -32768, 32767);
     }},
    {"chamber-tenths", "<n|live>", "pin the measuring-chamber temperature, 0.1 degree (0..4095)",
     [](Scenario& s, const std::string& a) {
       return SetFixed(s.fixed.chamberTenths, a, 0, kThreeDigitMax);
     }},
    {"ident", "<b3,b4,b5>", "identification bytes (default 2,15,0x12: \"2 - 15 верс: 1.2\")",
     [](Scenario& s, const std::string& a) { return SetIdent(s, a); }},
    {"ident-mark", "<byte>", "identification byte b2 (default 0x44; another is another instrument)",
     [](Scenario& s, const std::string& a) { return SetByte(s.identMark, a); }},
    {"warmup-ms", "<ms>", "adjusting (mode 4, sub-mode 0) for this long after start (default 0)",
     [](Scenario& s, const std::string& a) { return SetMillis(s.warmup, a); }},
    {"zero-ms", "<ms>", "length of the zero setting (default 1500)",
     [](Scenario& s, const std::string& a) { return SetMillis(s.zeroSetting, a); }},
    {"zero-mode", "<0..255>",
     "mode reported during a zero setting (default 4; the instrument's own is 2)",
     [](Scenario& s, const std::string& a) { return SetByte(s.zeroSettingMode, a); }},
    {"free-accel-ms", "<ms>", "length of a free-acceleration test (default 7000)",
     [](Scenario& s, const std::string& a) { return SetMillis(s.freeAccelTest, a, 1); }},
    {"max-speed-ms", "<ms>", "length of a maximum-speed test (default 5000)",
     [](Scenario& s, const std::string& a) { return SetMillis(s.maxSpeedTest, a, 1); }},
    {"result-hold-ms", "<ms>",
     "a finished test waits this long for its result fetch (default 3000)",
     [](Scenario& s, const std::string& a) { return SetMillis(s.resultHold, a); }},
};

// Unlike a setting, an action works on the running simulator at a given moment, and may be refused
// because of the state the instrument is in, not only for a bad argument.
struct Action {
  const char* name;
  const char* argument;  // empty: an action without argument
  const char* help;
  ControlOutcome (*run)(Simulator&, const std::string& argument, Millis);
};

// Shared by settings and actions so their errors read alike; progress with 300 gives: bad value
// for progress: "300".
std::string BadValue(const char* name, const std::string& argument) {
  return std::string("bad value for ") + name + ": \"" + argument + "\"";
}

// A default outcome means done, with no error and no request to quit. A refusal is only reported;
// the simulator goes on running.
ControlOutcome StartAtInstrument(Simulator& simulator, TestKind kind, Millis now) {
  if (simulator.StartTestAtInstrument(kind, now)) return {};
  return {false, "the instrument is busy; the test was not started"};
}

ControlOutcome JumpProgress(Simulator& simulator, const std::string& argument, Millis now) {
  // The upper bound is what makes the cast to uint8_t below lossless.
  const auto progress = ParseInt(argument, 0, 0xFF);
  if (!progress) return {false, BadValue("progress", argument)};
  if (simulator.JumpProgress(static_cast<uint8_t>(*progress), now)) return {};
  return {false, "no test is running; the progress was not set"};
}

// Far more than the program's receive ring holds, and still one write on the pty.
constexpr int kLongestBurst = 4096;

ControlOutcome Burst(Simulator& simulator, const std::string& argument, Millis now) {
  // Starting at 1 refuses an empty burst, and also keeps a negative count from turning into a huge
  // size_t in the cast below.
  const auto count = ParseInt(argument, 1, kLongestBurst);
  if (!count) return {false, BadValue("burst", argument)};
  if (simulator.Burst(static_cast<std::size_t>(*count), now)) return {};
  return {false, "the instrument is silent; no burst was written"};
}

// Stdin only: ParseCommandLine never searches this table, so "--quit" is an unknown switch.
const Action kActions[] = {
    {"silence", "", "fall silent now (a link loss)",
     [](Simulator& sim, const std::string&, Millis now) {
       sim.SetSilent(true, now);
       return ControlOutcome{};
     }},
    {"resume", "", "speak again",
     [](Simulator& sim, const std::string&, Millis now) {
       sim.SetSilent(false, now);
       return ControlOutcome{};
     }},
    {"start-free-accel", "", "start a free-acceleration test at the instrument now",
     [](Simulator& sim, const std::string&, Millis now) {
       return StartAtInstrument(sim, TestKind::FreeAccel, now);
     }},
    {"start-max-speed", "", "start a maximum-speed test at the instrument now",
     [](Simulator& sim, const std::string&, Millis now) {
       return StartAtInstrument(sim, TestKind::MaxSpeed, now);
     }},
    {"progress", "<0..255>",
     "the running test shows this progress now and goes on from there (at its end: ends)",
     JumpProgress},
    {"burst", "<1..4096>", "write this many noise bytes (never AA) on the line at once", Burst},
    {"quit", "", "stop the simulator (as SIGTERM does)",
     [](Simulator&, const std::string&, Millis) {
       // Only asks for the stop: the first member set to true tells the caller to quit, and the
       // simulator itself is not touched.
       return ControlOutcome{true, ""};
     }},
};

// Needs an exact match, without the leading dashes. The pointer leads into the static table, so it
// stays valid; null means the name is unknown.
const Setting* FindSetting(const std::string& name) {
  for (const Setting& setting : kSettings) {
    if (name == setting.name) return &setting;
  }
  return nullptr;
}

// Applies a setting with its argument (empty for a flag); the error text, or empty.
std::string ApplySetting(const Setting& setting, Scenario& scenario, const std::string& argument) {
  // Needs no undo on failure, because the setters leave the scenario as it was when they return
  // false.
  if (!setting.apply(scenario, argument)) return BadValue(setting.name, argument);
  return {};
}

// For a setting or an action.
template <typename Entry>
bool TakesArgument(const Entry& entry) {
  return entry.argument[0] != '\0';
}

// Why a control line's argument does not fit its control; empty when it does.
template <typename Entry>
std::string ArgumentMismatch(const Entry& entry, const std::string& argument) {
  // Fits when a value is both wanted and given, or neither. "delay-ms" alone compares true with
  // true and falls through to "needs a value"; "quit now" compares false with false and gives
  // "takes no value".
  if (TakesArgument(entry) != argument.empty()) return {};
  return std::string(entry.name) + (argument.empty() ? " needs a value" : " takes no value");
}

// The help line of a setting or an action, with its argument and a column for the help text.
template <typename Entry>
std::string HelpLine(const std::string& name, const Entry& entry) {
  const std::string head = name + (TakesArgument(entry) ? std::string(" ") + entry.argument : "");
  // Pads the head to 32 characters so the help texts line up: "--delay-ms <ms>" has 15 and gets 17
  // blanks. A head of 32 or more gets a single blank, so the two never run together.
  return "  " + head + std::string(head.size() < 32 ? 32 - head.size() : 1, ' ') + entry.help +
         '\n';
}

}  // namespace

// Reads the switches from left to right and returns the text of the first error, or the options
// once all have passed. Settings go straight into the scenario, so when a switch is repeated the
// last value wins.
std::variant<Options, std::string> ParseCommandLine(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) return "unexpected argument: " + arg;
    const std::string name = arg.substr(2);
    // Does not return at once, so the remaining arguments are still checked and a bad one is
    // reported even with --help.
    if (name == "help") {
      options.help = true;
      continue;
    }
    if (name == "control-stdin") {
      options.controlStdin = true;
      continue;
    }
    if (name == "log-micros") {
      options.logMicros = true;
      continue;
    }
    // Null for link, log and seed, which are not in the table; `flag` is then false, so these
    // three always take a value.
    const Setting* setting = FindSetting(name);
    const bool flag = setting && !TakesArgument(*setting);
    // After this check a null `setting` can only belong to one of the three names, each handled by
    // its own branch below. That is why the last branch may dereference it; a further switch with
    // a value needs adding both here and there.
    if (!setting && name != "link" && name != "log" && name != "seed") {
      return "unknown switch: " + arg;
    }
    // Must come before the increment below, which would otherwise step past the end of the
    // arguments.
    if (!flag && i + 1 >= args.size()) return "missing value after " + arg;
    // Takes the next argument whatever it looks like, so "--ambient-tenths -50" works. The loop
    // then goes on after the value.
    const std::string value = flag ? std::string() : args[++i];
    if (name == "link") {
      options.linkPath = value;
    } else if (name == "log") {
      options.logPath = value;
    } else if (name == "seed") {
      // The upper bound is the largest 32-bit int, the type ParseInt returns, so only the lower
      // half of the uint32_t range can be given.
      const auto seed = ParseInt(value, 0, 0x7FFFFFFF);
      if (!seed) return "bad value for seed: \"" + value + "\"";
      options.scenario.seed = static_cast<uint32_t>(*seed);
    } else if (std::string error = ApplySetting(*setting, options.scenario, value);
               !error.empty()) {
      return error;
    }
  }
  // Checked after the loop, so --link may stand anywhere among the switches; asking for help
  // waives it.
  if (!options.help && options.linkPath.empty()) return std::string("--link <path> is required");
  return options;
}

// Carries out one stdin line: a control name and at most one value. Actions are tried first, then
// settings; in the outcome an empty error text means the line was accepted, and only "quit" sets
// the flag to stop.
ControlOutcome ApplyControlLine(Simulator& simulator, const std::string& line, Millis now) {
  std::istringstream words(line);
  std::string name;
  // A blank line, or one whose first word begins with #, does nothing and is not an error.
  if (!(words >> name) || name[0] == '#') return {};
  std::string argument;
  words >> argument;
  std::string extra;
  // Refused before anything is looked up or changed, so a value cannot contain blanks: "ident 2,
  // 15, 18" fails here while "ident 2,15,18" is read.
  if (words >> extra) return {false, "too many words: " + line};
  for (const Action& action : kActions) {
    if (name != action.name) continue;
    if (std::string error = ArgumentMismatch(action, argument); !error.empty()) {
      return {false, error};
    }
    // Actions receive the moment themselves, so the simulator is not advanced here as it is for a
    // setting.
    return action.run(simulator, argument, now);
  }
  const Setting* setting = FindSetting(name);
  if (!setting) return {false, "unknown control: " + name};
  // Comes before the advance, so a line that does not fit its control leaves the simulator
  // untouched.
  if (std::string error = ArgumentMismatch(*setting, argument); !error.empty()) {
    return {false, error};
  }
  // Bring the instrument up to now first, so the change counts from now on.
  simulator.AdvanceTo(now);
  // Writes into the simulator's own scenario, so the change holds for the running instrument. A
  // bad value is reported with the scenario unchanged, although the simulator has already been
  // advanced.
  return {false, ApplySetting(*setting, simulator.Settings(), argument)};
}

// The switches that ParseCommandLine handles by name are written out by hand, so a new one must be
// added here as well; the rest comes from the two tables.
std::string HelpText() {
  std::ostringstream text;
  text << "usage: kestrova-sim --link <path> [--log <file>] [--log-micros] [--control-stdin] "
          "[switches...]\n"
          "\n"
          "Answers like the smoke opacity meter on a pseudo-terminal reached through <path>.\n"
          "Prints \"ready <device>\" once serving; stops on SIGTERM, SIGINT or \"quit\".\n"
          "\n"
          "  --link <path>        symbolic link to make to the pseudo-terminal (required)\n"
          "  --log <file>         log every command, reply, fault and state change\n"
          "  --control-stdin      read control lines on stdin, one a line\n"
          "  --log-micros         log times with microseconds, read as each line is written\n"
          "  --seed <n>           seed of the readings and of the faults (default 1)\n"
          "  --help               this text\n"
          "\n"
          "Switches, also stdin controls without the leading dashes:\n";
  for (const Setting& setting : kSettings) {
    // Shown with dashes, as on the command line; the actions below go without them, the way they
    // are typed on stdin.
    text << HelpLine(std::string("--") + setting.name, setting);
  }
  text << "\nStdin controls only:\n";
  for (const Action& action : kActions) text << HelpLine(action.name, action);
  return text.str();
}

}  // namespace kestrova::sim
