// Every message the shell sends the movie: an ExternalInterface invoke with
// exactly one string argument, inserted as it stands.
#pragma once

#include <string>
#include <string_view>

namespace ztk::invoke {

// "<invoke name="FUNCTION"><arguments><string>ARGUMENT</string></arguments></invoke>"
std::string message(std::string_view function, std::string_view argument);

std::string setAppPath(std::string_view saveFolder);
std::string useCheats(bool on);
std::string setOptions(std::string_view optionsText);
std::string checkFullScreen(bool fullScreen);
std::string externalExit();
std::string externalPause();
std::string externalUnPause();
std::string externalEscape();
std::string altEnter();
std::string rightclick();
std::string setWidth(int clientWidth);

}  // namespace ztk::invoke
