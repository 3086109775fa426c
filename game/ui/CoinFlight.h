#pragma once
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

namespace kelvora {

// Coins won flying into a coin counter: a handful of coin pictures burst out of where the
// gain shows and arc one after another into the counter's coin, and the counter steps up as
// each one lands, reaching the new balance with the last. On the object whose children the
// coins are; they are authored there once and reused by every flight, so a flight makes
// nothing and a frame of it allocates nothing. Game time, so the flight keeps step with the
// waits of the level's end.
class CoinFlight : public engine::Component {
 public:
  static constexpr size_t kMaxCoins = 12;

  // The coin pictures, hidden between flights (at most kMaxCoins are used).
  std::vector<engine::Ref<engine::Transform>> coins;
  // Where they start (the gain) and where they land (the counter's coin, which pulses).
  engine::Ref<engine::Transform> from;
  engine::Ref<engine::Transform> to;
  engine::Ref<engine::Text> counter;
  // One picture for so many coins won, at least minPictures, at most the pictures there are.
  int coinsPerPicture = 100;
  int minPictures = 3;
  float startDelay = 0.15f;     // s after Fly, while the box pops in
  float stagger = 0.09f;        // s between two coins, at most
  float spreadSeconds = 0.3f;   // s from the first coin's start to the last one's, at most
  float flightSeconds = 0.32f;  // s of each coin's arc
  float spread = 70;            // px between two coins at the start, at most
  float rowWidth = 360;         // px from the first coin to the last at the start, at most
  float burst = 300;            // px the arc bends up toward, above the start
  float pulseSeconds = 0.15f;
  float pulseScale = 1.3f;

  static void reflect(engine::Reflector& r) {
    r.field("coins", &CoinFlight::coins)
        .field("from", &CoinFlight::from)
        .field("to", &CoinFlight::to)
        .field("counter", &CoinFlight::counter)
        .field("coinsPerPicture", &CoinFlight::coinsPerPicture)
        .field("minPictures", &CoinFlight::minPictures)
        .field("startDelay", &CoinFlight::startDelay)
        .field("stagger", &CoinFlight::stagger)
        .field("spreadSeconds", &CoinFlight::spreadSeconds)
        .field("flightSeconds", &CoinFlight::flightSeconds)
        .field("spread", &CoinFlight::spread)
        .field("rowWidth", &CoinFlight::rowWidth)
        .field("burst", &CoinFlight::burst)
        .field("pulseSeconds", &CoinFlight::pulseSeconds)
        .field("pulseScale", &CoinFlight::pulseScale);
  }

  // Shows `before` on the counter and sends the pictures for `won` coins, landing at `before +
  // won`. Starts over when a flight is under way; with nothing won, only the counter is set.
  void Fly(int before, int won);
  bool flying() const { return _flying; }

  void Update() override;
  void OnDisable() override;

 private:
  int Pictures(int won) const;
  // Seconds between two coins of a flight of n.
  float Gap(int n) const;
  void Land();
  void HideCoins();

  bool _flying = false;
  float _time = 0;
  int _before = 0;
  int _won = 0;
  int _count = 0;
  int _landed = 0;
  float _gap = 0;
  float _pulse = -1;  // s into the counter's pulse; < 0: none
  // Each coin's start, the point its arc bends toward, and the landing point, in the space of
  // this object's children (offsets from its centre).
  std::array<glm::vec2, kMaxCoins> _start{};
  std::array<glm::vec2, kMaxCoins> _bend{};
  glm::vec2 _end{0};
};

}  // namespace kelvora
