// The Desktop port of the simulated desktop; sim_desktop.h lists what it
// implements and what it leaves out.
#include "platform/sim/sim_desktop.h"

#include <exception>

#include "platform/process_exit.h"
#include "platform/sim/sim_command_line.h"
#include "platform/sim/sim_dialog.h"
#include "platform/sim/sim_window.h"
#include "platform/win_constants.h"

namespace ztk::sim {

std::vector<std::string> SimDesktop::arguments() { return splitCommandLine(setup_.commandLine); }

// The taskbar is a strip along the bottom edge spanning the full screen width: a 1024x768 screen
// with a 40-high taskbar gives Rect{0, 728, 1024, 40}.
std::optional<Rect> SimDesktop::taskbarRect() {
  if (!setup_.taskbar) return std::nullopt;
  const Size screen = world_.screen();
  const int h = setup_.taskbar->height;
  return Rect{0, screen.height - h, screen.width, h};
}

unsigned SimDesktop::taskbarState() {
  // Asked without a taskbar window, the shell reports no state bits.
  if (!setup_.taskbar) return 0;
  // Each setting adds its own bit, so a taskbar both on top and auto-hiding reports
  // ABS_ALWAYSONTOP | ABS_AUTOHIDE.
  return (setup_.taskbar->onTop ? win::ABS_ALWAYSONTOP : 0u) | (setup_.taskbar->autoHide ? win::ABS_AUTOHIDE : 0u);
}

std::optional<std::string> SimDesktop::specialFolder(int csidl) {
  if (csidl == win::CSIDL_APPDATA) return setup_.appData;
  if (csidl == win::CSIDL_COMMON_APPDATA) return std::string(kCommonAppData);
  return std::nullopt;
}

void SimDesktop::openAddress(const std::string& address) {
  world_.transcript().line("open " + Transcript::quote(address));
}

int SimDesktop::messageBox(const std::string& caption, const std::string& text, MessageButtons buttons,
                           MessageIcon icon) {
  return runMessageBox(world_, caption, text, buttons, icon);
}

std::unique_ptr<ModalDialog> SimDesktop::createDialog(const DialogLayout& layout, DialogEvents& events) {
  return std::make_unique<SimDialog>(world_, layout, events);
}

// Only the KEYEVENTF_KEYUP bit is read; any other flags are logged as "down".
void SimDesktop::synthesizeKey(unsigned vk, unsigned flags) {
  world_.transcript().line("input " + std::to_string(vk) + ((flags & win::KEYEVENTF_KEYUP) ? " up" : " down"));
}

// The line is written after the world's answer, so the transcript shows whether the registration
// took.
bool SimDesktop::registerHotKey(HotKeyTarget& target, int id, unsigned modifiers, unsigned vk) {
  const bool ok = world_.addHotKey(target, id, modifiers, vk);
  world_.transcript().line("hotkey register " + std::to_string(id) + " " + std::to_string(modifiers) + " " +
                           std::to_string(vk) + (ok ? " ok" : " fail"));
  return ok;
}

void SimDesktop::unregisterHotKey(HotKeyTarget& target, int id) {
  world_.transcript().line("hotkey unregister " + std::to_string(id));
  world_.removeHotKey(target, id);
}

// The window is centred before the world is handed a plain pointer to it; the caller owns it.
std::unique_ptr<Window> SimDesktop::createMainWindow(WindowEvents& events, FlashPlayerEvents& flashEvents) {
  auto window = std::make_unique<SimWindow>(world_, events, flashEvents);
  window->centreOnScreen();
  world_.setMainWindow(window.get());
  return window;
}

void SimDesktop::runMessageLoop() {
  // Reset on each run so that a quit requested earlier does not end a new loop at once.
  quit_ = false;
  while (!quit_) {
    bool more = false;
    try {
      more = nextEvent_ && nextEvent_();
    } catch (const std::exception&) {
      // The application object drops what reaches it; the loop goes on.
      more = true;
    }
    // When the source has run dry, the loop ends quietly only if a handler asked to quit.
    // Otherwise the transcript is muted and ScenarioEnd unwinds the program; with no event source,
    // this happens on the first pass.
    if (!more && !quit_) {
      world_.transcript().mute(true);
      throw ScenarioEnd{};
    }
  }
}

void SimDesktop::exitProcess(int code) {
  // Muted first, so nothing written while ProcessExit unwinds reaches the transcript.
  world_.transcript().mute(true);
  throw ProcessExit{code};
}

bool SimDesktop::filterMessage(unsigned message, unsigned wParam) {
  // Without a filter installed, no message counts as handled.
  return messageFilter_ && messageFilter_(message, wParam);
}

}  // namespace ztk::sim
