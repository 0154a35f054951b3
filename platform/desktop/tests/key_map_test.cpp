/*
 * virtualKeyOf maps GDK key values to Windows virtual keys, and keyvalOf goes the other way for
 * keys the program synthesises.
 */
#include "platform/desktop/key_map.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "platform/win_constants.h"

namespace ztk::desktop {
namespace {

TEST(KeyMap, LettersAreUpperCaseWhateverTheShift) {
  // A letter maps to the upper-case code whatever the case of the key value.
  EXPECT_EQ(virtualKeyOf(GDK_KEY_a), 'A');
  EXPECT_EQ(virtualKeyOf(GDK_KEY_A), 'A');
  EXPECT_EQ(virtualKeyOf(GDK_KEY_7), '7');
}

TEST(KeyMap, TheKeysTheShellWatches) {
  EXPECT_EQ(virtualKeyOf(GDK_KEY_Escape), win::VK_ESCAPE);
  EXPECT_EQ(virtualKeyOf(GDK_KEY_Return), win::VK_RETURN);
  EXPECT_EQ(virtualKeyOf(GDK_KEY_KP_Enter), win::VK_RETURN);
  // Right-hand Alt and Shift give the generic codes, not side-specific ones.
  EXPECT_EQ(virtualKeyOf(GDK_KEY_Alt_R), win::VK_MENU);
  EXPECT_EQ(virtualKeyOf(GDK_KEY_Shift_R), win::VK_SHIFT);
  EXPECT_EQ(virtualKeyOf(GDK_KEY_Menu), win::VK_APPS);
  EXPECT_EQ(virtualKeyOf(GDK_KEY_Tab), win::VK_TAB);
  EXPECT_EQ(virtualKeyOf(GDK_KEY_F12), 0x7Bu);
}

TEST(KeyMap, SynthesisedKeysMapBack) {
  for (unsigned vk : {win::VK_CONTROL, win::VK_APPS, win::VK_ESCAPE, unsigned('Q'), 0x70u}) {
    EXPECT_EQ(virtualKeyOf(keyvalOf(vk)), vk) << vk;
  }
  // A virtual key with no key value gives 0.
  EXPECT_EQ(keyvalOf(0xFF), 0u);
}

}  // namespace
}  // namespace ztk::desktop
