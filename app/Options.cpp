/*
 * Turns the command line into an Options value, or into a message on stderr and an exit code.
 * Simple options are bound straight to the result, while those with a form or range land in locals
 * and are copied over once checked. The three Check functions return an empty string for a good
 * value and the message otherwise, so ParseOptions can pass their text on. The first bad value
 * ends the parse.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <regex>

namespace app {

// Five digits at most per side keep std::stoi within int. Both sides are written before the range
// check, so use w and h only when the result is empty: "100x720" fits the form, sets 100 and 720,
// and is then refused.
std::string CheckWindowSize(const std::string& text, int& w, int& h) {
  static const std::regex re("^([0-9]{1,5})x([0-9]{1,5})$");
  std::smatch m;
  if (!std::regex_match(text, m, re)) return "--window must look like 1280x720, not '" + text + "'";
  w = std::stoi(m[1]);
  h = std::stoi(m[2]);
  // The same limits stand in app/WindowPlacement.h for the saved window; change them together.
  if (w < 160 || h < 120 || w > 16384 || h > 16384)
    return "--window " + text + " is out of range (160x120 to 16384x16384)";
  return {};
}

std::string CheckScreenshot(const std::string& text, Screenshot& out) {
  size_t at = text.rfind('@');
  if (at == std::string::npos || at == 0 || at + 1 >= text.size())
    return "--screenshot must be FILE@SECONDS (for example out.png@1.5), not '" + text + "'";
  out.file = text.substr(0, at);
  std::string secs = text.substr(at + 1);
  double v = 0;
  // std::from_chars ignores the locale and stops at the first character it cannot use, so the end
  // is compared too: "1.5s" reads as 1.5 but is refused. It also accepts "inf" and "nan", which
  // the finite test turns away.
  auto [p, ec] = std::from_chars(secs.data(), secs.data() + secs.size(), v);
  if (ec != std::errc() || p != secs.data() + secs.size() || !std::isfinite(v) || v < 0)
    return "--screenshot time must be a number of seconds >= 0, not '" + secs + "'";
  out.seconds = v;
  return {};
}

// Checks the form only, not whether the game has the language. Two or three letters come first,
// then parts of two to eight letters or digits after - or _: "zh-Hant" passes, "e" and "en-" do
// not.
std::string CheckLanguage(const std::string& text) {
  static const std::regex re("^[A-Za-z]{2,3}([-_][A-Za-z0-9]{2,8})*$");
  if (!std::regex_match(text, re))
    return "--lang must be a language code such as en, pt-BR or zh-Hant, not '" + text + "'";
  return {};
}

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
  Options o;
  CLI::App cli{"Peek & Find: a hidden-object game for young children"};
  std::string window, lang;
  std::vector<std::string> shots;
  // The starting values mean "not given". The range checks below run only for options that were
  // typed, so a typed -1 is refused while the default passes through.
  double fixedDt = 0, seconds = -1;
  int finds = -1;
  cli.add_flag("--headless", o.headless, "Run without a window (off-screen drawing, silent audio)");
  cli.add_option("--data-dir", o.dataDir, "Folder for progress and preferences");
  cli.add_option("--content", o.contentDir, "Folder of the built game content");
  cli.add_option("--level", o.level, "Start straight in this level id");
  cli.add_flag("--autoplay", o.autoplay, "Tap each wanted object automatically");
  cli.add_option("--autoplay-finds", finds, "Stop autoplay after N finds");
  cli.add_flag(
      "--autoplay-print-taps", o.autoplayPrintsTaps,
      "With --autoplay: print each tap (\"Autoplay: tap X Y\", fractions of the screen) for real input to make");
  int levels = -1;
  cli.add_option("--autoplay-levels", levels, "With --autoplay: quit once N levels were completed");
  cli.add_option("--lang", lang, "Device language override (en, de, pt-BR, zh-Hans, ...)");
  cli.add_option("--fixed-dt", fixedDt, "Fixed frame time in seconds");
  cli.add_option("--seconds", seconds, "Quit after N seconds of game time");
  cli.add_option("--screenshot", shots, "Write a PNG at a game time: FILE@SECONDS (repeatable)");
  cli.add_option("--window", window, "Window size WxH");
  cli.add_flag("--fullscreen", o.fullscreen, "Full screen");
  cli.add_flag("--quiet", o.quiet, "Only warnings and errors on stderr");
  cli.add_flag("--draw-all", o.drawAll, "Headless: draw every frame, not only those written as screenshots");
  cli.add_flag("--check", o.check, "Check every content asset and exit (1 when there is a problem)");
  cli.add_flag("--list-levels", o.listLevels, "Print every level id of the content and exit");
  auto* seed = cli.add_option("--seed", o.seed, "Seed of the random generator");
  // An empty value would quietly mean the default (for --data-dir the player's own folder).
  const CLI::Validator nonEmpty(
      [](std::string& v) { return v.empty() ? std::string("needs a value, not an empty one") : std::string(); }, "",
      "NONEMPTY");
  // Must come after the last add_option, as it covers only the options registered so far. Flags
  // take no value and are skipped.
  for (CLI::Option* opt : cli.get_options())
    if (opt->get_type_size_max() > 0) opt->check(nonEmpty);
  // CallForHelp is itself a ParseError, so its handler has to come first; otherwise --help would
  // end with code 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::cout << cli.help();
    exitCode = 0;
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    std::cerr << "peekfind: " << e.what() << "\n(run peekfind --help for the options)\n";
    exitCode = 2;
    return std::nullopt;
  }
  // Lets each check below end the parse in one statement: it prints the message, sets code 2 and
  // returns the empty result.
  auto fail = [&](const std::string& msg) -> std::optional<Options> {
    std::cerr << "peekfind: " << msg << "\n";
    exitCode = 2;
    return std::nullopt;
  };
  // Tells a typed --seed 0 from no seed at all, as both leave o.seed at 0.
  o.seedSet = seed->count() > 0;
  if (!window.empty()) {
    if (auto m = CheckWindowSize(window, o.width, o.height); !m.empty()) return fail(m);
    o.windowSet = true;
  }
  if (!lang.empty()) {
    if (auto m = CheckLanguage(lang); !m.empty()) return fail(m);
    o.lang = lang;
  }
  for (const std::string& s : shots) {
    Screenshot shot;
    if (auto m = CheckScreenshot(s, shot); !m.empty()) return fail(m);
    o.screenshots.push_back(shot);
  }
  // The default 0 means real frame time and lies outside this range, so the test applies only when
  // the option was typed: 0.016 passes, a typed 0 does not.
  if (cli.count("--fixed-dt") && (!std::isfinite(fixedDt) || fixedDt < kMinFixedDt || fixedDt > 1))
    return fail("--fixed-dt must be a number of seconds from 0.001 to 1 (shorter frames would make a run without end)");
  o.fixedDt = fixedDt;
  if (cli.count("--seconds") && (!std::isfinite(seconds) || seconds < 0))
    return fail("--seconds must be a number of seconds >= 0");
  o.seconds = seconds;
  // Giving a count switches autoplay on by itself, and 0 is a valid count. The same goes for
  // --autoplay-levels below, except that it starts at 1.
  if (cli.count("--autoplay-finds")) {
    if (finds < 0) return fail("--autoplay-finds must be 0 or more");
    o.autoplayFinds = finds;
    o.autoplay = true;
  }
  if (cli.count("--autoplay-levels")) {
    if (levels < 1) return fail("--autoplay-levels must be 1 or more");
    o.autoplayLevels = levels;
    o.autoplay = true;
  }
  if (!o.contentDir.empty() && !std::filesystem::is_directory(o.contentDir))
    return fail("--content " + o.contentDir + " is not a folder");
  std::error_code ec;
  // A data folder that does not exist yet is accepted; only an existing path of another kind is
  // refused. --content, in contrast, must already be a folder.
  if (std::filesystem::exists(o.dataDir, ec) && !std::filesystem::is_directory(o.dataDir, ec))
    return fail("--data-dir " + o.dataDir + " is not a folder");
  if (o.headless && o.fullscreen) return fail("--fullscreen and --headless cannot be used together");
  exitCode = 0;
  return o;
}

}  // namespace app
