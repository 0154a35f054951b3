// ztk-spike: the desktop pieces without the shell. A stand-in for the main
// window's logic that sends the start-up messages, answers the close
// handshake and prints every movie request, so that the window, the page,
// Ruffle, the URI scheme and the bridge can be tried before runProcess.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "platform/desktop/callback_guard.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/install_layout.h"
#include "platform/text.h"
#include "platform/win_constants.h"

namespace {

using namespace ztk;

// The argument is inserted as given, so callers pass it already quoted as the movie expects, e.g.
// "\"exit\"".
std::u16string invoke(const std::string& name, const std::string& argument) {
  return utf8ToUtf16("<invoke name=\"" + name + "\"><arguments><string>" + argument +
                     "</string></arguments></invoke>");
}

class SpikeShell : public WindowEvents, public FlashPlayerEvents {
 public:
  desktop::DesktopWindow* window = nullptr;
  bool exitRequested = false;

  void send(const std::string& name, const std::string& argument) {
    try {
      auto answer = window->flashPlayer().callFunction(invoke(name, argument));
      std::printf("sent %s -> %s\n", name.c_str(), utf16ToUtf8(answer).c_str());
    } catch (const std::exception& error) {
      std::printf("sent %s failed: %s\n", name.c_str(), error.what());
    }
    std::fflush(stdout);
  }

  void onShow() override {}
  // Only the first close request is passed to the movie; the window stays open until the movie
  // answers with its exit request.
  void onCloseRequest() override {
    if (!exitRequested) send("externalExit", "\"exit\"");
    exitRequested = true;
  }
  void onActivate() override {
    // The window's foreground state chooses both the function and its argument.
    send(window->isForeground() ? "externalUnPause" : "externalPause",
         window->isForeground() ? "\"unpause\"" : "\"pause\"");
  }
  void onSysCommand(unsigned command) override { std::printf("syscommand %#x\n", command); }
  void onKey(const InputMessage& message) override {
    if (message.message == win::WM_KEYDOWN && message.wParam == win::VK_ESCAPE) {
      send("externalEscape", "\"escape\"");
    }
  }
  void onRightButtonDown() override {}
  void onTimer(int) override {}
  void onDisplayChange() override {}
  void onHotKey(int) override {}

  // Each movie request is printed whole; one holding the escaped exit element ends gtk_main, so
  // main returns.
  void onFlashCall(const std::u16string& request) override {
    std::string text = utf16ToUtf8(request);
    std::printf("request %s\n", text.c_str());
    std::fflush(stdout);
    if (text.find("&lt;exit/&gt;") != std::string::npos) gtk_main_quit();
  }
  void onPlayerInput(const InputMessage& message) override {
    // A right-button press becomes a call to the movie and is not delivered to the player; every
    // other input is.
    if (message.message == win::WM_RBUTTONDOWN) {
      send("rightclick", "\"rightclick\"");
      return;
    }
    window->flashPlayer().deliver(message);
  }
};

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  auto layout = desktop::InstallLayout::ofThisProcess();
  auto settings = desktop::PlayerSettings::forThisMachine();
  SpikeShell shell;
  desktop::DesktopWindow window(layout, settings, shell, shell);
  // Set before any send, since send reaches the player through this pointer.
  shell.window = &window;
  window.setCaption("ztk spike");
  window.setClientWidth(1024);
  window.setClientHeight(768);
  window.flashPlayer().setBounds({0, 0, 1024, 768});
  // The movie is the first argument when given, otherwise the install folder's data.
  window.flashPlayer().setMovie(argc > 1 ? argv[1] : layout.folder + "/data");
  // The start-up messages are sent before the window is shown.
  shell.send("setAppPath", "file:///tmp/ztk-spike/");
  shell.send("useCheats", "false");
  shell.send("setOptions", "<data></data>\r\n");
  window.show();
  gtk_main();
  return 0;
}
