// A reusable system-wide hot key: registers one key combination on a hidden
// receiver of its own and raises OnHotKey when it is pressed anywhere.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/desktop.h"

namespace ztk {

class TAppHotKey : private HotKeyTarget {
 public:
  // Bits 0-12 of Key: virtual key (its low byte is registered).
  static constexpr std::uint16_t kShift = 0x2000;
  static constexpr std::uint16_t kCtrl = 0x4000;
  static constexpr std::uint16_t kAlt = 0x8000;

  explicit TAppHotKey(Desktop& desktop) : desktop_(desktop) {}
  ~TAppHotKey() override;
  TAppHotKey(const TAppHotKey&) = delete;
  TAppHotKey& operator=(const TAppHotKey&) = delete;

  // After the component has been read from a stored description.
  void loaded();

  bool Enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  std::uint16_t Key() const { return key_; }
  void setKey(std::uint16_t key);
  bool registered() const { return registered_; }

  std::function<void(TAppHotKey& sender)> OnHotKey;

 private:
  void registerKey();
  void unregisterKey();
  void onHotKey(int id) override;

  Desktop& desktop_;
  bool enabled_ = true;
  std::uint16_t key_ = 0;
  bool registered_ = false;
};

}  // namespace ztk
