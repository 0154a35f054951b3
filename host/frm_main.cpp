#include "host/frm_main.h"

#include "display/design_size.h"

#include "settings/config_file.h"
#include "settings/startup_settings.h"
#include "display/screen_metrics.h"
#include "host/invoke_message.h"
#include "host/window_timers.h"
#include "platform/process_exit.h"
#include "platform/text.h"
#include "platform/win_constants.h"

namespace ztk {

namespace {
constexpr std::u16string_view kDefaultPlayers = u"&lt;data&gt;&lt;/data&gt;";
constexpr std::u16string_view kDefaultOptions = u"<data></data>";

// Windows with their own taskbar button; while there is one, the
// application's hidden owner window stays off the taskbar.
int appWindowCount = 0;

bool isWebAddress(std::u16string_view address) {
  const std::string text = utf16ToUtf8(address);
  auto startsWith = [&](std::string_view prefix) {
    return text.size() > prefix.size() && equalsIgnoringAsciiCase(std::string_view(text).substr(0, prefix.size()), prefix);
  };
  return startsWith("http://") || startsWith("https://");
}
}  // namespace

TfrmMain::TfrmMain(Platform& platform, const StartupSettings& settings)
    : platform_(platform),
      desktop_(platform.desktop),
      settings_(settings),
      DXDraw1(platform.display) {
  window_ = desktop_.createMainWindow(*this, ShockwaveFlashEx1);
  if (appWindowCount++ == 0) desktop_.setOwnerToolWindow(true);
  ShockwaveFlashEx1.attach(window_->flashPlayer());
  ShockwaveFlashEx1.OnFlashCall = [this](const std::u16string& request) {
    guarded([&] { ShockwaveFlashEx1FlashCall(request); });
  };
  ShockwaveFlashEx1.keyPreview = [this](const InputMessage& message) {
    guarded([&] { onKeyPreview(message); });
  };
  ShockwaveFlashEx1.altHeld = [this] { return desktop_.keyIsDown(win::VK_MENU); };
  // A movie that cannot be played can never agree to close: the window must
  // close on request, as it does when there is no movie at all.
  ShockwaveFlashEx1.OnMovieUnplayable = [this] { flags_.exitAllowed = true; };
  fullScreen_ = std::make_unique<FullScreenSwitch>(
      *window_, desktop_, DXDraw1, [this](bool holds) { sendToMovie(invoke::checkFullScreen(holds)); },
      [this](bool on) {
        if (on) {
          startTimer(*window_, tmrUserActivity);
        } else {
          window_->stopTimer(tmrUserActivity);
        }
      });
  startTimer(*window_, Timer2);
}

TfrmMain::~TfrmMain() {
  if (--appWindowCount == 0) desktop_.setOwnerToolWindow(false);
}

void TfrmMain::create() { guarded([this] { FormCreate(); }); }

void TfrmMain::FormCreate() {
  fullScreen_->reset();
  flags_.escapeArmed = true;
  desktop_.setMessageFilter(&TfrmMain::applicationMessageFilter);
  // Keeps the context-menu key away from the game and from every other
  // program while the game runs; a failure leaves the key as it was.
  desktop_.registerHotKey(*this, win::VK_APPS, 0, win::VK_APPS);
  flags_.minimizedPauseSent = false;
  flags_.firstShowDone = false;
  window_->setBorder(BorderStyle::Single);
  window_->setFormStyle(FormStyle::Normal);
  hotKey_ = std::make_unique<TAppHotKey>(desktop_);
  hotKey_->setKey(0);
  hotKey_->OnHotKey = [](TAppHotKey&) {};
  pendingRequests.clear();
  flags_.exitRequested = false;

  flags_.exitAllowed = false;
  const std::string movie = executableFolder(desktop_) + "data";
  if (platform_.files.fileExists(movie)) {
    ShockwaveFlashEx1.setMovie(movie);
  } else {
    // Without a movie nobody could answer the close handshake.
    flags_.exitAllowed = true;
  }

  flags_.saveFolder = saveFolderFor(settings_, desktop_);
  if (!flags_.saveFolder.empty()) {
    // The publisher level, then the game's own; one level each.
    const std::string publisher = flags_.saveFolder.substr(
        0, flags_.saveFolder.size() - settings_.SaveDirName.size() - 1);
    if (!platform_.files.folderExists(publisher)) platform_.files.createFolder(publisher);
    if (!platform_.files.folderExists(flags_.saveFolder)) platform_.files.createFolder(flags_.saveFolder);
  }
  store_ = std::make_unique<SaveStore>(platform_.files, flags_.saveFolder);
  if (!flags_.saveFolder.empty()) store_->ensureSaveFile("players", kDefaultPlayers);

  sendToMovie(invoke::setAppPath(flags_.saveFolder));
  sendToMovie(invoke::useCheats(settings_.UseCheats));
  try {
    std::u16string options = std::u16string(kDefaultOptions) + u"\r\n";
    if (!flags_.saveFolder.empty()) {
      store_->ensureSaveFile("options", kDefaultOptions);
      options = store_->readSaveFile("options");
    }
    sendToMovie(invoke::setOptions(utf16ToUtf8(options)));
  } catch (const std::exception&) {
    // Without readable options the movie starts on its own defaults.
  }
  ShockwaveFlashEx1.OnRightClick = [this] { sendToMovie(invoke::rightclick()); };
}

void TfrmMain::onShow() {
  guarded([this] { FormShow(); });
  // The window opens centred on the screen, once; a window sent to the
  // corner for full screen stays there.
  if (!centred_) {
    centred_ = true;
    if (!fullScreen_->startsFullScreen()) window_->centreOnScreen();
  }
}

void TfrmMain::FormShow() {
  if (flags_.firstShowDone) return;
  ShockwaveFlashEx1.setScaleMode(0);
  window_->setCaption(settings_.GameTitle);
  if (auto lines = loadConfigFile(platform_.files, settings_.ConfigFileName)) {
    if (std::string title = configValue(*lines, "title"); !title.empty()) {
      desktop_.setApplicationTitle(title);
      window_->setCaption(title);
    }
  }

  if (fullScreen_->screenTooNarrow()) {
    ShockwaveFlashEx1.player().destroy();
    desktop_.messageBox(desktop_.applicationTitle(), "Sorry, game does not support your resolution",
                        MessageButtons::Ok, MessageIcon::None);
    desktop_.exitProcess(0);
  }
  flags_.firstShowDone = true;

  const bool startFullScreen = fullScreen_->decideStart(settings_.CheckFS);
  window_->setBorder(BorderStyle::Single);
  window_->setFormStyle(FormStyle::Normal);
  window_->setClientWidth(kDesignWidth);
  window_->setClientHeight(kDesignHeight);

  if (startFullScreen && confirmFullScreenOnSeveralMonitors()) {
    window_->setLeft(0);
    window_->setTop(0);
    sendToMovie(invoke::checkFullScreen(true));
    fullScreen_->scheduleEnter();
  }

  const Size client = window_->clientSize();
  window_->flashPlayer().setBounds({0, 0, client.width, client.height});
  setupFlashPosition(*window_, fullScreen_->screenWidth());
  checkPositions(*window_);
  window_->setClientHeight(kDesignHeight);
}

bool TfrmMain::confirmFullScreenOnSeveralMonitors() {
  if (desktop_.monitorCount() <= 1) return true;
  const int answer = desktop_.messageBox(
      "Warning",
      "CAUTION: more than one monitor has been detected.\r\n"
      "Running game in full screen mode on multiple monitors can cause potential problems.\r\n"
      "Do you want to enter full screen mode? (YES) (NO)",
      MessageButtons::YesNo, MessageIcon::Question);
  if (answer != win::IDNO) return true;
  sendToMovie(invoke::checkFullScreen(false));
  fullScreen_->cancelStart();
  return false;
}

void TfrmMain::onCloseRequest() {
  guarded([this] { close(); });
}

bool TfrmMain::FormCloseQuery() {
  const bool canClose = flags_.exitAllowed;
  if (!flags_.exitRequested && !flags_.exitAllowed) {
    flags_.exitRequested = true;
    sendToMovie(invoke::externalExit());
  }
  return canClose;
}

void TfrmMain::FormClose() {
  flags_.closing = true;
  try {
    // Only web pages: any other address handed to the desktop's open verb
    // could start a program.
    if (!surveyUrl.empty() && isWebAddress(surveyUrl)) {
      ShockwaveFlashEx1.player().destroy();
      desktop_.openAddress(utf16ToUtf8(surveyUrl));
      desktop_.exitProcess(0);
    }
  } catch (const std::exception&) {
    // The page could not be opened; the window closes all the same.
  }
}

void TfrmMain::close() {
  if (!FormCloseQuery()) return;
  FormClose();
  // The main window's closing ends the message loop and the process.
  desktop_.quitMessageLoop();
}

void TfrmMain::sendToMovie(std::string_view message) {
  if (flags_.closing) return;
  try {
    ShockwaveFlashEx1.CallFunction(utf8ToUtf16(message));
  } catch (const std::exception&) {
    // Lost messages are not retried and not reported.
  }
}

void TfrmMain::fitFlashToClient() {
  const Size client = window_->clientSize();
  window_->flashPlayer().setBounds({0, 0, client.width, client.height});
}

void TfrmMain::onDisplayChange() {
  // The display switch decides everything itself; the window only lets the
  // default processing run.
}

void TfrmMain::onRightButtonDown() {
  // Answered and dropped: the right button on the window itself does
  // nothing. The Flash control reports its own right clicks.
}

}  // namespace ztk
