// Runtime-registry port: whether a Flash player is installed, which file
// serves it and that file's version, and the browser automation object used
// to send the user to a download page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ztk {

// major.minor.build.release, as the file's version resource holds them.
using FileVersion = std::array<std::uint16_t, 4>;

class Browser {
 public:
  virtual ~Browser() = default;
  virtual void setVisible(bool visible) = 0;
  virtual void navigate(const std::string& address) = 0;
};

class RuntimeRegistry {
 public:
  virtual ~RuntimeRegistry() = default;

  // Creates a player instance and releases it at once; true when it came up.
  virtual bool createFlashInstance() = 0;
  // The registered path of the player's server, read into a buffer of
  // `capacity` bytes (terminating zero included). nullopt when the entry is
  // missing or does not fit.
  virtual std::optional<std::string> flashServerPath(std::size_t capacity) = 0;
  // The version resource of a file; nullopt when it has none.
  virtual std::optional<FileVersion> fileVersion(const std::string& path) = 0;

  // A new browser automation object. Throws std::runtime_error when none can
  // be created.
  virtual std::unique_ptr<Browser> createBrowser() = 0;
  // Whether a top-level window of this class exists.
  virtual bool findWindowOfClass(const std::string& className) = 0;
  virtual void bringWindowOfClassToFront(const std::string& className) = 0;
};

}  // namespace ztk
