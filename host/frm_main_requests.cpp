// The movie's requests: queued as they arrive, then read and carried out one
// at a time. Nothing is ever answered: a failed request is dropped silently.
#include "host/frm_main.h"
#include "host/invoke_message.h"
#include "host/window_timers.h"
#include "host/movie_request.h"
#include "platform/text.h"
#include "settings/startup_settings.h"

namespace ztk {

void TfrmMain::ShockwaveFlashEx1FlashCall(const std::u16string& request) {
  pendingRequests.push_back(std::make_unique<TFlashRequest>(TFlashRequest{request}));
  dispatchRequest();
}

void TfrmMain::dispatchRequest() {
  if (pendingRequests.empty()) return;
  // Owned here from now on, and gone whatever the command does.
  const std::unique_ptr<TFlashRequest> request = std::move(pendingRequests.front());
  pendingRequests.pop_front();
  try {
    const MovieCommand command = parseMovieRequest(request->request);
    const std::u16string& name = command.name;
    if (name == u"data") {
      // A data element that did not come the save-data way has lost its
      // escaping and names no file reliably: refused.
      if (command.fastPath) storeData(command.dataText);
    } else if (name == u"delete") {
      try {
        if (command.fileName) store_->deleteSaveFile(utf16ToUtf8(*command.fileName));
      } catch (const std::exception&) {
      }
    } else if (name == u"beforeLoad") {
      startTimer(*window_, TimerSetWidth);
    } else if (name == u"stopPlay" || name == u"playSound") {
      // Sound is the movie's own business.
    } else if (name == u"exit") {
      exitCommand();
    } else if (name == u"setSurveyURL") {
      if (command.param) surveyUrl = *command.param;
    } else if (name == u"speech") {
      if (command.param) speak(*command.param);
    } else if (name == u"fullscreen") {
      toggleFullScreen(command.param.value_or(u""));
    } else if (name == u"music") {
      // As with sound: nothing for the shell to do.
    }
  } catch (const std::exception&) {
    // The movie is not told; the game goes on.
  }
}

void TfrmMain::storeData(const std::u16string& dataText) {
  // A text without the file-name marker names no file: nothing is written.
  const std::optional<std::u16string> name = dataFileName(dataText);
  if (!name) return;
  store_->writeSaveFile(utf16ToUtf8(*name), dataText);
}

void TfrmMain::speak(const std::u16string& text) {
  try {
    platform_.speech.createVoice()->speak(text);
  } catch (const std::exception&) {
    // Without a voice nothing is spoken.
  }
}

void TfrmMain::toggleFullScreen(const std::u16string& param) {
  if (fullScreen_->toggle(settings_.CheckFS) || param != u"true") return;
  sendToMovie(invoke::checkFullScreen(true));
  desktop_.messageBox(desktop_.applicationTitle(),
                      "Sorry, windowed mode is not supported with your screen resolution or desktop settings",
                      MessageButtons::Ok, MessageIcon::None);
}

void TfrmMain::exitCommand() {
  flags_.exitAllowed = true;
  window_->hide();
  close();
}

}  // namespace ztk
