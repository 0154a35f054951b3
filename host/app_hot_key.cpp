/*
 * Keeps one hot key registered with the desktop only while the component is enabled, with
 * registered_ making each registration and unregistration happen once. Changing the key drops the
 * old registration before registering the new one, and the Shift, Ctrl and Alt bits of Key become
 * MOD_* flags.
 */
#include "host/app_hot_key.h"

#include "platform/win_constants.h"

namespace ztk {

namespace {
// Every component registers under this identifier on its own receiver.
constexpr int kHotKeyId = 0;
}  // namespace

TAppHotKey::~TAppHotKey() { unregisterKey(); }

void TAppHotKey::loaded() {
  if (enabled_) registerKey();
}

void TAppHotKey::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (enabled) {
    registerKey();
  } else {
    unregisterKey();
  }
}

void TAppHotKey::setKey(std::uint16_t key) {
  if (key == key_) return;
  key_ = key;
  unregisterKey();
  if (enabled_) registerKey();
}

void TAppHotKey::registerKey() {
  if (registered_) return;
  unsigned modifiers = 0;
  if (key_ & kShift) modifiers |= win::MOD_SHIFT;
  if (key_ & kAlt) modifiers |= win::MOD_ALT;
  if (key_ & kCtrl) modifiers |= win::MOD_CONTROL;
  // Example: Key 0x4041 registers virtual key 0x41 with MOD_CONTROL. A refused registration leaves
  // registered_ false, so a later setEnabled or setKey tries again.
  registered_ = desktop_.registerHotKey(*this, kHotKeyId, modifiers, key_ & 0xFFu);
}

void TAppHotKey::unregisterKey() {
  if (!registered_) return;
  desktop_.unregisterHotKey(*this, kHotKeyId);
  registered_ = false;
}

void TAppHotKey::onHotKey(int /*id*/) {
  if (OnHotKey) OnHotKey(*this);
}

}  // namespace ztk
