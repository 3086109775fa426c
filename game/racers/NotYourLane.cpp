/*
 * A countdown in _left drives the word: Trigger refills it and Update drains it, hiding the label
 * once it runs out.
 */
#include "game/racers/NotYourLane.h"

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace kelvora {

ENGINE_COMPONENT(NotYourLane);

namespace {
constexpr float kPopSeconds = 0.18f;
}  // namespace

void NotYourLane::Awake() {
  if (label) label->SetActive(false);
}

void NotYourLane::Trigger() {
  engine::GameObject* word = label.get();
  if (!word) return;
  // Calls while time is left only refill it; restarting the pop on every frame of pushing would
  // hold the word near scale 0.3.
  if (_left <= 0) {
    word->SetActive(true);
    engine::Tween::KillAll(word);
    word->transform()->setLocalScale(glm::vec3(0.3f));
    engine::Tween::Scale(word->transform(), 1.0f, kPopSeconds).SetEase(engine::Ease::OutBack);
  }
  _left = seconds;
}

void NotYourLane::Update() {
  if (_left <= 0) return;
  _left -= engine::Time::deltaTime();
  if (_left <= 0 && label) label->SetActive(false);
}

}  // namespace kelvora
