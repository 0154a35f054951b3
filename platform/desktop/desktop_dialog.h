// Modal message boxes and the dialog described by a DialogLayout, as GTK
// dialogs. See desktop_dialog.cpp.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "platform/desktop.h"
#include "platform/dialog.h"

namespace ztk::desktop {

int runMessageBox(const std::string& caption, const std::string& text, MessageButtons buttons,
                  MessageIcon icon, GtkWindow* owner);

std::unique_ptr<ModalDialog> makeDialog(const DialogLayout& layout, DialogEvents& events);

}  // namespace ztk::desktop
