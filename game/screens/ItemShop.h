#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include "game/profile/PlayerSkin.h"

namespace kelvora {

class PanelShop;

// One cell of the shop's grid: the skin's picture in a frame. The frame is sprChoose for the
// worn (or, during the unlock reel, the highlighted) skin and sprNormal otherwise; the picture
// is plain for an owned skin and a dark shadow for a locked one. Its button wears an owned skin.
class ItemShop : public engine::Component {
 public:
  PlayerSkin skin = PlayerSkin::Skin_0;
  engine::Ref<PanelShop> mng;
  engine::Ref<engine::Image> imgLayout;
  engine::Ref<engine::Image> imgIcon;
  // Picture names of the two frames.
  std::string sprChoose;
  std::string sprNormal;
  // The cell's button (the Button on this object when unset).
  engine::Ref<engine::Button> btnSelect;

  static void reflect(engine::Reflector& r) {
    r.field("skin", &ItemShop::skin)
        .field("mng", &ItemShop::mng)
        .field("imgLayout", &ItemShop::imgLayout)
        .field("imgIcon", &ItemShop::imgIcon)
        .field("sprChoose", &ItemShop::sprChoose)
        .field("sprNormal", &ItemShop::sprNormal)
        .field("btnSelect", &ItemShop::btnSelect);
  }

  void Awake() override;

  // Frame from the worn skin, picture from ownership.
  void Refresh();
  // The reel's highlight: sprChoose when this cell's skin is skinId, else sprNormal.
  void OnSelect(PlayerSkin skinId);
  void UnSelect();
  // The cell's button: wears the skin when it is owned; a locked cell does nothing.
  void BtnSelect();
  // Unlocks this cell's skin (when it is not owned yet): owned, worn, on the stage.
  void UnClock();

  bool chosen() const { return imgLayout && imgLayout->picture == sprChoose; }

 private:
  void SetFrame(bool choose);
};

}  // namespace kelvora
