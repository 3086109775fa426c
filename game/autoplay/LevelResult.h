#pragma once
#include <cstdint>
#include <string>

namespace kelvora {

// How one level played by the autoplay pilot ended.
struct LevelResult {
  int level = 0;  // zero-based level index that was played
  bool win = false;
  int winner = 0;           // lane of the racer that decided the race (0: the player)
  int score = 0;            // zone value of the kick; 0 on a loss
  int coins = 0;            // the profile's coin balance after the level
  double game_seconds = 0;  // scaled time from the race start to the decision
  uint64_t frames = 0;      // frames from the race start to the decision

  // {"level":L,"result":"win"|"loss","winner":ID,"score":Z,"coins":C,"game_seconds":T,"frames":F}
  std::string ToJsonLine() const;
};

}  // namespace kelvora
