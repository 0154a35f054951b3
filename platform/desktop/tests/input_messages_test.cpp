/*
 * GDK key and button events become Windows-style messages here. keyMessage takes the event, its
 * virtual key and a set of keys currently down, which it updates between calls; that set is how a
 * second press without a release is marked as a repeat. Alt, held in the event state, turns key
 * messages into their system forms. buttonMessage returns nothing for events with no matching
 * message.
 */
#include "platform/desktop/input_messages.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "platform/win_constants.h"

namespace ztk::desktop {
namespace {

using namespace win;

// Only type and state are set; the key itself is passed to keyMessage separately as a virtual key.
GdkEventKey key(GdkEventType type, unsigned state) {
  GdkEventKey event{};
  event.type = type;
  event.state = state;
  return event;
}

GdkEventButton button(GdkEventType type, unsigned number, unsigned state, double x = 5, double y = 7) {
  GdkEventButton event{};
  event.type = type;
  event.button = number;
  event.state = state;
  event.x = x;
  event.y = y;
  return event;
}

TEST(InputMessages, EnterReleasedWhileAltIsHeldIsASystemKeyWithAlt) {
  std::set<unsigned> down;
  auto press = key(GDK_KEY_PRESS, GDK_MOD1_MASK);
  // The press puts VK_RETURN into down, so the release that follows is matched against it.
  keyMessage(&press, VK_RETURN, down);
  auto release = key(GDK_KEY_RELEASE, GDK_MOD1_MASK);
  auto message = keyMessage(&release, VK_RETURN, down);
  EXPECT_EQ(message.message, WM_SYSKEYUP);
  EXPECT_EQ(message.wParam, VK_RETURN);
  EXPECT_EQ(message.modifiers, MOD_ALT);
}

TEST(InputMessages, AltsOwnPressAlreadyCountsAsAlt) {
  std::set<unsigned> down;
  auto press = key(GDK_KEY_PRESS, 0);
  // With state 0, the Alt key itself makes the message a system one, before its mask shows in the
  // state.
  EXPECT_EQ(keyMessage(&press, VK_MENU, down).message, WM_SYSKEYDOWN);
}

TEST(InputMessages, APressWithoutReleaseIsARepeat) {
  std::set<unsigned> down;
  auto press = key(GDK_KEY_PRESS, 0);
  auto release = key(GDK_KEY_RELEASE, 0);
  EXPECT_FALSE(keyMessage(&press, VK_ESCAPE, down).repeat);
  EXPECT_TRUE(keyMessage(&press, VK_ESCAPE, down).repeat);
  // The release takes the key out of down, so the next press is fresh again.
  EXPECT_EQ(keyMessage(&release, VK_ESCAPE, down).message, WM_KEYUP);
  EXPECT_FALSE(keyMessage(&press, VK_ESCAPE, down).repeat);
}

TEST(InputMessages, ButtonFlagsIncludeThePressedButtonNotTheReleasedOne) {
  auto press = button(GDK_BUTTON_PRESS, 3, GDK_SHIFT_MASK);
  auto down = buttonMessage(&press);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->message, WM_RBUTTONDOWN);
  // The press state holds only Shift, yet MK_RBUTTON is in the flags. On release, GDK_BUTTON3_MASK
  // is in the state but the flags drop it.
  EXPECT_EQ(down->wParam, MK_RBUTTON | MK_SHIFT);
  EXPECT_EQ(down->x, 5);
  EXPECT_EQ(down->y, 7);
  auto release = button(GDK_BUTTON_RELEASE, 3, GDK_BUTTON3_MASK);
  auto up = buttonMessage(&release);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->message, WM_RBUTTONUP);
  EXPECT_EQ(up->wParam, 0u);
}

TEST(InputMessages, DoubleClicksAndButtonsWindowsHasNoMessageFor) {
  auto twice = button(GDK_2BUTTON_PRESS, 1, 0);
  EXPECT_EQ(buttonMessage(&twice)->message, WM_LBUTTONDBLCLK);
  auto middle = button(GDK_BUTTON_PRESS, 2, 0);
  EXPECT_EQ(buttonMessage(&middle)->message, WM_MBUTTONDOWN);
  auto thrice = button(GDK_3BUTTON_PRESS, 1, 0);
  // A triple click and button 8 have no message, so the result is empty.
  EXPECT_FALSE(buttonMessage(&thrice));
  auto back = button(GDK_BUTTON_PRESS, 8, 0);
  EXPECT_FALSE(buttonMessage(&back));
}

}  // namespace
}  // namespace ztk::desktop
