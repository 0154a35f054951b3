// The shell's side of the page's bridge; movie_bridge.h lists what it does.
#include "platform/desktop/movie_bridge.h"

#include <algorithm>
#include <utility>

#include "platform/desktop/callback_guard.h"
#include "platform/text.h"

namespace ztk::desktop {

// Shared by the outbox or inFlight_, the call() that waits on it and the page callback. done is
// set by the callback or failAll, and a non-empty error marks failure.
struct MovieBridge::Call {
  InvokeCall invoke;
  bool done = false;
  std::string result;
  std::string error;
};

namespace {

// What an asynchronous page call needs when it comes back, perhaps after the
// bridge is gone.
struct PageCallData {
  MovieBridge* bridge;
  std::weak_ptr<bool> alive;
  // Keeps the Call alive until the page answers, even after failAll or the bridge has let go of
  // it. The callback casts it back with static_pointer_cast.
  std::shared_ptr<void> call;
};

}  // namespace

MovieBridge::MovieBridge(FlashPlayerEvents& events)
    : events_(events), lifetime_(std::make_shared<bool>(true)) {}

MovieBridge::~MovieBridge() {
  // Reset first, so a call() waiting in its nested loop and any late page callback see the bridge
  // as gone before failAll marks the calls done.
  lifetime_.reset();
  failAll("the player is gone");
}

std::u16string MovieBridge::call(const std::u16string& request) {
  auto invoke = parseInvoke(utf16ToUtf8(request));
  if (!invoke) throw FlashError("not an invoke message");
  if (!everStarted_) {
    // Only the latest message per function name is kept, so a start-up message sent twice is given
    // again once.
    std::erase_if(startupCalls_, [&](const InvokeCall& c) { return c.name == invoke->name; });
    startupCalls_.push_back(*invoke);
  }
  auto call = std::make_shared<Call>();
  call->invoke = std::move(*invoke);
  outbox_.push_back(call);
  // Queued and pumped before the held check, so a held message still keeps its place in order.
  pump();
  // Held: the movie is not there yet, or the page waits for us. It gets the
  // message, in order, as soon as it can.
  if (!pageStarted_ || requestDepth_ > 0) return {};

  std::weak_ptr<bool> alive = lifetime_;
  while (!call->done) {
    // Blocks on the default main context until the page callback sets done or failAll does.
    g_main_context_iteration(nullptr, TRUE);
    ExitLatch::rethrowPendingExit();
    // The nested loop may have destroyed the bridge; only locals are touched after this point.
    if (alive.expired()) throw FlashError("the player is gone");
  }
  if (!call->error.empty()) throw FlashError(call->error);
  return utf8ToUtf16(call->result);
}

void MovieBridge::pageStarted() {
  pageStarted_ = true;
  everStarted_ = true;
  pump();
}

void MovieBridge::movieRequest(const std::string& request) {
  std::weak_ptr<bool> alive = lifetime_;
  ++requestDepth_;
  // The destructor runs whether onFlashCall returns or throws. It touches the bridge only if it is
  // still alive.
  struct Leave {
    MovieBridge* bridge;
    std::weak_ptr<bool> alive;
    ~Leave() {
      if (alive.expired()) return;
      --bridge->requestDepth_;
      // Whatever the shell sent the movie meanwhile goes now, in order.
      guarded([&] { bridge->pump(); });
    }
  } leave{this, alive};
  events_.onFlashCall(utf8ToUtf16(request));
}

void MovieBridge::queueStartupAgain() {
  // Appended behind whatever already waits, without pumping; pageStarted pumps them.
  for (const auto& invoke : startupCalls_) {
    auto call = std::make_shared<Call>();
    call->invoke = invoke;
    outbox_.push_back(call);
  }
}

void MovieBridge::pump() {
  // At most one message is with the page at a time; the next goes when its answer comes back.
  if (!view_ || !pageStarted_ || requestDepth_ > 0 || inFlight_ || outbox_.empty()) return;
  inFlight_ = outbox_.front();
  outbox_.pop_front();

  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "name", "s", inFlight_->invoke.name.c_str());
  g_variant_dict_insert(&arguments, "args", "s", inFlight_->invoke.argumentsJson.c_str());
  // Owned from here by the callback's unique_ptr, which frees it on every path.
  auto* data = new PageCallData{this, lifetime_, inFlight_};
  webkit_web_view_call_async_javascript_function(
      view_, "return await ztk.deliver(name, args);", -1, g_variant_dict_end(&arguments), nullptr,
      nullptr, nullptr,
      +[](GObject* view, GAsyncResult* result, gpointer raw) {
        std::unique_ptr<PageCallData> data(static_cast<PageCallData*>(raw));
        auto call = std::static_pointer_cast<Call>(data->call);
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(view), result, &error);
        if (error) {
          // An empty GError message still must fail the call, since an empty error reads as
          // success.
          call->error = error->message && *error->message ? error->message : "the movie call failed";
          g_error_free(error);
        } else {
          gchar* text = jsc_value_to_string(value);
          call->result = text ? text : "";
          g_free(text);
          g_object_unref(value);
        }
        // Set before the alive check, so the result is stored even when the bridge is gone.
        call->done = true;
        if (data->alive.expired()) return;
        // failAll may have cleared inFlight_ and a newer call may be in flight; only this call's
        // slot is freed.
        if (data->bridge->inFlight_ == call) data->bridge->inFlight_.reset();
        guarded([&] { data->bridge->pump(); });
      },
      data);
}

void MovieBridge::failAll(const std::string& why) {
  for (auto& call : outbox_) {
    call->error = why;
    call->done = true;
  }
  outbox_.clear();
  if (inFlight_) {
    inFlight_->error = why;
    inFlight_->done = true;
    inFlight_.reset();
  }
}

}  // namespace ztk::desktop
