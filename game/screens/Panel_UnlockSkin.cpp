#include "game/screens/Panel_UnlockSkin.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/foundation/Timer.h"
#include "game/lang/GameLanguage.h"

namespace kelvora {

ENGINE_COMPONENT(Panel_UnlockSkin);

void Panel_UnlockSkin::Bind() {
  if (_bound) return;
  _bound = true;
  engine::Button* decline = objNoThanks ? objNoThanks->GetComponent<engine::Button>() : nullptr;
  if (!decline) {
    engine::Log::Error("Panel_UnlockSkin '" + name() + "': objNoThanks has no Button; the offer cannot be declined");
    return;
  }
  decline->onClick.AddListener([this] { BtnNoThanks(); });
}

void Panel_UnlockSkin::OnShow(std::function<void()> c, PlayerSkin skin) {
  Bind();
  _action = std::move(c);
  skinId = skin;
  if (txtSkin) txtSkin->setText(GameLanguage::Get("unlock.skin") + std::to_string(int(skin)));
  gameObject()->SetActive(true);
  if (objNoThanks) {
    objNoThanks->SetActive(false);
    engine::Ref<engine::GameObject> decline = objNoThanks;
    Timer::Schedule(this, kDeclineDelay, [decline] {
      if (decline) decline->SetActive(true);
    });
  }
}

void Panel_UnlockSkin::BtnNoThanks() {
  gameObject()->SetActive(false);
  if (auto action = std::exchange(_action, nullptr)) action();
}

}  // namespace kelvora
