// Our URI scheme on a web context: the page, Ruffle's files and the movie for
// one web view, and the bridge's endpoints, which only that view's page may
// call (it alone knows the token).
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "platform/desktop/install_layout.h"

namespace ztk::desktop {

class BridgeEndpoint {
 public:
  virtual ~BridgeEndpoint() = default;
  // A movie request; the page waits until this returns.
  virtual void onBridgeCall(const std::string& request) = 0;
  // The page has started the player.
  virtual void onPageReady() = 0;
  // The player has loaded the movie: it has come up.
  virtual void onMovieLoaded() = 0;
  // The player could not load the movie; `reason` is what it said.
  virtual void onMovieFailed(const std::string& reason) = 0;
  // The player crashed while playing; the page waits to be told to restart.
  virtual void onPlayerCrashed(const std::string& reason) = 0;
  // The movie's local shared objects, all of them, as the page writes them;
  // false when they could not be kept, which the page passes on to the movie.
  virtual bool onKeepSharedObjects(const std::string& text) = 0;
};

class UriScheme {
 public:
  UriScheme(WebKitWebContext* context, InstallLayout layout, BridgeEndpoint& endpoint);

  // Requests from any other view are refused.
  void serveView(WebKitWebView* view) { view_ = view; }
  void setMoviePath(std::string path) { moviePath_ = std::move(path); }
  const std::string& token() const { return token_; }

 private:
  static void onRequest(WebKitURISchemeRequest* request, gpointer self);
  void serve(WebKitURISchemeRequest* request);

  InstallLayout layout_;
  BridgeEndpoint& endpoint_;
  WebKitWebView* view_ = nullptr;
  std::string moviePath_;
  std::string token_;
};

}  // namespace ztk::desktop
