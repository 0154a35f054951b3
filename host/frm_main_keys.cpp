// Escape and Alt+Enter become commands for the movie; the movie still gets
// the keys themselves.
#include "host/frm_main.h"
#include "host/invoke_message.h"
#include "platform/win_constants.h"

namespace ztk {

void TfrmMain::onKey(const InputMessage& message) {
  guarded([&] { onKeyPreview(message); });
}

void TfrmMain::onKeyPreview(const InputMessage& message) {
  using namespace win;
  if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
    FormKeyDown(message.wParam, message.modifiers);
  } else if (message.message == WM_KEYUP || message.message == WM_SYSKEYUP) {
    FormKeyUp(message.wParam, message.modifiers);
  }
}

void TfrmMain::FormKeyDown(unsigned key, unsigned /*modifiers*/) {
  // One command per press: auto-repeat while the key is held sends nothing.
  // Disarmed before the command goes: the player may wait for the movie in
  // an event loop, where the release can arrive and arm again; that arming
  // must stand, or the next press would send nothing.
  if (flags_.escapeArmed && key == win::VK_ESCAPE) {
    flags_.escapeArmed = false;
    sendToMovie(invoke::externalEscape());
  }
}

void TfrmMain::FormKeyUp(unsigned key, unsigned modifiers) {
  if (key == win::VK_ESCAPE) flags_.escapeArmed = true;
  if ((modifiers & win::MOD_ALT) && key == win::VK_RETURN) sendToMovie(invoke::altEnter());
}

void TfrmMain::onHotKey(int /*id*/) {
  // The Applications key is only held so that nobody else gets it.
}

}  // namespace ztk
