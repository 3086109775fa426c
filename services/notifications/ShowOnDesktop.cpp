// How a due notification is shown on the desktop: notify-send, when the desktop has it.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "services/notifications/LocalNotificationService.h"

extern char** environ;

namespace services {

void LocalNotificationService::ShowOnDesktop(const LocalNotification& n) {
  static const bool present = ::access("/usr/bin/notify-send", X_OK) == 0;
  if (!present) return;
  // Arguments, not a command line: the texts cannot be read as shell syntax.
  std::string title = n.title, body = n.text, app = "--app-name=Kelvora";
  char* argv[] = {const_cast<char*>("notify-send"), app.data(), title.data(), body.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, "/usr/bin/notify-send", nullptr, nullptr, argv, environ) == 0) {
    int status = 0;
    // It returns at once; reap it so no zombie stays behind.
    ::waitpid(pid, &status, 0);
  }
}

}  // namespace services
