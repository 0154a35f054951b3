// The movie's local shared objects (SharedObject.getLocal), kept by the
// program in one file for each movie.
//
// Ruffle keeps them in the page's localStorage, which WebKit writes to disk
// from its network process some 0.5 s after the movie's flush(): a session
// killed in between lost what the movie had flushed. The page instead hands
// every change to us at once (movie/page/bridge.js), and the new text is on
// disk before the movie's flush() returns. The page builds the text (a JSON
// object of Ruffle's keys and values); we keep it as it is and give it back at
// the next start, so nothing here reads it.
//
// One file for each movie, named for the movie's path as the Flash player
// named its folders: two games installed side by side do not share their
// objects, and keeping nothing in the name itself keeps it short.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace ztk::desktop {

class SharedObjectStore {
 public:
  // Nothing is kept on disk when `folder` is empty. Reads what an earlier run
  // kept for the movie at `moviePath`.
  SharedObjectStore(std::string folder, const std::string& moviePath);

  // What is kept now; empty when nothing is.
  const std::string& text() const { return text_; }
  // Where it is kept; empty when nowhere.
  const std::string& path() const { return path_; }
  // Replaces what is kept: the new text is on disk when this returns, or the
  // old file is left as it was and std::runtime_error says why.
  void keep(std::string_view text);

 private:
  std::string folder_;
  std::string path_;
  std::string text_;
  // Set when a file was there that could not be read: overwriting it would
  // lose what the movie had kept, so nothing is written over it.
  std::string unreadable_;
};

}  // namespace ztk::desktop
