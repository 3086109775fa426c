// The kelvora executable: the game in a window, or the same frames headless for tests,
// benchmarks and tools. Options are a contract with tools outside the code.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "services/clock/IDeviceClock.h"

#include "app/AppOptions.h"
#include "app/GameApp.h"

namespace {
// CLI11's range checks let NaN through (every comparison with it is false), and a NaN or an
// infinite frame length or run time never ends the run.
const CLI::Validator kFinite(
    [](std::string& text) {
      double value = 0;
      // Text that is no number and text that reads as NaN or infinity end in the same message:
      // lexical_cast rejects the first, isfinite the second.
      if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value))
        return "must be a finite number, not " + text;
      // CLI11 takes an empty string as a pass and any other text as the error to show.
      return std::string();
    },
    "FINITE");

// The wall clock a run may start at: the times the game keeps (notifications, day counts) are
// written as YYYY-MM-DDTHH:MM:SS, which holds years 1970 to 9999 only.
const CLI::Validator kLocalTime(
    [](std::string& text) {
      int64_t seconds = 0;
      if (!services::ParseLocalTime(text, seconds)) return "must be a local time YYYY-MM-DDTHH:MM:SS, not " + text;
      // GameApp::Begin reads a negative start as none given and takes the system clock instead, so
      // a time before 1970 has to be refused here.
      if (seconds < 0 || seconds > services::kLatestLocalSeconds)
        return "must be from 1970-01-01T00:00:00 to 9999-12-31T23:59:59, not " + text;
      return std::string();
    },
    "TIME");
}  // namespace

int main(int argc, char** argv) {
  // Each option below is bound to a field of this object by reference, so a field keeps its
  // AppOptions default when its option is left out; the seed alone is filled in later.
  kelvora::AppOptions o;
  CLI::App cli{"Kelvora: push a snowball, build your bridge, win the race."};
  cli.add_flag("--headless", o.headless, "run the same frames with no window and no GPU");
  cli.add_flag("--autoplay", o.autoplay, "a built-in pilot plays as a person would");
  // Checks run on given values only: --levels 0 is refused, although the default 0 stays valid and
  // means no limit.
  cli.add_option("--levels", o.levels, "with --autoplay: stop after N levels have ended")->check(CLI::PositiveNumber);
  // The default -1 means no limit and cannot be typed; 0 passes and counts as a limit, since
  // RunGame and GameApp::done test for >= 0.
  cli.add_option("--seconds", o.seconds, "stop after S seconds of real (headless: simulated) time")
      ->check(kFinite & CLI::NonNegativeNumber);
  auto* seedOption = cli.add_option("--seed", o.seed, "seed of the random generator (default: from the clock)");
  // At the lower bound one simulated second takes 10000 frames, at the upper bound a single one.
  cli.add_option("--fixed-dt", o.fixedDt, "headless frame length in seconds")->check(kFinite & CLI::Range(1e-4, 1.0));
  cli.add_option("--data-dir", o.dataDir, "the data folder (settings.db, logs, analytics)");
  cli.add_option("--trace", o.tracePath, "write the trace as JSON lines to FILE");
  cli.add_option("--trace-every", o.traceEvery, "also write a snapshot record every N frames")
      ->check(CLI::PositiveNumber);
  cli.add_flag("--offline", o.offline, "the device reports no network reachability");
  cli.add_option("--screenshot", o.screenshotPath, "window mode: save the frame shown at --screenshot-at as PNG");
  cli.add_option("--screenshot-at", o.screenshotAt, "seconds after start for --screenshot")
      ->check(kFinite & CLI::NonNegativeNumber);
  cli.add_option("--width", o.width, "window width")->check(CLI::Range(120, 8192));
  cli.add_option("--height", o.height, "window height")->check(CLI::Range(120, 8192));
  cli.add_option("--assets", o.assetsDir, "the assets folder (default: the source tree's)");
  cli.add_option("--record", o.recordPath,
                 "write every input event that reached the input queue, with its frame, the seed, the window size "
                 "and the build version, to FILE");
  // A recording's header, when present, replaces the seed, window size, frame length and language
  // given here; a script without one leaves them in force.
  cli.add_option("--replay", o.replayPath,
                 "feed a recording (or a script of steps, docs/replay.md) back through the same input queue; the run "
                 "stops where the recording stopped")
      ->check(CLI::ExistingFile);
  // check() tests a copy of the text, so "fr" passes and reaches o.lang still in lower case.
  cli.add_option("--lang", o.lang,
                 "the device language for this run (ZH, EN, FR, DE, IT, JP, KR, PT, RU, ES, VI; counts while no "
                 "language is stored yet); default from the desktop locale")
      ->check(CLI::IsMember({"ZH", "EN", "FR", "DE", "IT", "JP", "KR", "PT", "RU", "ES", "VI"}, CLI::ignore_case));
  // GameApp treats any word but "fail" as fill, so this check keeps a misspelt "fail" from quietly
  // loading ads.
  cli.add_option("--ads", o.ads, "local ads: fill (default) loads every request, fail fails every load")
      ->check(CLI::IsMember({"fill", "fail"}));
  cli.add_option("--remote-config", o.remoteConfig, "remote configuration from an http:// URL or a FILE");
  // Zero must stay inside the range, as it selects the adaptive scale.
  cli.add_option("--render-scale", o.renderScale,
                 "window mode: draw the 3D scene at this share of the window's size (the interface stays full size); "
                 "0 (default) adapts it to the frame time")
      ->check(kFinite & CLI::Range(0.0, 1.0));
  cli.add_option("--frame-log", o.frameLogPath,
                 "window mode: write one JSON line per frame shown (frame, wall clock, frame and render time, scale)");
  cli.add_option("--now", o.now, "the local wall clock at start, YYYY-MM-DDTHH:MM:SS (1970 to 9999); then it runs on")
      ->check(kLocalTime);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help arrives here as an exception too; exit() prints the help or the error and returns the
    // matching status, 0 for help.
    return cli.exit(e);
  }
  // Asking count() instead of testing for 0 lets --seed 0 be a real seed. This has to follow the
  // parse, which does the counting.
  if (seedOption->count() == 0) o.seed = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
  return kelvora::RunGame(std::move(o));
}
