#include "host/invoke_message.h"

namespace ztk::invoke {

std::string message(std::string_view function, std::string_view argument) {
  std::string text;
  text.reserve(64 + function.size() + argument.size());
  text += "<invoke name=\"";
  text += function;
  text += "\"><arguments><string>";
  text += argument;
  text += "</string></arguments></invoke>";
  return text;
}

std::string setAppPath(std::string_view saveFolder) {
  // A folder name may hold '&', '<' or '>', which would leave the message
  // ill-formed and the movie without its folder; escaped, the movie reads
  // the plain path back.
  std::string url = "file:///";
  // Linux paths start with '/', which the address already supplies.
  if (saveFolder.starts_with('/')) saveFolder.remove_prefix(1);
  for (char c : saveFolder) {
    switch (c) {
      case '&': url += "&amp;"; break;
      case '<': url += "&lt;"; break;
      case '>': url += "&gt;"; break;
      case '\\': url += '/'; break;
      default: url += c;
    }
  }
  return message("setAppPath", url);
}

std::string useCheats(bool on) { return message("useCheats", on ? "true" : "false"); }
std::string setOptions(std::string_view optionsText) { return message("setOptions", optionsText); }
std::string checkFullScreen(bool fullScreen) {
  return message("checkFullScreen", fullScreen ? "true" : "false");
}
std::string externalExit() { return message("externalExit", "\"exit\""); }
std::string externalPause() { return message("externalPause", "\"pause\""); }
std::string externalUnPause() { return message("externalUnPause", "\"unpause\""); }
std::string externalEscape() { return message("externalEscape", "\"escape\""); }
std::string altEnter() { return message("externalEscape", "fs"); }
std::string rightclick() { return message("rightclick", "\"rightclick\""); }
std::string setWidth(int clientWidth) { return message("setWidth", std::to_string(clientWidth)); }

}  // namespace ztk::invoke
