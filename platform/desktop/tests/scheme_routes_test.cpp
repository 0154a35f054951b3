#include "platform/desktop/scheme_routes.h"

#include <gtest/gtest.h>

namespace ztk::desktop {
namespace {

TEST(SchemeRoutes, ServesThePageRuffleAndTheMovie) {
  // The name after the folder is returned without the folder.
  auto page = routeSchemeUri("ztk://app/page/index.html");
  EXPECT_EQ(page.route, Route::PageFile);
  EXPECT_EQ(page.fileName, "index.html");
  auto wasm = routeSchemeUri("ztk://app/ruffle/72a20ef1c0b8ceb37720.wasm");
  EXPECT_EQ(wasm.route, Route::RuffleFile);
  EXPECT_EQ(wasm.fileName, "72a20ef1c0b8ceb37720.wasm");
  // The movie is reached only through kMovieAddress; asking for movie/data directly is refused
  // further down.
  EXPECT_EQ(routeSchemeUri(kMovieAddress).route, Route::Movie);
}

TEST(SchemeRoutes, NoNameClimbsOutOfItsFolder) {
  // Each of these is refused: parent and current folder names, even percent-encoded ones,
  // subfolders, names starting with a dot, an empty name, a doubled slash, backslashes, and a
  // folder that is neither page nor ruffle.
  for (const char* uri : {"ztk://app/page/../../etc/passwd", "ztk://app/page/..", "ztk://app/ruffle/.",
                          "ztk://app/ruffle/%2e%2e%2fdata", "ztk://app/page/sub/index.html",
                          "ztk://app/page/.hidden", "ztk://app/page/", "ztk://app/page//etc/passwd",
                          "ztk://app/page/a\\..\\b", "ztk://app/etc/passwd"}) {
    EXPECT_EQ(routeSchemeUri(uri).route, Route::Refused) << uri;
  }
}

TEST(SchemeRoutes, OnlyOurHostAndOurNames) {
  // Another host or another scheme is refused even when the path would match.
  EXPECT_EQ(routeSchemeUri("ztk://other/page/index.html").route, Route::Refused);
  EXPECT_EQ(routeSchemeUri("file:///app/page/index.html").route, Route::Refused);
  EXPECT_EQ(routeSchemeUri("ztk://app/movie/data").route, Route::Refused);
  // Bridge names outside the known set are refused.
  EXPECT_EQ(routeSchemeUri("ztk://app/bridge/eval").route, Route::Refused);
}

TEST(SchemeRoutes, BridgeEndpointsIgnoreTheirQuery) {
  // The query is stripped before the endpoint name is matched; for page names the fragment is
  // stripped too.
  EXPECT_EQ(routeSchemeUri("ztk://app/bridge/call?token=abc").route, Route::BridgeCall);
  EXPECT_EQ(routeSchemeUri("ztk://app/bridge/ready?token=abc").route, Route::BridgeReady);
  EXPECT_EQ(routeSchemeUri("ztk://app/bridge/failed?token=abc").route, Route::BridgeFailed);
  EXPECT_EQ(routeSchemeUri("ztk://app/bridge/died?token=abc").route, Route::BridgeDied);
  EXPECT_EQ(routeSchemeUri("ztk://app/bridge/keep?token=abc").route, Route::BridgeKeep);
  EXPECT_EQ(routeSchemeUri("ztk://app/bridge/loaded?token=abc").route, Route::BridgeLoaded);
  EXPECT_EQ(routeSchemeUri("ztk://app/page/index.html?x=1#top").fileName, "index.html");
}

// The view may show the page and nothing else: a longer name would leave an
// error page, and a query would start the movie again without its start-up
// messages.
TEST(SchemeRoutes, ThePageAddressIsMatchedExactly) {
  // Unlike routeSchemeUri, no query or fragment is dropped here, and the case of the scheme
  // matters.
  EXPECT_TRUE(isPageAddress(kPageAddress));
  for (const char* uri : {"ztk://app/page/index.html.evil", "ztk://app/page/index.html?reloaded",
                          "ztk://app/page/index.html#top", "ztk://app/page/index.htm",
                          "ztk://app/page/bridge.js", "ZTK://app/page/index.html", ""}) {
    EXPECT_FALSE(isPageAddress(uri)) << uri;
  }
}

TEST(SchemeRoutes, TokenIsTheExactQueryParameter) {
  // Parameters are split on & and the fragment is cut off. Only a name of exactly token counts,
  // and a missing one gives an empty string.
  EXPECT_EQ(tokenOf("ztk://app/bridge/call?token=abc"), "abc");
  EXPECT_EQ(tokenOf("ztk://app/bridge/call?a=1&token=abc#x"), "abc");
  EXPECT_EQ(tokenOf("ztk://app/bridge/call?xtoken=abc"), "");
  EXPECT_EQ(tokenOf("ztk://app/bridge/call"), "");
}

TEST(SchemeRoutes, ContentTypesBrowsersInsistOn) {
  // The type follows the last dot, so ruffle.js.map is JSON, and a name without a dot gets the
  // generic byte type.
  EXPECT_STREQ(contentTypeFor("core.wasm"), "application/wasm");
  EXPECT_STREQ(contentTypeFor("ruffle.js"), "text/javascript");
  EXPECT_STREQ(contentTypeFor("ruffle.js.map"), "application/json");
  EXPECT_STREQ(contentTypeFor("LICENSE_MIT"), "application/octet-stream");
}

}  // namespace
}  // namespace ztk::desktop
