// A run of the shell on the simulated desktop; see session.h.
#include "entry/sim/session.h"

#include <ostream>

#include "app/process.h"
#include "settings/startup_settings.h"
#include "host/frm_main.h"
#include "platform/sim/sim_window.h"
#include "platform/text.h"
#include "platform/win_constants.h"

namespace ztk::sim {

namespace {

// Replaces the five XML-special characters with entities so the text can sit inside the string
// element that call() builds. Every other byte passes unchanged. Example: a<b becomes a&lt;b.
std::string escapeArgument(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

const char* yesNo(bool b) { return b ? "yes" : "no"; }

std::string sizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

}  // namespace

// files_ is built from transcript_, which relies on transcript_ being declared before files_, as
// it is.
SimSession::SimSession(std::ostream& out) : transcript_(out), files_(transcript_) {}

SimSession::~SimSession() = default;

// The disk is laid out before the SimPlatform is made, so the executable folder, the optional
// config file and the data file exist from the platform's first call.
void SimSession::start(const SessionSetup& setup, std::function<bool()> nextEvent) {
  const std::string exeFolder = "C:/Games/Quillmoor2/";
  files_.addFolder(exeFolder);
  if (setup.config) files_.addFile(exeFolder + "CONFIG/application.ini", *setup.config);
  if (setup.desktop.moviePresent) files_.addFile(exeFolder + "data", "FWS");
  if (setup.desktop.appData) files_.addFolder(*setup.desktop.appData);
  files_.addFolder(kCommonAppData);

  sim_ = std::make_unique<SimPlatform>(transcript_, files_, setup.desktop);
  SimDesktop& desktop = sim_->desktop();
  if (!setup.saves.empty()) {
    // Save files lie in the folder the program itself will choose.
    const std::string folder = saveFolderFor(loadStartupSettings(desktop, files_), desktop);
    // An empty folder means there is no save folder; the setup's saves are then dropped without
    // notice.
    if (!folder.empty()) {
      for (const auto& [path, bytes] : setup.saves) files_.addFile(folder + path, bytes);
    }
  }
  // Answers queued before the run are there for message boxes shown during start-up.
  for (Answer a : setup.answers) world().queueAnswer(a);
  // The event source must be in place before runProcess, whose message loop pulls events from it.
  desktop.setEventSource(std::move(nextEvent));

  Platform platform = sim_->platform();
  try {
    // The callback records the main form for printState. runProcess returns only when the process
    // ends, and ScenarioEnd is thrown when the events run out first.
    const int code = runProcess(platform, [this](const TfrmMain* frm) { frmMain_ = frm; });
    // The run may leave the transcript muted; it is unmuted so the exit line is printed.
    transcript_.mute(false);
    transcript_.line("exit " + std::to_string(code));
  } catch (const ScenarioEnd&) {
    // The scenario ended with the program still running.
  }
  // Unmuted on both paths, so the caller's later output is printed.
  transcript_.mute(false);
}

void SimSession::call(const std::string& function, const std::string& text) {
  request("<invoke name=\"" + function + "\" returntype=\"xml\"><arguments><string>" +
          escapeArgument(text) + "</string></arguments></invoke>");
}

void SimSession::request(const std::string& text) {
  SimWindow* window = world().mainWindow();
  // With no main window or no live player, the request is dropped and leaves no line in the
  // transcript.
  if (!window || !window->flash().alive()) return;
  window->flashEvents().onFlashCall(utf8ToUtf16(text));
}

void SimSession::movieUnplayable() {
  SimWindow* window = world().mainWindow();
  if (window && window->flash().alive()) window->flashEvents().onMovieUnplayable();
}

void SimSession::close() {
  if (SimWindow* window = world().mainWindow()) window->events().onCloseRequest();
}

// Bringing the main window forward needs a live window, so main=true without one does nothing,
// while main=false always switches away.
void SimSession::foreground(bool main) {
  SimWindow* window = world().mainWindow();
  if (main && window && window->alive()) {
    world().setForeground(Foreground::Main);
  } else if (!main) {
    world().setForeground(Foreground::Other);
  }
}

void SimSession::sysCommand(unsigned command) {
  if (SimWindow* window = world().mainWindow()) window->events().onSysCommand(command);
}

// With a live player the key goes to the player through the control's filter; otherwise the
// window's own key handler gets it. A dead window drops it.
void SimSession::sendKey(const InputMessage& message) {
  SimWindow* window = world().mainWindow();
  if (!window || !window->alive()) return;
  if (window->flash().alive()) {
    toPlayer(*window, message);
  } else {
    window->events().onKey(message);
  }
}

void SimSession::key(bool down, unsigned vk, unsigned modifiers, bool repeat) {
  // With Alt held the system reports system keys.
  const bool alt = (modifiers & win::MOD_ALT) != 0;
  InputMessage message;
  // Example: a press with MOD_ALT gives WM_SYSKEYDOWN, and a release without it gives WM_KEYUP.
  message.message = down ? (alt ? win::WM_SYSKEYDOWN : win::WM_KEYDOWN) : (alt ? win::WM_SYSKEYUP : win::WM_KEYUP);
  message.wParam = vk;
  message.modifiers = modifiers;
  message.repeat = repeat;
  sendKey(message);
}

void SimSession::mouse(unsigned message, int x, int y, unsigned keyFlags) {
  SimWindow* window = world().mainWindow();
  // Mouse input reaches only the player, never the window's own handlers.
  if (!window || !window->flash().alive()) return;
  toPlayer(*window, {message, keyFlags, x, y, 0, false});
}

void SimSession::toPlayer(SimWindow& window, const InputMessage& message) {
  // The player receives the input only when the handler answers PassOn; any other decision
  // swallows it.
  if (window.flashEvents().onPlayerInput(message) == InputDecision::PassOn) window.flash().receive(message);
}

void SimSession::windowRightButton() {
  if (SimWindow* window = world().mainWindow()) window->events().onRightButtonDown();
}

void SimSession::appsKey(unsigned modifiers) {
  // A hot key registered for this combination takes the press. Otherwise the press reaches the
  // main window only while it is in the foreground.
  if (!world().pressHotKey(modifiers, win::VK_APPS) && world().foreground() == Foreground::Main) {
    key(true, win::VK_APPS, modifiers, false);
  }
  // The release is never part of a hot key.
  if (world().foreground() == Foreground::Main) key(false, win::VK_APPS, modifiers, false);
}

void SimSession::screensaver() {
  // When the desktop's message filter returns true, the screensaver command stops there. Otherwise
  // the main window gets it, and with no window the transcript records the start.
  if (sim_->desktop().filterMessage(win::WM_SYSCOMMAND, win::SC_SCREENSAVE)) return;
  if (SimWindow* window = world().mainWindow()) {
    window->events().onSysCommand(win::SC_SCREENSAVE);
  } else {
    transcript_.line("screensaver start");
  }
}

void SimSession::printState() {
  SimWindow* window = world().mainWindow();
  // Indexed by the state's underlying value, so the enum must keep the order normal, minimized,
  // maximized; the foreground and focus tables below follow the same rule.
  const char* states[] = {"normal", "minimized", "maximized"};
  if (window) {
    const Point p = window->position();
    const Size c = window->clientSize();
    transcript_.line(std::string("state window visible=") + yesNo(window->visible()) +
                     " caption=" + Transcript::quote(window->caption()) +
                     " title=" + Transcript::quote(sim_->desktop().applicationTitle()) +
                     " border=" + (window->border() == BorderStyle::Single ? "single" : "none") +
                     " style=" + (window->formStyle() == FormStyle::StayOnTop ? "stay-on-top" : "normal") +
                     " band=" + (window->topmost() ? "topmost" : "normal") +
                     " z=" + (window->onTop() ? "top" : "bottom") + " pos=" + std::to_string(p.x) + "," +
                     std::to_string(p.y) + " client=" + sizeText(c.width, c.height) +
                     " windowstate=" + states[static_cast<int>(window->state())]);
    const Rect b = window->flash().bounds();
    const auto scale = window->flash().scale();
    transcript_.line("state flash bounds=" + std::to_string(b.left) + "," + std::to_string(b.top) + "," +
                     sizeText(b.width, b.height) + " movie=" + Transcript::quote(window->flash().movie()) +
                     " scale=" + (scale ? std::to_string(*scale) : std::string("-")));
  }
  const char* foregrounds[] = {"main", "box", "other"};
  const char* focuses[] = {"none", "main", "flash"};
  const SimWorld& world = sim_->world();
  const Size screen = world.screen();
  const DisplayMode mode = world.currentMode();
  transcript_.line("state desktop screen=" + sizeText(screen.width, screen.height) +
                   " foreground=" + foregrounds[static_cast<int>(world.foreground())] +
                   " focus=" + focuses[static_cast<int>(world.focus())] +
                   " mode=" + sizeText(mode.width, mode.height) + "x" + std::to_string(mode.bitsPerPixel) +
                   " exclusive=" + yesNo(sim_->display().exclusive()));
  // The display, timer and shell lines need the main form, so before runProcess reports it only
  // the window and desktop lines appear.
  if (!frmMain_) return;
  const TDXDraw& dx = frmMain_->dxDraw();
  transcript_.line("state display options=" + Transcript::hex(dx.Options) + " request=" +
                   sizeText(dx.Display.Width, dx.Display.Height) + "x" + std::to_string(dx.Display.BitCount()) +
                   " initialized=" + yesNo(dx.initialized()));
  std::string timers = "state timers";
  if (window) {
    for (const std::string& name : window->runningTimerNames()) timers += " " + name;
  }
  transcript_.line(timers);
  const DisplayState& d = frmMain_->displayState();
  const MainWindowFlags& f = frmMain_->flags();
  transcript_.line(std::string("state shell fullscreen=") + yesNo(d.isFullScreen) +
                   " startFullScreen=" + yesNo(d.startFullScreen) + " screenTooSmall=" + yesNo(d.screenTooSmall) +
                   " screenSize=" + sizeText(d.screenWidth, d.screenHeight) +
                   " exitAllowed=" + yesNo(f.exitAllowed) + " exitRequested=" + yesNo(f.exitRequested) +
                   " closing=" + yesNo(f.closing));
}

}  // namespace ztk::sim
