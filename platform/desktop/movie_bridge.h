// The shell's side of the page's bridge: messages for the movie, and the
// movie's requests.
//
// Implements: messages for the movie queued in an outbox and handed to the
// page one at a time (the page's ztk.deliver), each waited for in a nested
// main loop; messages held, in order, while the page has not started its
// movie or is blocked in a synchronous movie request, and pumped as soon as
// it can take them; the messages sent before the page first started, which
// are the movie's start-up messages, kept to be given again to a movie that
// starts over in a new web process.
// Does not implement: the view, input or the page's life; the player owns
// those and tells the bridge when the page starts, loads again or is gone.
#pragma once

#include <webkit2/webkit2.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/invoke_message.h"
#include "platform/flash_player.h"

namespace ztk::desktop {

class MovieBridge {
 public:
  explicit MovieBridge(FlashPlayerEvents& events);
  ~MovieBridge();
  MovieBridge(const MovieBridge&) = delete;
  MovieBridge& operator=(const MovieBridge&) = delete;

  // The view whose page carries the messages; null once it is gone.
  void setView(WebKitWebView* view) { view_ = view; }

  // Hands an invoke message to the movie and waits for its answer. A message
  // the page cannot take yet is held and the call returns nothing at once.
  // Throws FlashError when the text is no invoke message or the call fails.
  std::u16string call(const std::u16string& request);

  // The page loads again: nothing reaches the movie until it has started.
  void pageLoading() { pageStarted_ = false; }
  void pageStarted();
  bool started() const { return pageStarted_; }

  // A request of the movie; the page is blocked until it returns, and what
  // the shell sends meanwhile goes to the movie right after.
  void movieRequest(const std::string& request);

  // Every message waiting or in flight fails with `why`.
  void failAll(const std::string& why);
  // The start-up messages go to the movie again, once its page has started.
  void queueStartupAgain();

 private:
  struct Call;

  void pump();

  FlashPlayerEvents& events_;
  WebKitWebView* view_ = nullptr;
  bool pageStarted_ = false;
  bool everStarted_ = false;
  // A movie request is being handled: the page is blocked in its synchronous
  // request, so nothing can reach the movie until it returns.
  int requestDepth_ = 0;
  std::deque<std::shared_ptr<Call>> outbox_;
  std::shared_ptr<Call> inFlight_;
  // What the shell sent before the page first started, one per function.
  std::vector<InvokeCall> startupCalls_;
  // Expires with the bridge; asynchronous callbacks check it.
  std::shared_ptr<bool> lifetime_;
};

}  // namespace ztk::desktop
