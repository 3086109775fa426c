#include "engine/render/RenderScaleControl.h"

#include <algorithm>
#include <cmath>

namespace engine {

RenderScaleControl::RenderScaleControl(RenderScaleSettings settings) : _s(settings), _hold(settings.hold) {
  _s.floor = std::clamp(_s.floor, 0.1f, 1.0f);
  _s.step = std::max(_s.step, 0.01f);
  _s.window = std::max(_s.window, 1);
  // Whole steps, so the scales are the same every time (0.7, not 0.70000005).
  _lowest = int(std::floor((1.0f - _s.floor) / _s.step + 1e-4f));
}

float RenderScaleControl::StartFrom(float sceneAtOne, float sceneAtFloor, float restMs) {
  if (!(sceneAtOne >= 0) || !(sceneAtFloor >= 0) || !(restMs >= 0) ||
      !std::isfinite(sceneAtOne + sceneAtFloor + restMs))
    return _scale;
  const float f2 = _s.floor * _s.floor;
  const float perPixel = f2 < 1 ? std::max(0.0f, sceneAtOne - sceneAtFloor) / (1 - f2) : 0.0f;
  const float fixed = std::max(0.0f, sceneAtOne - perPixel);
  const float limit = _s.lowerAbove * _s.budgetMs;
  int level = 0;
  for (; level < _lowest; ++level) {
    const float s = 1.0f - float(level) * _s.step;
    if (restMs + fixed + perPixel * s * s <= limit) break;
  }
  _level = level;
  _scale = level >= _lowest ? _s.floor : 1.0f - float(level) * _s.step;
  _sum = 0;
  _count = 0;
  _slow = 0;
  _holdLeft = _level > 0 ? _hold : 0;
  _justRaised = false;
  return _scale;
}

float RenderScaleControl::Add(float frameMs) {
  // A hitch counts as a slow frame, not as ten: it must not outweigh the frames around it.
  if (!std::isfinite(frameMs) || frameMs < 0) frameMs = 0;
  _sum += std::min(frameMs, 2 * _s.budgetMs);
  if (frameMs > _s.budgetMs) ++_slow;
  if (++_count < _s.window) return _scale;
  const float mean = float(_sum / _count);
  const int slow = _slow;
  _sum = 0;
  _count = 0;
  _slow = 0;
  auto scaleOf = [this](int level) { return level >= _lowest ? _s.floor : 1.0f - float(level) * _s.step; };

  if ((mean > _s.lowerAbove * _s.budgetMs || slow > _s.slowAllowed) && _level < _lowest) {
    _scale = scaleOf(++_level);
    // Undoing a raise at once means the raise was a guess too far: wait longer for the next.
    if (_justRaised) _hold = std::min(_hold * 2, _s.maxHold);
    _holdLeft = _hold;
    _justRaised = false;
    return _scale;
  }
  if (_justRaised) _hold = _s.hold;  // the raise held
  _justRaised = false;
  if (_holdLeft > 0) {
    --_holdLeft;
    return _scale;
  }
  if (_level > 0) {
    const float next = scaleOf(_level - 1);
    const float grown = mean * (next * next) / (_scale * _scale);  // the pass's cost goes with its pixels
    if (grown < _s.raiseBelow * _s.budgetMs && slow == 0) {
      _scale = scaleOf(--_level);
      _justRaised = true;
    }
  }
  return _scale;
}

}  // namespace engine
