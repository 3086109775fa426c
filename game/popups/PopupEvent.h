#pragma once
#include <functional>

namespace kelvora::PopupSystem {

class BasePopup;

// What listeners of the popup manager's open and close events are handed: the popup concerned.
using PopupEvent = std::function<void(BasePopup*)>;

}  // namespace kelvora::PopupSystem
