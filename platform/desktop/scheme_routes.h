// What an address of our URI scheme may name. Only this decides which bytes
// the web view can read: the page, Ruffle's files and the movie, plus the
// bridge's endpoints. Anything else, and any name that could climb out of its
// folder, is refused before the disk is touched.
#pragma once

#include <string>
#include <string_view>

namespace ztk::desktop {

inline constexpr const char* kScheme = "ztk";
inline constexpr const char* kPageAddress = "ztk://app/page/index.html";
inline constexpr const char* kMovieAddress = "ztk://app/movie/movie.swf";

enum class Route {
  Refused,
  PageFile,
  RuffleFile,
  Movie,
  BridgeCall,
  BridgeReady,
  BridgeFailed,
  BridgeDied,
  BridgeKeep,
  BridgeLoaded,
};

struct SchemeTarget {
  Route route = Route::Refused;
  // For PageFile and RuffleFile: one plain file name inside that folder.
  std::string fileName;
};

// `uri` is the whole address as WebKit hands it over, query included.
SchemeTarget routeSchemeUri(std::string_view uri);

// True for our page's address exactly: no query, no fragment, nothing more.
// The view shows that and nothing else.
bool isPageAddress(std::string_view uri);

// The query parameter `token`, or empty.
std::string tokenOf(std::string_view uri);

// Content-Type by file name: .wasm and .js get what browsers insist on.
const char* contentTypeFor(std::string_view fileName);

}  // namespace ztk::desktop
