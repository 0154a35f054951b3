#include "platform/sim/sim_desktop.h"

#include <algorithm>

#include "platform/process_exit.h"
#include "platform/sim/sim_command_line.h"
#include "platform/sim/sim_window.h"
#include "platform/text.h"
#include "platform/win_constants.h"

namespace ztk::sim {

namespace {

std::string modeText(const DisplayMode& m) {
  return std::to_string(m.width) + " " + std::to_string(m.height) + " " + std::to_string(m.bitsPerPixel);
}

class SimVoice : public Voice {
 public:
  explicit SimVoice(Transcript& transcript) : transcript_(transcript) {}
  void speak(const std::u16string& text) override {
    transcript_.line("speak " + Transcript::quote(utf16ToUtf8(text)));
  }

 private:
  Transcript& transcript_;
};

class SimBrowser : public Browser {
 public:
  SimBrowser(Transcript& transcript, bool& frameWindow)
      : transcript_(transcript), frameWindow_(frameWindow) {}
  void setVisible(bool visible) override {
    // Once shown, its window stays until the process ends.
    if (visible) frameWindow_ = true;
  }
  void navigate(const std::string& address) override {
    transcript_.line("browser navigate " + Transcript::quote(address));
  }

 private:
  Transcript& transcript_;
  bool& frameWindow_;
};

// A modal dialog answered from the queue; its first button is the default.
class SimDialog : public ModalDialog {
 public:
  SimDialog(SimDesktop& desktop, DialogLayout layout, DialogEvents& events)
      : desktop_(desktop), layout_(std::move(layout)), events_(events) {}

  int showModal() override {
    const DialogControl* label = find(DialogControl::Kind::Label, 0);
    desktop_.transcript().line("warning " + Transcript::quote(label ? label->text : "") +
                               " link=" + Transcript::quote(label ? label->link : ""));
    const Foreground before = desktop_.foreground();
    desktop_.setForeground(Foreground::Box);
    while (!result_) {
      const Answer answer = desktop_.takeAnswer().value_or(Answer::Ok);
      desktop_.transcript().line(std::string("answer ") + answerName(answer));
      click(answer);
    }
    desktop_.setForeground(before);
    return *result_;
  }

  void endModal(int result) override { result_ = result; }

 private:
  // The n-th visible control of a kind, in tab order.
  const DialogControl* find(DialogControl::Kind kind, int n) const {
    std::vector<const DialogControl*> found;
    for (const DialogControl& c : layout_.controls) {
      if (c.kind == kind && c.visible) found.push_back(&c);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](auto* a, auto* b) { return a->tabOrder < b->tabOrder; });
    return n < static_cast<int>(found.size()) ? found[n] : nullptr;
  }
  std::size_t indexOf(const DialogControl* control) const {
    return static_cast<std::size_t>(control - layout_.controls.data());
  }
  void click(Answer answer) {
    switch (answer) {
      case Answer::Close:
        events_.onCloseBox();
        return;
      case Answer::Cancel:
        if (const DialogControl* c = find(DialogControl::Kind::Button, 1)) {
          events_.onClick(indexOf(c));
          return;
        }
        break;
      case Answer::Link:
        // A label that is no link takes the click without effect.
        if (const DialogControl* c = find(DialogControl::Kind::Label, 0); c && !c->link.empty()) {
          events_.onClick(indexOf(c));
        }
        return;
      default:
        break;
    }
    if (const DialogControl* c = find(DialogControl::Kind::Button, 0)) events_.onClick(indexOf(c));
  }

  SimDesktop& desktop_;
  DialogLayout layout_;
  DialogEvents& events_;
  std::optional<int> result_;
};

}  // namespace

const char* answerName(Answer answer) {
  switch (answer) {
    case Answer::Ok: return "ok";
    case Answer::Cancel: return "cancel";
    case Answer::Yes: return "yes";
    case Answer::No: return "no";
    case Answer::Close: return "close";
    case Answer::Link: return "link";
  }
  return "ok";
}

SimDesktop::SimDesktop(Transcript& transcript, SimFileSystem& files, DesktopSetup setup)
    : transcript_(transcript), files_(files), setup_(std::move(setup)), screen_(setup_.screen) {
  desktopMode_ = {screen_.width, screen_.height, 32};
  mode_ = desktopMode_;
  if (setup_.modes) {
    modes_ = *setup_.modes;
  } else {
    modes_ = {desktopMode_};
    if (!(desktopMode_ == DisplayMode{1024, 768, 32})) modes_.push_back({1024, 768, 32});
  }
}

SimDesktop::~SimDesktop() = default;

std::vector<std::string> SimDesktop::arguments() { return splitCommandLine(setup_.commandLine); }

std::optional<Rect> SimDesktop::taskbarRect() {
  if (!setup_.taskbar) return std::nullopt;
  const int h = setup_.taskbar->height;
  return Rect{0, screen_.height - h, screen_.width, h};
}

unsigned SimDesktop::taskbarState() {
  // Asked without a taskbar window, the shell reports no state bits.
  if (!setup_.taskbar) return 0;
  return (setup_.taskbar->onTop ? win::ABS_ALWAYSONTOP : 0u) | (setup_.taskbar->autoHide ? win::ABS_AUTOHIDE : 0u);
}

std::optional<std::string> SimDesktop::specialFolder(int csidl) {
  if (csidl == win::CSIDL_APPDATA) return setup_.appData;
  if (csidl == win::CSIDL_COMMON_APPDATA) return std::string(kCommonAppData);
  return std::nullopt;
}

void SimDesktop::openAddress(const std::string& address) {
  transcript_.line("open " + Transcript::quote(address));
}

int SimDesktop::messageBox(const std::string& caption, const std::string& text, MessageButtons buttons,
                           MessageIcon icon) {
  const bool yesNo = buttons == MessageButtons::YesNo;
  transcript_.line("msgbox " + Transcript::quote(caption) + " " + Transcript::quote(text) +
                   (yesNo ? " yesno " : " ok ") + (icon == MessageIcon::Question ? "question" : "none"));
  const Foreground before = foreground_;
  setForeground(Foreground::Box);
  const Answer answer = takeAnswer().value_or(yesNo ? Answer::Yes : Answer::Ok);
  transcript_.line(std::string("answer ") + answerName(answer));
  setForeground(before);
  if (!yesNo) return win::IDOK;
  // The close box of a yes/no box is disabled; anything but No is its first
  // button.
  return answer == Answer::No ? win::IDNO : win::IDYES;
}

std::unique_ptr<ModalDialog> SimDesktop::createDialog(const DialogLayout& layout, DialogEvents& events) {
  return std::make_unique<SimDialog>(*this, layout, events);
}

void SimDesktop::synthesizeKey(unsigned vk, unsigned flags) {
  transcript_.line("input " + std::to_string(vk) + ((flags & win::KEYEVENTF_KEYUP) ? " up" : " down"));
}

bool SimDesktop::registerHotKey(HotKeyTarget& target, int id, unsigned modifiers, unsigned vk) {
  const bool taken = std::any_of(hotKeys_.begin(), hotKeys_.end(), [&](const HotKey& h) {
    return (h.modifiers == modifiers && h.vk == vk) || (h.target == &target && h.id == id);
  });
  const bool ok = !taken && vk != 0;
  if (ok) hotKeys_.push_back({&target, id, modifiers, vk});
  transcript_.line("hotkey register " + std::to_string(id) + " " + std::to_string(modifiers) + " " +
                   std::to_string(vk) + (ok ? " ok" : " fail"));
  return ok;
}

void SimDesktop::unregisterHotKey(HotKeyTarget& target, int id) {
  transcript_.line("hotkey unregister " + std::to_string(id));
  std::erase_if(hotKeys_, [&](const HotKey& h) { return h.target == &target && h.id == id; });
}

void SimDesktop::dropHotKeysOf(HotKeyTarget& target) {
  std::erase_if(hotKeys_, [&](const HotKey& h) { return h.target == &target; });
}

bool SimDesktop::pressHotKey(unsigned modifiers, unsigned vk) {
  for (const HotKey& h : hotKeys_) {
    if (h.modifiers == modifiers && h.vk == vk) {
      h.target->onHotKey(h.id);
      return true;
    }
  }
  return false;
}

std::unique_ptr<Window> SimDesktop::createMainWindow(WindowEvents& events, FlashPlayerEvents& flashEvents) {
  auto window = std::make_unique<SimWindow>(*this, events, flashEvents);
  window->centreOnScreen();
  window_ = window.get();
  return window;
}

void SimDesktop::forgetMainWindow(SimWindow* window) {
  if (window_ != window) return;
  window_ = nullptr;
  if (foreground_ == Foreground::Main) foreground_ = Foreground::Other;
  if (focus_ != Focus::None) focus_ = Focus::None;
}

void SimDesktop::runMessageLoop() {
  quit_ = false;
  while (!quit_) {
    bool more = false;
    try {
      more = nextEvent_ && nextEvent_();
    } catch (const std::exception&) {
      // The application object drops what reaches it; the loop goes on.
      more = true;
    }
    if (!more && !quit_) {
      transcript_.mute(true);
      throw ScenarioEnd{};
    }
  }
}

void SimDesktop::exitProcess(int code) {
  transcript_.mute(true);
  throw ProcessExit{code};
}

void SimDesktop::setForeground(Foreground foreground) {
  if (foreground == foreground_) return;
  const Foreground old = foreground_;
  foreground_ = foreground;
  if (foreground == Foreground::Main) {
    focus_ = window_ && window_->flash().alive() ? Focus::Flash : Focus::Main;
  } else {
    focus_ = Focus::None;
  }
  if ((old == Foreground::Main || foreground == Foreground::Main) && window_ && window_->alive()) {
    window_->events().onActivate();
  }
}

std::optional<Answer> SimDesktop::takeAnswer() {
  if (answers_.empty()) return std::nullopt;
  const Answer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

void SimDesktop::changeScreen(Size size) {
  screen_ = size;
  desktopMode_ = {size.width, size.height, 32};
  mode_ = desktopMode_;
  if (window_ && window_->alive()) window_->events().onDisplayChange();
}

bool SimDesktop::filterMessage(unsigned message, unsigned wParam) {
  return messageFilter_ && messageFilter_(message, wParam);
}

void SimDesktop::advance(std::uint64_t ms) {
  const std::uint64_t until = now_ + ms;
  while (window_ && window_->alive()) {
    const auto tick = window_->nextTick(until);
    if (!tick) break;
    now_ = tick->first;
    window_->tickDone(tick->second);
    window_->events().onTimer(tick->second);
  }
  now_ = until;
}

// --- DisplayDevice

void SimDesktop::setCooperativeLevel(unsigned flags) {
  transcript_.line("display level " + Transcript::hex(flags));
  if (!window_ || !window_->alive()) throw DisplayError("no window to attach to");
  exclusive_ = (flags & win::DDSCL_EXCLUSIVE) != 0;
}

bool SimDesktop::setDisplayMode(const DisplayMode& mode) {
  const bool ok = std::find(modes_.begin(), modes_.end(), mode) != modes_.end();
  transcript_.line("display mode " + modeText(mode) + (ok ? " ok" : " refused"));
  if (ok && !(mode == mode_)) {
    mode_ = mode;
    screen_ = {mode.width, mode.height};
    if (window_ && window_->alive()) window_->events().onDisplayChange();
  }
  return ok;
}

std::vector<DisplayMode> SimDesktop::enumDisplayModes() {
  transcript_.line("display enum");
  return modes_;
}

void SimDesktop::release() {
  transcript_.line("display release");
  exclusive_ = false;
  if (!(mode_ == desktopMode_)) {
    mode_ = desktopMode_;
    screen_ = {desktopMode_.width, desktopMode_.height};
    if (window_ && window_->alive()) window_->events().onDisplayChange();
  }
}

// --- Speech

std::unique_ptr<Voice> SimDesktop::createVoice() {
  if (!setup_.speech) throw SpeechError("no speech platform");
  return std::make_unique<SimVoice>(transcript_);
}

// --- RuntimeRegistry

bool SimDesktop::createFlashInstance() { return setup_.runtime.kind != RuntimeSetup::Kind::None; }

std::optional<std::string> SimDesktop::flashServerPath(std::size_t capacity) {
  std::string path;
  switch (setup_.runtime.kind) {
    case RuntimeSetup::Kind::None:
      return std::nullopt;
    case RuntimeSetup::Kind::LongPath:
      path = "C:/Windows/SysWOW64/Macromed/Flash/" + std::string(240, 'x') + "/Flash.ocx";
      break;
    default:
      path = "C:/Windows/SysWOW64/Macromed/Flash/Flash.ocx";
  }
  if (path.size() + 1 > capacity) return std::nullopt;
  return path;
}

std::optional<FileVersion> SimDesktop::fileVersion(const std::string& /*path*/) {
  if (setup_.runtime.kind == RuntimeSetup::Kind::NoVersion) return std::nullopt;
  return setup_.runtime.version;
}

std::unique_ptr<Browser> SimDesktop::createBrowser() {
  transcript_.line("browser create");
  return std::make_unique<SimBrowser>(transcript_, browserWindow_);
}

bool SimDesktop::findWindowOfClass(const std::string& className) {
  return className == "IEFrame" && browserWindow_;
}

void SimDesktop::bringWindowOfClassToFront(const std::string& className) {
  if (!findWindowOfClass(className)) return;
  transcript_.line("browser front");
  setForeground(Foreground::Other);
}

}  // namespace ztk::sim
