// Key messages from GDK events. X reports auto-repeat as further presses
// without releases in between, which is how we tell a repeat.
#include "platform/desktop/key_messages.h"

#include "platform/win_constants.h"

namespace ztk::desktop {

unsigned modifiersOf(unsigned state) {
  unsigned modifiers = 0;
  if (state & GDK_MOD1_MASK) modifiers |= win::MOD_ALT;
  if (state & GDK_CONTROL_MASK) modifiers |= win::MOD_CONTROL;
  if (state & GDK_SHIFT_MASK) modifiers |= win::MOD_SHIFT;
  return modifiers;
}

InputMessage keyMessage(const GdkEventKey* event, unsigned vk, std::set<unsigned>& down) {
  bool press = event->type == GDK_KEY_PRESS;
  InputMessage message;
  message.wParam = vk;
  message.modifiers = modifiersOf(event->state);
  // The state is the one before this event; Alt's own press already counts.
  if (press && vk == win::VK_MENU) message.modifiers |= win::MOD_ALT;
  bool alt = (message.modifiers & win::MOD_ALT) != 0;
  if (press) {
    message.message = alt ? win::WM_SYSKEYDOWN : win::WM_KEYDOWN;
    message.repeat = !down.insert(vk).second;
  } else {
    message.message = alt ? win::WM_SYSKEYUP : win::WM_KEYUP;
    down.erase(vk);
  }
  return message;
}

}  // namespace ztk::desktop
