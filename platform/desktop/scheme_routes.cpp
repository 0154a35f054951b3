// The routing table of our URI scheme.
#include "platform/desktop/scheme_routes.h"

#include <array>
#include <utility>

namespace ztk::desktop {

namespace {

// The trailing slash makes the prefix match whole, so the folder starts right after it.
constexpr std::string_view kOrigin = "ztk://app/";

// A file name we are willing to open: letters, digits, '.', '-', '_', not
// starting with a dot. No separators and no escapes, so no way upwards.
bool plainFileName(std::string_view name) {
  // The leading-dot test refuses "." and ".."; the 128-character cap bounds a name before any file
  // lookup.
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

SchemeTarget routeSchemeUri(std::string_view uri) {
  if (uri.substr(0, kOrigin.size()) != kOrigin) return {};
  std::string_view path = uri.substr(kOrigin.size());
  // The query and fragment are cut first, so "page/index.html?token=x" names index.html.
  if (auto cut = path.find_first_of("?#"); cut != std::string_view::npos) path = path.substr(0, cut);

  auto slash = path.find('/');
  // A path with no folder is refused. A second slash lands in the name, which plainFileName
  // refuses, so only one level deep can be named.
  if (slash == std::string_view::npos) return {};
  std::string_view folder = path.substr(0, slash);
  std::string_view name = path.substr(slash + 1);
  if (!plainFileName(name)) return {};

  if (folder == "page") return {Route::PageFile, std::string(name)};
  if (folder == "ruffle") return {Route::RuffleFile, std::string(name)};
  // The movie folder holds only movie.swf, and the route carries no file name.
  if (folder == "movie" && name == "movie.swf") return {Route::Movie, {}};
  // The bridge endpoints are fixed names; any other name falls through to Refused.
  if (folder == "bridge") {
    if (name == "call") return {Route::BridgeCall, {}};
    if (name == "ready") return {Route::BridgeReady, {}};
    if (name == "failed") return {Route::BridgeFailed, {}};
    if (name == "died") return {Route::BridgeDied, {}};
    if (name == "keep") return {Route::BridgeKeep, {}};
    if (name == "loaded") return {Route::BridgeLoaded, {}};
  }
  return {};
}

// Exact string comparison: any query, fragment or trailing slash makes it false.
bool isPageAddress(std::string_view uri) { return uri == kPageAddress; }

std::string tokenOf(std::string_view uri) {
  auto query = uri.find('?');
  if (query == std::string_view::npos) return {};
  std::string_view rest = uri.substr(query + 1);
  if (auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
  // Walks the &-separated pairs in order. "x?a=1&token=abc#f" gives "abc", the first token wins,
  // and "mytoken=" does not match.
  while (!rest.empty()) {
    auto amp = rest.find('&');
    std::string_view pair = rest.substr(0, amp);
    if (pair.substr(0, 6) == "token=") return std::string(pair.substr(6));
    if (amp == std::string_view::npos) break;
    rest = rest.substr(amp + 1);
  }
  return {};
}

const char* contentTypeFor(std::string_view fileName) {
  static constexpr std::array<std::pair<std::string_view, const char*>, 7> types{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript"},
      {".wasm", "application/wasm"},
      {".map", "application/json"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".swf", "application/x-shockwave-flash"},
  }};
  // The first matching suffix wins and the match is case-sensitive, so "INDEX.HTML" falls to
  // octet-stream.
  for (const auto& [suffix, type] : types) {
    if (endsWith(fileName, suffix)) return type;
  }
  return "application/octet-stream";
}

}  // namespace ztk::desktop
