/*
 * Builds one JSON object from a level's result, with no newline at the end.
 */
#include "game/autoplay/LevelResult.h"

#include <cmath>

#include "engine/core/Trace.h"

namespace kelvora {

std::string LevelResult::ToJsonLine() const {
  std::string out = "{\"level\":" + std::to_string(level) + ",\"result\":\"" + (win ? "win" : "loss") +
                    "\",\"winner\":" + std::to_string(winner) + ",\"score\":" + std::to_string(score) +
                    ",\"coins\":" + std::to_string(coins) + ",\"game_seconds\":";
  // Rounded to hundredths of a second: 12.346 gives 1234.6, rounds to 1235 and becomes 12.35.
  engine::Trace::AppendNumber(out, std::round(game_seconds * 100) / 100);
  out += ",\"frames\":" + std::to_string(frames) + "}";
  return out;
}

}  // namespace kelvora
