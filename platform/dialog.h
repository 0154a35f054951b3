// A small modal dialog described as data: the backend lays it out, shows it
// modally and reports clicks; the shell decides what a click means.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace ztk {

struct DialogControl {
  enum class Kind { Label, Button };
  Kind kind = Kind::Label;
  std::string name;
  std::string text;
  Rect bounds;
  int tabOrder = 0;
  bool visible = true;
  bool wordWrap = false;
  // 0xRRGGBB; the standard text colour when unset.
  std::optional<std::uint32_t> colour;
  bool handCursor = false;
  // For a label that acts as a link: the address it stands for.
  std::string link;
};

struct DialogLayout {
  std::string caption;
  Size client;
  bool singleBorder = true;
  bool centredOnScreen = true;
  std::string fontName;
  int fontPoints = 0;
  std::vector<DialogControl> controls;
};

class DialogEvents {
 public:
  virtual ~DialogEvents() = default;
  // A button pressed or a clickable label clicked; the index into controls.
  virtual void onClick(std::size_t control) = 0;
  // The title bar's close box.
  virtual void onCloseBox() = 0;
};

class ModalDialog {
 public:
  virtual ~ModalDialog() = default;
  // Runs the dialog's own modal loop until endModal; returns its result.
  virtual int showModal() = 0;
  virtual void endModal(int result) = 0;
};

}  // namespace ztk
