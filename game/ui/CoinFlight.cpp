#include "game/ui/CoinFlight.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace kelvora {

ENGINE_COMPONENT(CoinFlight);

namespace {
// Where `target`'s centre lies among the children of `box`, as an offset from the box's centre;
// read through the screen, so whatever the box's own scale is at the moment drops out.
glm::vec2 OffsetIn(const engine::UiPlacement& box, const engine::Transform* target) {
  engine::UiSystem* ui = engine::UiSystem::Current();
  engine::UiPlacement at;
  if (!ui || !target || !ui->Locate(*target->gameObject(), at)) return glm::vec2(0);
  return box.FromScreen(at.screenCenter()) - box.rect.center();
}
}  // namespace

int CoinFlight::Pictures(int won) const {
  if (won <= 0) return 0;
  const int usable = int(std::min(coins.size(), kMaxCoins));
  const int wanted = coinsPerPicture > 0 ? won / coinsPerPicture : usable;
  return std::clamp(wanted, std::min(minPictures, usable), usable);
}

float CoinFlight::Gap(int n) const {
  // Far enough apart that each step of the counter can be read; closer for many coins.
  return n > 1 ? std::min(stagger, spreadSeconds / float(n - 1)) : 0.0f;
}

void CoinFlight::Fly(int before, int won) {
  HideCoins();
  _before = before;
  _won = std::max(0, won);
  _count = Pictures(_won);
  _gap = Gap(_count);
  _landed = 0;
  _time = 0;
  _pulse = -1;
  if (engine::Transform* icon = to.get()) icon->setLocalScale(glm::vec3(1));
  if (counter) counter->setText(std::to_string(before));
  _flying = _count > 0;
  if (!_flying) return;

  engine::UiSystem* ui = engine::UiSystem::Current();
  engine::UiPlacement box;
  const bool placed = ui && ui->Locate(*gameObject(), box);
  const glm::vec2 origin = placed ? OffsetIn(box, from.get()) : glm::vec2(0);
  _end = placed ? OffsetIn(box, to.get()) : glm::vec2(0);
  // A row across the gain, every other one a little higher; each arc first rises and fans out
  // away from the middle, then drops into the counter.
  const float step = _count > 1 ? std::min(spread, rowWidth / float(_count - 1)) : 0.0f;
  for (int i = 0; i < _count; ++i) {
    const float side = (float(i) - float(_count - 1) * 0.5f) * step;
    _start[size_t(i)] = origin + glm::vec2(side, (i % 2) ? 14.0f : -14.0f);
    _bend[size_t(i)] = _start[size_t(i)] + glm::vec2(side * 1.2f, burst);
  }
}

void CoinFlight::Update() {
  if (!_flying) return;
  const float dt = engine::Time::deltaTime();
  _time += dt;
  const float flight = std::max(flightSeconds, 0.01f);  // a template's 0 would divide by nothing
  for (int i = 0; i < _count; ++i) {
    engine::Transform* coin = coins[size_t(i)].get();
    const float t = (_time - startDelay - float(i) * _gap) / flight;
    if (t < 0 || i < _landed) continue;
    if (t >= 1) {
      if (coin) coin->gameObject()->SetActive(false);
      Land();
      continue;
    }
    if (!coin) continue;
    if (!coin->gameObject()->activeSelf()) coin->gameObject()->SetActive(true);
    // A quadratic arc, a little faster at its end: the coin is drawn into the counter.
    const float u = 0.5f * t + 0.5f * t * t;
    const float a = 1 - u;
    const glm::vec2 p = a * a * _start[size_t(i)] + 2 * a * u * _bend[size_t(i)] + u * u * _end;
    coin->setLocalPosition(glm::vec3(p, 0));
    const float s = t < 0.3f ? 0.6f + 0.4f * (t / 0.3f) : 1.0f - 0.25f * ((t - 0.3f) / 0.7f);
    coin->setLocalScale(glm::vec3(s, s, 1));
  }
  if (_pulse >= 0) {
    _pulse += dt;
    const float k = std::clamp(1 - _pulse / pulseSeconds, 0.0f, 1.0f);
    const float s = 1 + (pulseScale - 1) * k;
    if (engine::Transform* icon = to.get()) icon->setLocalScale(glm::vec3(s, s, 1));
    if (k == 0) _pulse = -1;
  }
  if (_landed == _count && _pulse < 0) _flying = false;
}

void CoinFlight::Land() {
  ++_landed;
  // Whole coins at each step; the last one lands on the exact total.
  const int shown = _before + int((long long)_won * _landed / _count);
  if (counter) counter->setText(std::to_string(shown));
  _pulse = 0;
}

void CoinFlight::OnDisable() {
  // Cut short (the overlay closed): the next flight starts clean.
  _flying = false;
  if (engine::Transform* icon = to.get()) icon->setLocalScale(glm::vec3(1));
}

void CoinFlight::HideCoins() {
  for (const engine::Ref<engine::Transform>& coin : coins)
    if (coin && coin->gameObject()->activeSelf()) coin->gameObject()->SetActive(false);
}

}  // namespace kelvora
