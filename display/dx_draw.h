// The display surface: the option set, the display request, and bringing the
// display device up and down for exclusive full-screen modes.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "platform/display_device.h"

namespace ztk {

class TDXDraw {
 public:
  // Bit n of the option mask stands for option n.
  enum Option : std::uint16_t {
    doFullScreen = 1 << 0,
    doNoWindowChange = 1 << 1,
    doAllowReboot = 1 << 2,
    doWaitVBlank = 1 << 3,
    doAllowPalette256 = 1 << 4,
    doSystemMemory = 1 << 5,
    doStretch = 1 << 6,
    doCenter = 1 << 7,
    doFlip = 1 << 8,
    do3D = 1 << 9,
    doDirectX7Mode = 1 << 10,
    doRetainedMode = 1 << 11,
    doHardware = 1 << 12,
    doSelectDriver = 1 << 13,
    doZBuffer = 1 << 14,
  };
  static constexpr std::uint16_t kDesignOptions =
      doNoWindowChange | doAllowReboot | doWaitVBlank | doDirectX7Mode | doHardware;  // 0x140E

  // The display mode asked for by the next initialisation.
  class TDXDrawDisplay {
   public:
    int Width = 640;
    int Height = 480;
    int BitCount() const { return bitCount_; }
    // Throws std::invalid_argument for anything but 8, 16, 24 or 32.
    void setBitCount(int bits);

   private:
    int bitCount_ = 8;
  };

  explicit TDXDraw(DisplayDevice& device) : device_(device) {}
  ~TDXDraw();
  TDXDraw(const TDXDraw&) = delete;
  TDXDraw& operator=(const TDXDraw&) = delete;

  std::uint16_t Options = kDesignOptions;
  TDXDrawDisplay Display;
  bool AutoSize = true;

  bool initialized() const { return initialized_; }
  // Releases the device and forgets the ready state; nothing when not ready.
  void Finalize();
  // Finalizes, then takes the device in the cooperation the options ask for
  // and, in full screen, sets the requested mode or the same size at another
  // depth above 8 bits. False when no such mode could be set; the device is
  // still taken. Throws DisplayError when the device cannot start at all.
  bool Initialize();

 private:
  unsigned cooperativeLevel() const;

  DisplayDevice& device_;
  bool initialized_ = false;
};

}  // namespace ztk
