/*
 * Plays a parsed movie script one step at a time from WM_TIMER messages sent to a hidden
 * message-only window, whose user data points back at the player. load resets the playback state,
 * applies the script's leading settings at once and arms the step timer. windowProc kills each
 * timer as it fires and then calls run or timedOut. run moves next_ through calls, waits and
 * sleeps until it has to yield to a timer, while callFunction records host calls; a pending
 * wait-call consumes those calls through takeMatchingCall, and callFunction rearms the step timer
 * so the wait is checked again.
 */
#include "tests/win32/flash_standin/movie_player.h"

#include "tests/win32/flash_standin/standin_log.h"

// Set by the server's DllMain; the window class and the window are registered under this module.
extern HINSTANCE standinModule;

namespace standin {

namespace {

// Identifiers of the two timers on window_: the step timer drives run, and the wait timer bounds a
// pending wait-call.
constexpr UINT_PTR kStepTimer = 1;
constexpr UINT_PTR kWaitTimer = 2;
constexpr const wchar_t* kClassName = L"ZtkFlashStandinPlayer";

// Reads the whole file. ok reports only whether the file could be opened, so an empty file gives
// an empty script.
std::string readFile(const std::wstring& path, bool& ok) {
  ok = false;
  const HANDLE file =
      ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  ::CloseHandle(file);
  ok = true;
  return bytes;
}

}  // namespace

MoviePlayer::MoviePlayer(std::function<void(const std::wstring&)> flashCall)
    : flashCall_(std::move(flashCall)) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = standinModule;
  windowClass.lpszClassName = kClassName;
  ::RegisterClassW(&windowClass);  // fails harmlessly when registered already
  // HWND_MESSAGE gives a window that receives timer messages but is never shown; the pointer to
  // this is stored so the static windowProc can find the player.
  window_ =
      ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, standinModule, nullptr);
  ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

MoviePlayer::~MoviePlayer() {
  if (window_) ::DestroyWindow(window_);
}

// Timers are killed before the state is cleared, so a pending tick cannot run against the new
// steps. answer_, failing_ and waitTimeout_ are not reset here, so a second movie keeps the first
// one's settings unless it sets them again.
void MoviePlayer::load(const std::wstring& path) {
  ::KillTimer(window_, kStepTimer);
  ::KillTimer(window_, kWaitTimer);
  steps_.clear();
  next_ = 0;
  waiting_ = false;
  calls_.clear();
  unmatched_ = 0;
  reactions_.clear();
  bool ok = false;
  const std::string text = readFile(path, ok);
  if (!ok) {
    logLine("movie unreadable");
    return;
  }
  Script script = parseScript(text);
  if (script.error) {
    logLine("movie script error " + *script.error);
    return;
  }
  steps_ = std::move(script.steps);
  // The settings at the top hold from the start, before the host's loop
  // runs again: a movie registers its callbacks in its first frame.
  while (next_ < steps_.size() && applySetting(steps_[next_])) ++next_;
  schedule(0);
}

// Example: for a script that starts "on-call ready go", "timeout 500", "call x", load applies the
// first two lines here and stops at call, which returns false.
bool MoviePlayer::applySetting(const Step& step) {
  switch (step.kind) {
    case Step::Kind::OnCall: reactions_.push_back({step.text, step.request}); return true;
    case Step::Kind::Timeout: waitTimeout_ = step.milliseconds; return true;
    case Step::Kind::Answer: answer_ = step.text; return true;
    case Step::Kind::FailCalls:
    case Step::Kind::AcceptCalls: failing_ = step.kind == Step::Kind::FailCalls; return true;
    case Step::Kind::Log: logLine("log " + step.text); return true;
    default: return false;
  }
}

bool MoviePlayer::callFunction(const std::string& request, std::string& answer) {
  calls_.push_back(request);
  // A call that arrives during a wait rearms the step timer so run can test the wait again; the
  // call is recorded even when calls are set to fail.
  if (waiting_) schedule(0);
  if (failing_) return false;
  // The reply is copied before any reaction fires, so it stays the answer in force when the call
  // arrived, even if the reaction's FlashCall leads to further steps.
  const std::string answerNow = answer_;
  // Only the first reaction whose word occurs in the request fires, and it is erased before its
  // request goes out, so each on-call fires at most once.
  for (auto it = reactions_.begin(); it != reactions_.end(); ++it) {
    if (request.find(it->word) == std::string::npos) continue;
    const std::string reaction = it->request;
    reactions_.erase(it);
    logLine("FlashCall " + reaction);
    flashCall_(wide(reaction));
    break;
  }
  answer = answerNow;
  return true;
}

// Every timer is used once: it is killed on arrival, so only another SetTimer makes a step run
// again. Messages that arrive before the user data is set fall through to default handling.
LRESULT CALLBACK MoviePlayer::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* player = reinterpret_cast<MoviePlayer*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message != WM_TIMER || !player) return ::DefWindowProcW(window, message, wParam, lParam);
  ::KillTimer(window, wParam);
  if (wParam == kWaitTimer) {
    player->timedOut();
  } else {
    player->run();
  }
  return 0;
}

void MoviePlayer::schedule(unsigned milliseconds) {
  ::SetTimer(window_, kStepTimer, milliseconds, nullptr);
}

// Searches only calls not yet consumed and marks everything up to the match as consumed. For
// example, with calls {A, B, A} and unmatched_ at 0, waiting for B sets unmatched_ to 2, and a
// later wait for A then matches the third call.
bool MoviePlayer::takeMatchingCall(const std::string& text) {
  for (std::size_t i = unmatched_; i < calls_.size(); ++i) {
    if (calls_[i].find(text) == std::string::npos) continue;
    unmatched_ = i + 1;
    return true;
  }
  return false;
}

// A wait timer that arrives when no wait is pending does nothing.
void MoviePlayer::timedOut() {
  if (!waiting_) return;
  waiting_ = false;
  logLine("FAIL wait-call " + steps_[next_].text + ": no such call in " + std::to_string(waitTimeout_) +
          " ms");
  // The movie stops here: later steps assume the call came.
  next_ = steps_.size();
}

void MoviePlayer::run() {
  // A host may run a nested loop inside FlashCall (a message box); the
  // movie is blocked in its call meanwhile, as a real movie would be.
  if (running_) return;
  running_ = true;
  while (next_ < steps_.size()) {
    // The step is copied so that it stays valid even if steps_ changes while its FlashCall is
    // being handled.
    const Step step = steps_[next_];
    switch (step.kind) {
      case Step::Kind::Call:
        ++next_;
        logLine("FlashCall " + step.text);
        flashCall_(wide(step.text));
        break;
      case Step::Kind::WaitCall:
        if (!takeMatchingCall(step.text)) {
          // The wait timer is armed only on the first miss, so the rechecks prompted by
          // callFunction do not extend the timeout.
          if (!waiting_) ::SetTimer(window_, kWaitTimer, waitTimeout_, nullptr);
          waiting_ = true;
          running_ = false;
          return;
        }
        ::KillTimer(window_, kWaitTimer);
        waiting_ = false;
        ++next_;
        logLine("wait-call matched " + step.text);
        break;
      case Step::Kind::Sleep:
        ++next_;
        // next_ moves past the sleep before yielding, so the timer resumes at the following step.
        schedule(step.milliseconds);
        running_ = false;
        return;
      case Step::Kind::Quit:
        // Returning here skips the "movie ended" line and the clearing at the end of run.
        next_ = steps_.size();
        logLine("quit");
        running_ = false;
        return;
      default:
        applySetting(step);
        ++next_;
        break;
    }
  }
  // The finished script is cleared so that a later timer or call finds nothing to run; a movie
  // with no steps logs nothing.
  if (!steps_.empty()) logLine("movie ended");
  steps_.clear();
  next_ = 0;
  running_ = false;
}

}  // namespace standin
