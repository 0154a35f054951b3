// Message boxes and the dialog a DialogLayout describes, as Win32 windows.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/desktop.h"
#include "platform/dialog.h"

namespace ztk::win32 {

int runMessageBox(HWND owner, const std::string& caption, const std::string& text, MessageButtons buttons,
                  MessageIcon icon);

std::unique_ptr<ModalDialog> makeDialog(const DialogLayout& layout, DialogEvents& events);

}  // namespace ztk::win32
