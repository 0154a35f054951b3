// Input messages from GDK events. X reports auto-repeat as further presses
// without releases in between, which is how we tell a repeat.
#include "platform/desktop/input_messages.h"

#include "platform/win_constants.h"

namespace ztk::desktop {

namespace {

unsigned mouseKeyFlags(unsigned state) {
  unsigned flags = 0;
  if (state & GDK_BUTTON1_MASK) flags |= win::MK_LBUTTON;
  if (state & GDK_BUTTON3_MASK) flags |= win::MK_RBUTTON;
  if (state & GDK_BUTTON2_MASK) flags |= win::MK_MBUTTON;
  if (state & GDK_SHIFT_MASK) flags |= win::MK_SHIFT;
  if (state & GDK_CONTROL_MASK) flags |= win::MK_CONTROL;
  return flags;
}

unsigned buttonFlag(guint button) {
  switch (button) {
    case 1: return win::MK_LBUTTON;
    case 2: return win::MK_MBUTTON;
    case 3: return win::MK_RBUTTON;
    default: return 0;
  }
}

}  // namespace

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

std::optional<InputMessage> buttonMessage(const GdkEventButton* event) {
  static constexpr unsigned down[] = {win::WM_LBUTTONDOWN, win::WM_MBUTTONDOWN, win::WM_RBUTTONDOWN};
  static constexpr unsigned up[] = {win::WM_LBUTTONUP, win::WM_MBUTTONUP, win::WM_RBUTTONUP};
  static constexpr unsigned dbl[] = {win::WM_LBUTTONDBLCLK, win::WM_MBUTTONDBLCLK,
                                     win::WM_RBUTTONDBLCLK};
  if (event->button < 1 || event->button > 3 || event->type == GDK_3BUTTON_PRESS) return std::nullopt;
  unsigned index = event->button - 1;
  InputMessage message;
  message.x = static_cast<int>(event->x);
  message.y = static_cast<int>(event->y);
  message.wParam = mouseKeyFlags(event->state);
  message.modifiers = modifiersOf(event->state);
  // The state is the one before the event: the button itself is added on a
  // press and taken away on a release, as Windows reports it.
  if (event->type == GDK_BUTTON_RELEASE) {
    message.message = up[index];
    message.wParam &= ~buttonFlag(event->button);
  } else {
    message.message = event->type == GDK_2BUTTON_PRESS ? dbl[index] : down[index];
    message.wParam |= buttonFlag(event->button);
  }
  return message;
}

InputMessage motionMessage(const GdkEventMotion* event) {
  return {win::WM_MOUSEMOVE, mouseKeyFlags(event->state), static_cast<int>(event->x),
          static_cast<int>(event->y), modifiersOf(event->state)};
}

InputMessage scrollMessage(const GdkEventScroll* event) {
  return {win::WM_MOUSEWHEEL, mouseKeyFlags(event->state), static_cast<int>(event->x),
          static_cast<int>(event->y), modifiersOf(event->state)};
}

}  // namespace ztk::desktop
