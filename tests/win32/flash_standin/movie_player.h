// Plays a movie script on the thread that created the player, which is the
// host's own: every step runs from a timer of a message-only window, so that
// FlashCall reaches the host's sinks on the thread they expect, from the
// host's message loop, as the real player's events do.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/win32/flash_standin/movie_script.h"

namespace standin {

class MoviePlayer {
 public:
  // `flashCall` hands one request to the host's sinks.
  explicit MoviePlayer(std::function<void(const std::wstring&)> flashCall);
  ~MoviePlayer();
  MoviePlayer(const MoviePlayer&) = delete;
  MoviePlayer& operator=(const MoviePlayer&) = delete;

  // Reads the script and starts it once the host's loop runs again; a
  // second movie replaces the first, forgetting the calls it received.
  void load(const std::wstring& path);
  // A call from the host: remembered for `wait-call`; an `on-call` it
  // matches fires its request before this returns, as a movie's callback
  // calling out does; the answer is the script's, or nothing when the
  // script makes calls fail.
  bool callFunction(const std::string& request, std::string& answer);

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void schedule(unsigned milliseconds);
  void run();
  // Applies a step that only changes how the movie answers; false for the
  // others.
  bool applySetting(const Step& step);
  bool takeMatchingCall(const std::string& text);
  void timedOut();

  std::function<void(const std::wstring&)> flashCall_;
  HWND window_ = nullptr;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  bool waiting_ = false;
  bool running_ = false;
  unsigned waitTimeout_ = 10000;
  std::vector<std::string> calls_;
  // Calls before this one were matched by an earlier wait-call.
  std::size_t unmatched_ = 0;
  struct Reaction {
    std::string word;
    std::string request;
  };
  std::vector<Reaction> reactions_;
  std::string answer_ = "<undefined/>";
  bool failing_ = false;
};

}  // namespace standin
