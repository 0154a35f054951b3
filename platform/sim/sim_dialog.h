// Modal boxes of the simulated desktop: message boxes and the dialog that a
// DialogLayout describes (the Flash warning).
//
// Implements: a box takes the foreground while it is shown and hands it back
// to the window that had it when answered; answers come from the world's
// queue, and an unqueued box takes its first button; the shown box and each
// answer go to the transcript. In a dialog, `cancel` clicks its second
// button (its first when it has one), `close` its close box, `link` its first
// label when that is a link, and any other answer its first button.
// Does not implement: layout, fonts, colours and cursors (nothing is drawn),
// keyboard navigation between controls, and a dialog's controls other than
// its first two buttons and first label.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/desktop.h"
#include "platform/dialog.h"
#include "platform/sim/sim_world.h"

namespace ztk::sim {

// A modal message box; returns IDOK, IDYES or IDNO.
int runMessageBox(SimWorld& world, const std::string& caption, const std::string& text,
                  MessageButtons buttons, MessageIcon icon);

class SimDialog : public ModalDialog {
 public:
  SimDialog(SimWorld& world, DialogLayout layout, DialogEvents& events)
      : world_(world), layout_(std::move(layout)), events_(events) {}

  int showModal() override;
  void endModal(int result) override { result_ = result; }

 private:
  // The n-th visible control of a kind, in tab order.
  const DialogControl* find(DialogControl::Kind kind, int n) const;
  std::size_t indexOf(const DialogControl* control) const;
  void click(Answer answer);

  SimWorld& world_;
  DialogLayout layout_;
  DialogEvents& events_;
  std::optional<int> result_;
};

}  // namespace ztk::sim
