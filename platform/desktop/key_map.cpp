// The key table. Letters map to their upper-case virtual key whatever the
// shift state, as Windows reports them.
#include "platform/desktop/key_map.h"

#include <gdk/gdkkeysyms.h>

#include <array>
#include <utility>

namespace ztk::desktop {

namespace {

// Several keysyms share one virtual key (both Shifts, Tab and ISO_Left_Tab, shifted punctuation
// such as colon with semicolon); keyvalOf returns the first one listed, so the order of entries
// matters.
constexpr std::array<std::pair<unsigned, unsigned>, 60> kKeys{{
    {GDK_KEY_BackSpace, 0x08}, {GDK_KEY_Tab, 0x09}, {GDK_KEY_ISO_Left_Tab, 0x09},
    {GDK_KEY_Return, 0x0D}, {GDK_KEY_KP_Enter, 0x0D}, {GDK_KEY_Shift_L, 0x10},
    {GDK_KEY_Shift_R, 0x10}, {GDK_KEY_Control_L, 0x11}, {GDK_KEY_Control_R, 0x11},
    {GDK_KEY_Alt_L, 0x12}, {GDK_KEY_Alt_R, 0x12}, {GDK_KEY_ISO_Level3_Shift, 0x12},
    {GDK_KEY_Pause, 0x13}, {GDK_KEY_Caps_Lock, 0x14}, {GDK_KEY_Escape, 0x1B},
    {GDK_KEY_space, 0x20}, {GDK_KEY_Page_Up, 0x21}, {GDK_KEY_Page_Down, 0x22},
    {GDK_KEY_End, 0x23}, {GDK_KEY_Home, 0x24}, {GDK_KEY_Left, 0x25},
    {GDK_KEY_Up, 0x26}, {GDK_KEY_Right, 0x27}, {GDK_KEY_Down, 0x28},
    {GDK_KEY_Print, 0x2C}, {GDK_KEY_Insert, 0x2D}, {GDK_KEY_Delete, 0x2E},
    {GDK_KEY_Super_L, 0x5B}, {GDK_KEY_Super_R, 0x5C}, {GDK_KEY_Menu, 0x5D},
    {GDK_KEY_KP_0, 0x60}, {GDK_KEY_KP_1, 0x61}, {GDK_KEY_KP_2, 0x62},
    {GDK_KEY_KP_3, 0x63}, {GDK_KEY_KP_4, 0x64}, {GDK_KEY_KP_5, 0x65},
    {GDK_KEY_KP_6, 0x66}, {GDK_KEY_KP_7, 0x67}, {GDK_KEY_KP_8, 0x68},
    {GDK_KEY_KP_9, 0x69}, {GDK_KEY_KP_Multiply, 0x6A}, {GDK_KEY_KP_Add, 0x6B},
    {GDK_KEY_KP_Subtract, 0x6D}, {GDK_KEY_KP_Decimal, 0x6E}, {GDK_KEY_KP_Divide, 0x6F},
    {GDK_KEY_Num_Lock, 0x90}, {GDK_KEY_Scroll_Lock, 0x91}, {GDK_KEY_semicolon, 0xBA},
    {GDK_KEY_colon, 0xBA}, {GDK_KEY_equal, 0xBB}, {GDK_KEY_plus, 0xBB},
    {GDK_KEY_comma, 0xBC}, {GDK_KEY_less, 0xBC}, {GDK_KEY_minus, 0xBD},
    {GDK_KEY_underscore, 0xBD}, {GDK_KEY_period, 0xBE}, {GDK_KEY_greater, 0xBE},
    {GDK_KEY_slash, 0xBF}, {GDK_KEY_question, 0xBF}, {GDK_KEY_grave, 0xC0},
}};

}  // namespace

unsigned virtualKeyOf(unsigned keyval) {
  // Latin letter and digit keysyms equal their ASCII codes, which are also the virtual keys: a
  // gives 'A' (0x41), and A and 0 to 9 pass through unchanged.
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return keyval - GDK_KEY_a + 'A';
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return keyval;
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return keyval;
  // The function keysyms run in order, so F1 gives 0x70 and F5 gives 0x70 + 4 = 0x74, up to F24 at
  // 0x87.
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) return 0x70 + (keyval - GDK_KEY_F1);
  for (auto [gdk, vk] : kKeys) {
    if (gdk == keyval) return vk;
  }
  // 0 stands for a key with no virtual key.
  return 0;
}

unsigned keyvalOf(unsigned vk) {
  // Letters come back as the lower-case keysym, the unshifted key.
  if (vk >= 'A' && vk <= 'Z') return GDK_KEY_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return vk;
  if (vk >= 0x70 && vk <= 0x87) return GDK_KEY_F1 + (vk - 0x70);
  // First match wins: 0x09 gives Tab, 0x10 gives Shift_L, 0xBA gives semicolon.
  for (auto [gdk, v] : kKeys) {
    if (v == vk) return gdk;
  }
  // Unknown virtual keys give 0.
  return 0;
}

}  // namespace ztk::desktop
