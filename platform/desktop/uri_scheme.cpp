// The ztk:// scheme of the desktop backend.
//
// Implements: serving the page, Ruffle's files and the movie with the content
// types browsers insist on (.wasm as application/wasm, .js as
// text/javascript), the page and Ruffle mapped from disk, the movie streamed
// from its file so that a large one is never held whole in this process; the
// bridge endpoints (call, ready, loaded, failed, died, and keep for the
// movie's shared objects) for POST requests of our own view that carry this run's
// token; refusing everything else (scheme_routes decides what a name may be).
// Does not implement: ranges, caching headers or any other method; nothing
// here needs them.
#include "platform/desktop/uri_scheme.h"

#include "platform/callback_guard.h"
#include "platform/desktop/scheme_routes.h"

namespace ztk::desktop {

namespace {

std::string readAll(GInputStream* stream) {
  std::string bytes;
  if (!stream) return bytes;
  char buffer[8192];
  for (;;) {
    gssize n = g_input_stream_read(stream, buffer, sizeof buffer, nullptr, nullptr);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

void respondWithStream(WebKitURISchemeRequest* request, GInputStream* stream, gint64 size,
                       const char* type) {
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
  webkit_uri_scheme_response_set_content_type(response, type);
  // Scripts see only the headers: WebAssembly.instantiateStreaming refuses a
  // module whose Content-Type header is not "application/wasm", and Ruffle
  // then compiles it the slow way, after the whole download.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", type);
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

void respond(WebKitURISchemeRequest* request, GBytes* bytes, const char* type) {
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  respondWithStream(request, stream, static_cast<gint64>(g_bytes_get_size(bytes)), type);
  g_object_unref(stream);
}

void finishWithError(WebKitURISchemeRequest* request, GError* error) {
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void finishEmpty(WebKitURISchemeRequest* request) {
  GBytes* empty = g_bytes_new_static("", 0);
  respond(request, empty, "text/plain");
  g_bytes_unref(empty);
}

void refuse(WebKitURISchemeRequest* request) {
  finishWithError(request, g_error_new_literal(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "refused"));
}

void serveFile(WebKitURISchemeRequest* request, const std::string& path, const char* type) {
  GError* error = nullptr;
  GMappedFile* file = path.empty() ? nullptr : g_mapped_file_new(path.c_str(), FALSE, &error);
  if (!file) {
    if (!error) error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    return finishWithError(request, error);
  }
  GBytes* bytes = g_mapped_file_get_bytes(file);
  g_mapped_file_unref(file);
  respond(request, bytes, type);
  g_bytes_unref(bytes);
}

// WebKit reads the stream a piece at a time and passes each piece on to the
// web process, so the movie's bytes never sit whole in this process (a
// mapping would have, once read through).
void streamFile(WebKitURISchemeRequest* request, const std::string& path, const char* type) {
  if (path.empty()) {
    return finishWithError(request, g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found"));
  }
  GFile* file = g_file_new_for_path(path.c_str());
  GError* error = nullptr;
  GFileInputStream* stream = g_file_read(file, nullptr, &error);
  GFileInfo* info = stream ? g_file_input_stream_query_info(stream, G_FILE_ATTRIBUTE_STANDARD_SIZE,
                                                            nullptr, &error)
                           : nullptr;
  g_object_unref(file);
  if (!info) {
    if (stream) g_object_unref(stream);
    return finishWithError(request, error);
  }
  respondWithStream(request, G_INPUT_STREAM(stream), g_file_info_get_size(info), type);
  g_object_unref(info);
  g_object_unref(stream);
}

}  // namespace

UriScheme::UriScheme(WebKitWebContext* context, InstallLayout layout, BridgeEndpoint& endpoint)
    : layout_(std::move(layout)), endpoint_(endpoint) {
  gchar* token = g_uuid_string_random();
  token_ = token;
  g_free(token);
  webkit_web_context_register_uri_scheme(context, kScheme, onRequest, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
}

void UriScheme::onRequest(WebKitURISchemeRequest* request, gpointer self) {
  // A movie request can end the player, and the web view drops its pending
  // requests with it; ours must outlive the handler, to be answered.
  g_object_ref(request);
  bool answered = false;
  guarded([&] {
    static_cast<UriScheme*>(self)->serve(request);
    answered = true;
  });
  if (!answered) refuse(request);
  g_object_unref(request);
}

void UriScheme::serve(WebKitURISchemeRequest* request) {
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  SchemeTarget target = routeSchemeUri(uri ? uri : "");
  if (!view_ || webkit_uri_scheme_request_get_web_view(request) != view_) return refuse(request);
  switch (target.route) {
    case Route::PageFile:
      return serveFile(request, layout_.pageFolder + "/" + target.fileName, contentTypeFor(target.fileName));
    case Route::RuffleFile:
      return serveFile(request, layout_.ruffleFolder + "/" + target.fileName,
                       contentTypeFor(target.fileName));
    case Route::Movie:
      return streamFile(request, moviePath_, contentTypeFor("movie.swf"));
    case Route::Refused:
      return refuse(request);
    case Route::BridgeCall:
    case Route::BridgeReady:
    case Route::BridgeFailed:
    case Route::BridgeDied:
    case Route::BridgeKeep:
    case Route::BridgeLoaded:
      break;
  }
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  if (tokenOf(uri) != token_ || g_strcmp0(method, "POST") != 0) return refuse(request);
  GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
  std::string text = readAll(body);
  if (body) g_object_unref(body);
  if (target.route == Route::BridgeCall) {
    // This object may be gone when the handler returns (the shell can end
    // the player from a movie request); the answer needs only the request.
    guarded([&] { endpoint_.onBridgeCall(text); });
    return finishEmpty(request);
  }
  if (target.route == Route::BridgeKeep) {
    // The page's request fails when the shared objects were not kept.
    bool kept = false;
    guarded([&] { kept = endpoint_.onKeepSharedObjects(text); });
    return kept ? finishEmpty(request) : refuse(request);
  }
  finishEmpty(request);
  if (target.route == Route::BridgeReady) {
    endpoint_.onPageReady();
  } else if (target.route == Route::BridgeLoaded) {
    endpoint_.onMovieLoaded();
  } else if (target.route == Route::BridgeFailed) {
    endpoint_.onMovieFailed(text);
  } else {
    endpoint_.onPlayerCrashed(text);
  }
}

}  // namespace ztk::desktop
