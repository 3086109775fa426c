#include "app/QuitOnSignal.h"

#include <csignal>
#include <memory>

#include "engine/runtime/Runtime.h"

namespace kelvora {

namespace {
// Written only by the handler; a plain flag is all a handler may safely touch.
volatile std::sig_atomic_t g_signal = 0;

void OnSignal(int signal) { g_signal = signal; }
}  // namespace

void QuitOnSignal::Install(engine::Runtime& runtime) {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // Once handled, the next one ends the process: a stuck shutdown can still be stopped.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  runtime.AddModule(std::make_unique<QuitOnSignal>());
}

int QuitOnSignal::received() { return g_signal; }

void QuitOnSignal::OnPhase(engine::FramePhase phase, engine::Runtime& runtime) {
  if (phase == engine::FramePhase::PollInput && g_signal != 0) runtime.Quit();
}

}  // namespace kelvora
