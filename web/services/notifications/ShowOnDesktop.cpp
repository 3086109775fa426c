// In the browser a due notification is shown with the Notifications API, while the page is open
// and only if the player allowed it (the page asks once, on a touch). A closed page shows
// nothing: there is no push service behind the game.
#include <emscripten.h>

#include "services/notifications/LocalNotificationService.h"

namespace services {

void LocalNotificationService::ShowOnDesktop(const LocalNotification& n) {
  EM_ASM({
    if (typeof Notification === 'undefined' || Notification.permission !== 'granted') return;
    try {
      new Notification(UTF8ToString($0), { body: UTF8ToString($1), icon: 'icon-192.png' });
    } catch (e) {
      // Some phones show notifications only from a service worker.
      if (navigator.serviceWorker) navigator.serviceWorker.ready.then(function (r) {
        r.showNotification(UTF8ToString($0), { body: UTF8ToString($1), icon: 'icon-192.png' });
      });
    }
  }, n.title.c_str(), n.text.c_str());
}

}  // namespace services
