/*
 * Plays full headless races across levels and seeds and prints the results without asserting
 * anything; gtest skips it unless disabled tests are requested.
 */
#include <cstdio>
#include <gtest/gtest.h>

#include "tests/game/autoplay/AutoplayFixture.h"

namespace kelvora::test {
namespace {

// Sweep for tuning: KELVORA_SEEDS seeds over every level index 0 to 6, one line per race.
TEST(DISABLED_AutoplaySweep, EveryLevelOverManySeeds) {
  const char* env = std::getenv("KELVORA_SEEDS");
  const int seeds = env ? std::atoi(env) : 20;
  const char* only = std::getenv("KELVORA_LEVEL");
  int wins = 0, races = 0;
  double longest = 0;
  // KELVORA_LEVEL sets both bounds, so 3 plays level 3 alone; with neither variable set, 7 levels
  // times 20 seeds give 140 races.
  for (int level = only ? std::atoi(only) : 0; level <= (only ? std::atoi(only) : 6); ++level)
    for (int seed = 1; seed <= seeds; ++seed) {
      AutoplayRun run;
      const bool ok = run.Play(level, uint64_t(seed));
      // A true ok guarantees that result holds a value; undecided races still count in the total.
      std::printf("seed %2d %s\n", seed, ok ? run.result->ToJsonLine().c_str() : "UNDECIDED");
      std::fflush(stdout);
      ++races;
      if (ok && run.result->win) ++wins;
      if (ok && run.result->game_seconds > longest) longest = run.result->game_seconds;
    }
  std::printf("wins %d of %d, longest race %.1f s\n", wins, races, longest);
}

}  // namespace
}  // namespace kelvora::test
