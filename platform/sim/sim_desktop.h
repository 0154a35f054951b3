// The simulated desktop: one primary screen, a taskbar, the foreground
// window, modal boxes answered from a queue, hot keys, synthesised input, a
// display adapter with a list of modes, the runtime registry, speech and the
// application object, all on a virtual clock. Everything observable goes to
// the transcript. Implements every port; see SimWindow for the main window.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/transcript.h"

namespace ztk::sim {

class SimWindow;

enum class Foreground { Main, Box, Other };
enum class Focus { None, Main, Flash };
enum class Answer { Ok, Cancel, Yes, No, Close, Link };

struct TaskbarSetup {
  int height = 40;
  bool onTop = true;
  bool autoHide = false;
};

struct RuntimeSetup {
  enum class Kind { Installed, None, NoVersion, LongPath };
  Kind kind = Kind::Installed;
  FileVersion version{11, 1, 102, 55};
};

// Everything a scenario sets before start.
struct DesktopSetup {
  Size screen{1920, 1080};
  std::optional<int> dpi = 96;
  int monitors = 1;
  std::optional<TaskbarSetup> taskbar = TaskbarSetup{};
  std::string commandLine;  // after the program name, as typed
  bool moviePresent = true;
  RuntimeSetup runtime;
  std::optional<std::vector<DisplayMode>> modes;  // default: the screen's and 1024x768, at 32
  bool speech = true;
  std::optional<std::string> appData = std::string("C:/Users/player/AppData/Roaming");
};

inline constexpr const char* kExecutablePath = "C:/Games/Quillmoor2/ztk.exe";
inline constexpr const char* kCommonAppData = "C:/ProgramData";

const char* answerName(Answer answer);

class SimDesktop : public Desktop,
                   public DisplayDevice,
                   public Speech,
                   public RuntimeRegistry {
 public:
  SimDesktop(Transcript& transcript, SimFileSystem& files, DesktopSetup setup);
  ~SimDesktop() override;

  Platform platform() { return Platform{*this, files_, *this, *this, *this}; }

  // --- Desktop
  std::vector<std::string> arguments() override;
  std::string executablePath() override { return kExecutablePath; }
  Size screenSize() override { return screen_; }
  std::optional<int> screenDpi() override { return setup_.dpi; }
  int monitorCount() override { return setup_.monitors; }
  std::optional<Rect> taskbarRect() override;
  unsigned taskbarState() override;
  std::optional<std::string> specialFolder(int csidl) override;
  void openAddress(const std::string& address) override;
  int messageBox(const std::string& caption, const std::string& text, MessageButtons buttons,
                 MessageIcon icon) override;
  std::unique_ptr<ModalDialog> createDialog(const DialogLayout& layout, DialogEvents& events) override;
  void synthesizeKey(unsigned vk, unsigned flags) override;
  bool keyIsDown(unsigned) override { return false; }
  bool registerHotKey(HotKeyTarget& target, int id, unsigned modifiers, unsigned vk) override;
  void unregisterHotKey(HotKeyTarget& target, int id) override;
  std::string applicationTitle() override { return title_; }
  void setApplicationTitle(const std::string& title) override { title_ = title; }
  void setOwnerToolWindow(bool on) override { ownerToolWindow_ = on; }
  void setMessageFilter(std::function<bool(unsigned, unsigned)> filter) override {
    messageFilter_ = std::move(filter);
  }
  std::unique_ptr<Window> createMainWindow(WindowEvents& events, FlashPlayerEvents& flashEvents) override;
  void runMessageLoop() override;
  void quitMessageLoop() override { quit_ = true; }
  [[noreturn]] void exitProcess(int code) override;

  // --- DisplayDevice
  void setCooperativeLevel(unsigned flags) override;
  bool setDisplayMode(const DisplayMode& mode) override;
  std::vector<DisplayMode> enumDisplayModes() override;
  void release() override;

  // --- Speech
  std::unique_ptr<Voice> createVoice() override;

  // --- RuntimeRegistry
  bool createFlashInstance() override;
  std::optional<std::string> flashServerPath(std::size_t capacity) override;
  std::optional<FileVersion> fileVersion(const std::string& path) override;
  std::unique_ptr<Browser> createBrowser() override;
  bool findWindowOfClass(const std::string& className) override;
  void bringWindowOfClassToFront(const std::string& className) override;

  // --- The world, for the main window and the scenario runner.
  Transcript& transcript() { return transcript_; }
  Foreground foreground() const { return foreground_; }
  // Changes the foreground; the main window hears of it when it gains or
  // loses it.
  void setForeground(Foreground foreground);
  Focus focus() const { return focus_; }
  void setFocus(Focus focus) { focus_ = focus; }
  SimWindow* mainWindow() { return window_; }
  void forgetMainWindow(SimWindow* window);
  void dropHotKeysOf(HotKeyTarget& target);

  void queueAnswer(Answer answer) { answers_.push_back(answer); }
  // The next queued answer, or nullopt when the box takes its first button.
  std::optional<Answer> takeAnswer();

  // The primary screen's size changes (display settings changed).
  void changeScreen(Size size);
  DisplayMode currentMode() const { return mode_; }
  bool exclusive() const { return exclusive_; }
  bool ownerToolWindow() const { return ownerToolWindow_; }
  // Hands a queued message to the application's filter; true when handled.
  bool filterMessage(unsigned message, unsigned wParam);
  // A system-wide hot key pressed; false when no registration holds it.
  bool pressHotKey(unsigned modifiers, unsigned vk);

  // The virtual clock.
  std::uint64_t now() const { return now_; }
  void advance(std::uint64_t ms);

  // The message loop asks this for the next scenario event; false when the
  // scenario has none left.
  void setEventSource(std::function<bool()> next) { nextEvent_ = std::move(next); }

 private:
  struct HotKey {
    HotKeyTarget* target;
    int id;
    unsigned modifiers;
    unsigned vk;
  };

  Transcript& transcript_;
  SimFileSystem& files_;
  DesktopSetup setup_;
  Size screen_;
  DisplayMode desktopMode_;
  DisplayMode mode_;
  std::vector<DisplayMode> modes_;
  bool exclusive_ = false;
  Foreground foreground_ = Foreground::Other;
  Focus focus_ = Focus::None;
  SimWindow* window_ = nullptr;
  std::deque<Answer> answers_;
  std::vector<HotKey> hotKeys_;
  std::string title_;
  bool ownerToolWindow_ = false;
  bool browserWindow_ = false;
  std::function<bool(unsigned, unsigned)> messageFilter_;
  std::function<bool()> nextEvent_;
  bool quit_ = false;
  std::uint64_t now_ = 0;
};

// Thrown out of the message loop when the scenario has no events left while
// the program still runs; not an error of the program, so no std::exception.
struct ScenarioEnd {};

}  // namespace ztk::sim
