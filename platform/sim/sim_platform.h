// All ports of the simulated desktop over one world, composed in one object
// so that the runner and the tests get a Platform in a line. The transcript
// and the file system are handed in, because a test or a scenario fills the
// disk before the desktop exists.
#pragma once

#include "platform/desktop.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_display_device.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_registry.h"
#include "platform/sim/sim_setup.h"
#include "platform/sim/sim_speech.h"
#include "platform/sim/sim_world.h"
#include "platform/sim/transcript.h"

namespace ztk::sim {

class SimPlatform {
 public:
  SimPlatform(Transcript& transcript, SimFileSystem& files, const DesktopSetup& setup)
      : world_(transcript, setup.screen),
        files_(files),
        desktop_(world_, setup),
        display_(world_, setup.modes),
        speech_(transcript, setup.speech),
        registry_(world_, setup.runtime) {}
  SimPlatform(const SimPlatform&) = delete;
  SimPlatform& operator=(const SimPlatform&) = delete;

  Platform platform() { return Platform{desktop_, files_, registry_, display_, speech_}; }

  SimWorld& world() { return world_; }
  SimDesktop& desktop() { return desktop_; }
  SimDisplayDevice& display() { return display_; }
  SimRegistry& registry() { return registry_; }
  SimSpeech& speech() { return speech_; }
  SimFileSystem& files() { return files_; }

 private:
  SimWorld world_;
  SimFileSystem& files_;
  SimDesktop desktop_;
  SimDisplayDevice display_;
  SimSpeech speech_;
  SimRegistry registry_;
};

}  // namespace ztk::sim
