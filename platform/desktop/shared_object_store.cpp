// The file of the movie's local shared objects: read at start, replaced
// atomically and durably on every change.
#include "platform/desktop/shared_object_store.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cstring>

namespace ztk::desktop {

namespace {

std::string fileNameFor(const std::string& moviePath) {
  gchar* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, moviePath.c_str(), -1);
  std::string name = std::string(digest) + ".json";
  g_free(digest);
  return name;
}

}  // namespace

SharedObjectStore::SharedObjectStore(std::string folder, const std::string& moviePath)
    : folder_(std::move(folder)) {
  if (folder_.empty()) return;
  path_ = folder_ + "/" + fileNameFor(moviePath);
  gchar* bytes = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  if (g_file_get_contents(path_.c_str(), &bytes, &size, &error)) {
    text_.assign(bytes, size);
    g_free(bytes);
  } else {
    if (!g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT)) unreadable_ = error->message;
    g_error_free(error);
  }
}

void SharedObjectStore::keep(std::string_view text) {
  if (!path_.empty()) {
    if (!unreadable_.empty()) throw std::runtime_error("it was unreadable at start: " + unreadable_);
    // The movie's data is the player's own business: only the user may read it.
    if (g_mkdir_with_parents(folder_.c_str(), 0700) != 0) {
      throw std::runtime_error(folder_ + ": " + std::strerror(errno));
    }
    GError* error = nullptr;
    if (!g_file_set_contents_full(
            path_.c_str(), text.data(), static_cast<gssize>(text.size()),
            static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE),
            0600, &error)) {
      std::string why = error->message;
      g_error_free(error);
      throw std::runtime_error(why);
    }
  }
  text_.assign(text);
}

}  // namespace ztk::desktop
