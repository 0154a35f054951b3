// The baseline the desktop program is measured against: the least a GTK +
// WebKitGTK + Ruffle host needs to play a movie and talk to it both ways (a
// URI scheme for the page, Ruffle and the movie; a synchronous request from
// the page; a JavaScript call into the player), with Ruffle configured as ztk
// configures it. No shell logic, no filter, no held messages beyond waiting
// for the callback to exist.
//
//   ztk-bench-bare PROGRAM_FOLDER MOVIE [--first-call-file PATH] [--calls-file PATH] [--calls N]
//
// --calls-file gets every call of the movie on a line of its own, as the
// movie sent it (the heavy movie reports its speed that way).
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/desktop/bench_stats.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* kPage = R"(<!doctype html><html><head><meta charset="utf-8">
<style>html,body{margin:0;width:100%;height:100%;overflow:hidden;background:#000}</style>
<script>
window.command = function (text) {
  const x = new XMLHttpRequest();
  x.open("POST", "bare://h/call", false);
  x.send(String(text));
};
</script>
<script src="bare://h/ruffle/ruffle.js"></script></head><body><script>
const config = {autoplay: "on", unmuteOverlay: "hidden", splashScreen: false, letterbox: "off",
  allowScriptAccess: true, contextMenu: "off", scale: "showAll", preferredRenderer: "canvas",
  publicPath: "bare://h/ruffle/", polyfills: false, logLevel: "error"};
window.RufflePlayer.config = config;
const player = window.RufflePlayer.newest().createPlayer();
player.style.width = "100%"; player.style.height = "100%";
document.body.appendChild(player);
player.ruffle().load({url: "bare://h/movie.swf", ...config});
window.deliver = async (name, arg) => {
  while (typeof player[name] !== "function") await new Promise((r) => setTimeout(r, 10));
  return String(player[name](arg));
};
fetch("bare://h/ready", {method: "POST"});
</script></body></html>)";

struct Host {
  std::string folder;
  std::string movie;
  std::string firstCallFile;
  std::string callsFile;
  int calls = 0;
  WebKitWebView* view = nullptr;
  bool ready = false;
  bool firstCallSeen = false;
  std::vector<Clock::time_point> arrivals;
};

Host host;

void respond(WebKitURISchemeRequest* request, GBytes* bytes, const char* type) {
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_content_type(response, type);
  // The header is what WebAssembly.instantiateStreaming checks.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", type);
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void serveFile(WebKitURISchemeRequest* request, const std::string& path, const char* type) {
  GMappedFile* file = g_mapped_file_new(path.c_str(), FALSE, nullptr);
  if (!file) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  GBytes* bytes = g_mapped_file_get_bytes(file);
  g_mapped_file_unref(file);
  respond(request, bytes, type);
}

void onScheme(WebKitURISchemeRequest* request, gpointer) {
  std::string path = webkit_uri_scheme_request_get_path(request);
  if (path == "/page.html") return respond(request, g_bytes_new_static(kPage, strlen(kPage)), "text/html");
  if (path == "/movie.swf") return serveFile(request, host.movie, "application/x-shockwave-flash");
  if (path.rfind("/ruffle/", 0) == 0 && path.find("..") == std::string::npos) {
    bool wasm = path.size() > 5 && path.substr(path.size() - 5) == ".wasm";
    return serveFile(request, host.folder + path, wasm ? "application/wasm" : "text/javascript");
  }
  if (path == "/ready") host.ready = true;
  if (path == "/call") {
    host.arrivals.push_back(Clock::now());
    // Any host must read what the movie asked for.
    GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
    std::string text;
    char buffer[4096];
    for (gssize n; body && (n = g_input_stream_read(body, buffer, sizeof buffer, nullptr, nullptr)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(n));
    }
    if (body) g_object_unref(body);
    if (!host.firstCallSeen && !host.firstCallFile.empty()) std::ofstream(host.firstCallFile) << text;
    if (!host.callsFile.empty()) std::ofstream(host.callsFile, std::ios::app) << text << '\n';
    host.firstCallSeen = true;
  }
  respond(request, g_bytes_new_static("", 0), "text/plain");
}

// Calls the movie and waits, as ztk's callFunction does.
std::string callMovie(const char* name, const std::string& argument) {
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "name", "s", name);
  g_variant_dict_insert(&arguments, "arg", "s", argument.c_str());
  struct Result {
    bool done = false;
    std::string text;
  } result;
  webkit_web_view_call_async_javascript_function(
      host.view, "return await deliver(name, arg);", -1, g_variant_dict_end(&arguments), nullptr,
      nullptr, nullptr,
      +[](GObject* view, GAsyncResult* async, gpointer raw) {
        auto* result = static_cast<Result*>(raw);
        JSCValue* value =
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), async, nullptr);
        if (value) {
          gchar* text = jsc_value_to_string(value);
          result->text = text;
          g_free(text);
          g_object_unref(value);
        }
        result->done = true;
      },
      &result);
  while (!result.done) g_main_context_iteration(nullptr, TRUE);
  return result.text;
}

void measureCalls() {
  callMovie("echo", "warm-up");
  std::vector<double> out;
  double cpu = ztk::bench::treeCpuMicroseconds();
  for (int i = 0; i < host.calls; ++i) {
    auto start = Clock::now();
    callMovie("echo", "x");
    out.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  ztk::bench::printStats("bare", "host_to_movie", out, (ztk::bench::treeCpuMicroseconds() - cpu) / host.calls);
  host.arrivals.clear();
  cpu = ztk::bench::treeCpuMicroseconds();
  callMovie("pingHost", std::to_string(host.calls + 1));
  cpu = (ztk::bench::treeCpuMicroseconds() - cpu) / (host.calls + 1);
  std::vector<double> in;
  for (std::size_t i = 1; i < host.arrivals.size(); ++i) {
    in.push_back(std::chrono::duration<double, std::micro>(host.arrivals[i] - host.arrivals[i - 1]).count());
  }
  ztk::bench::printStats("bare", "movie_to_host", in, cpu);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: %s PROGRAM_FOLDER MOVIE [--first-call-file PATH] [--calls-file PATH] [--calls N]\n",
                 argv[0]);
    return 2;
  }
  host.folder = argv[1];
  host.movie = argv[2];
  for (int i = 3; i + 1 < argc; i += 2) {
    if (std::string(argv[i]) == "--first-call-file") host.firstCallFile = argv[i + 1];
    if (std::string(argv[i]) == "--calls-file") host.callsFile = argv[i + 1];
    if (std::string(argv[i]) == "--calls") host.calls = std::atoi(argv[i + 1]);
  }

  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(context, "bare", onScheme, nullptr, nullptr);
  const gchar* languages[] = {"en-US", nullptr};
  webkit_web_context_set_preferred_languages(context, languages);
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  host.view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, nullptr));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1024, 768);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(host.view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(host.view, "bare://h/page.html");

  while (!host.ready) g_main_context_iteration(nullptr, TRUE);
  // What ztk's shell sends at start on a desktop without a window manager,
  // so that the demo movie shows the same lines in both hosts (its drawing
  // cost grows with them). It answers each with a save.
  callMovie("setAppPath", "file:///tmp/");
  if (host.calls > 0) {
    measureCalls();
    return 0;
  }
  callMovie("useCheats", "false");
  callMovie("setOptions", "<data></data>\r\n");
  callMovie("externalUnPause", "\"unpause\"");
  callMovie("externalPause", "\"pause\"");
  callMovie("externalUnPause", "\"unpause\"");
  gtk_main();
  return 0;
}
