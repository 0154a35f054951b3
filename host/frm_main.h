// The game's main window: hosts the movie, keeps the save folder, tells the
// movie about focus, keys and the display, carries out the movie's requests,
// and closes only when the movie agrees.
#pragma once

#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "host/app_hot_key.h"
#include "display/dx_draw.h"
#include "display/full_screen.h"
#include "host/shockwave_flash.h"
#include "platform/desktop.h"
#include "storage/save_store.h"

namespace ztk {

struct StartupSettings;

// A request from the movie, exactly as the player delivered it.
struct TFlashRequest {
  std::u16string request;
};

// The main window's own flags and the save folder.
struct MainWindowFlags {
  bool escapeArmed = true;
  bool minimizedPauseSent = false;
  bool firstShowDone = false;
  bool exitRequested = false;
  bool exitAllowed = false;
  // Set when the window starts closing; nothing reaches the movie after it.
  bool closing = false;
  // Absolute, ending in '/'; empty when no application-data folder exists.
  std::string saveFolder;
};

class TfrmMain : public WindowEvents {
 public:
  TfrmMain(Platform& platform, const StartupSettings& settings);
  ~TfrmMain() override;
  TfrmMain(const TfrmMain&) = delete;
  TfrmMain& operator=(const TfrmMain&) = delete;

  // The creation steps; an error ends them early and is dropped, as the
  // application object drops every error that reaches it.
  void create();
  Window& window() { return *window_; }

  // Read-only views for diagnostics and the simulated desktop's state lines.
  const DisplayState& displayState() const { return fullScreen_->state(); }
  const TDXDraw& dxDraw() const { return DXDraw1; }
  const MainWindowFlags& flags() const { return flags_; }

  // WindowEvents
  void onShow() override;
  void onCloseRequest() override;
  void onActivate() override;
  void onSysCommand(unsigned command) override;
  void onKey(const InputMessage& message) override;
  void onRightButtonDown() override;
  void onTimer(int id) override;
  void onDisplayChange() override;
  void onHotKey(int id) override;

 private:
  // Runs one message's handler; errors are dropped there, the way the
  // window procedure drops them.
  template <typename Handler>
  void guarded(Handler&& handler) {
    try {
      handler();
    } catch (const std::exception&) {
      // Errors in message handling never reach the user; the game goes on.
    }
  }

  void FormCreate();
  void FormShow();
  bool confirmFullScreenOnSeveralMonitors();
  bool FormCloseQuery();
  void FormClose();
  // Close: the close query, then the close handler and the end of the loop.
  void close();

  void sendToMovie(std::string_view message);

  // Focus and pause.
  void focusLost();
  void focusGained();
  static bool applicationMessageFilter(unsigned message, unsigned wParam);

  // Keys.
  void onKeyPreview(const InputMessage& message);
  void FormKeyDown(unsigned key, unsigned modifiers);
  void FormKeyUp(unsigned key, unsigned modifiers);

  // Timers.
  void Timer2Timer();
  void tmrUserActivityTimer();
  void TimerSetWidthTimer();

  // Movie requests.
  void ShockwaveFlashEx1FlashCall(const std::u16string& request);
  void dispatchRequest();
  void storeData(const std::u16string& dataText);
  void speak(const std::u16string& text);
  void toggleFullScreen(const std::u16string& param);
  void exitCommand();

  void fitFlashToClient();

  Platform& platform_;
  Desktop& desktop_;
  const StartupSettings& settings_;

  TShockwaveFlashEx ShockwaveFlashEx1;
  std::unique_ptr<Window> window_;
  TDXDraw DXDraw1;
  std::unique_ptr<FullScreenSwitch> fullScreen_;
  std::unique_ptr<TAppHotKey> hotKey_;
  std::unique_ptr<SaveStore> store_;

  MainWindowFlags flags_;
  bool centred_ = false;
  std::deque<std::unique_ptr<TFlashRequest>> pendingRequests;
  std::u16string surveyUrl;
};

}  // namespace ztk
