// Message boxes and the laid-out dialog of the simulated desktop; sim_dialog.h
// lists what they do and do not do.
#include "platform/sim/sim_dialog.h"

#include <algorithm>
#include <vector>

#include "platform/win_constants.h"

namespace ztk::sim {

// Writes the box to the transcript, takes the foreground, uses one queued answer, writes that
// answer, then gives the foreground back before mapping the answer to a result.
int runMessageBox(SimWorld& world, const std::string& caption, const std::string& text,
                  MessageButtons buttons, MessageIcon icon) {
  const bool yesNo = buttons == MessageButtons::YesNo;
  world.transcript().line("msgbox " + Transcript::quote(caption) + " " + Transcript::quote(text) +
                          (yesNo ? " yesno " : " ok ") + (icon == MessageIcon::Question ? "question" : "none"));
  // The foreground is saved rather than assumed, so it returns to whatever had it before, which
  // need not be the main window.
  const Foreground before = world.foreground();
  world.setForeground(Foreground::Box);
  // With no queued answer, a yes/no box answers Yes and any other box answers Ok.
  const Answer answer = world.takeAnswer().value_or(yesNo ? Answer::Yes : Answer::Ok);
  world.transcript().line(std::string("answer ") + answerName(answer));
  world.setForeground(before);
  // A box that is not yes/no returns IDOK for every answer, even No or Close.
  if (!yesNo) return win::IDOK;
  // The close box of a yes/no box is disabled; anything but No is its first
  // button.
  return answer == Answer::No ? win::IDNO : win::IDYES;
}

int SimDialog::showModal() {
  // The dialog is described by its first visible label in tab order; with no label, both text and
  // link are written as empty strings.
  const DialogControl* label = find(DialogControl::Kind::Label, 0);
  world_.transcript().line("warning " + Transcript::quote(label ? label->text : "") +
                           " link=" + Transcript::quote(label ? label->link : ""));
  const Foreground before = world_.foreground();
  world_.setForeground(Foreground::Box);
  // The loop ends only once a handler has called endModal. A click that leaves result_ empty makes
  // the loop use another answer, and Ok when the queue is empty.
  while (!result_) {
    const Answer answer = world_.takeAnswer().value_or(Answer::Ok);
    world_.transcript().line(std::string("answer ") + answerName(answer));
    click(answer);
  }
  world_.setForeground(before);
  return *result_;
}

// Visible controls of the kind are sorted by tabOrder, and the sort is stable so equal orders keep
// layout order. For visible buttons with tabOrder 2 and 1, n=0 gives the one with 1 and n=2 gives
// nullptr.
const DialogControl* SimDialog::find(DialogControl::Kind kind, int n) const {
  std::vector<const DialogControl*> found;
  for (const DialogControl& c : layout_.controls) {
    if (c.kind == kind && c.visible) found.push_back(&c);
  }
  std::stable_sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->tabOrder < b->tabOrder; });
  return n < static_cast<int>(found.size()) ? found[n] : nullptr;
}

// The position comes from pointer subtraction, so it holds only for pointers from find, which
// point into layout_.controls.
std::size_t SimDialog::indexOf(const DialogControl* control) const {
  return static_cast<std::size_t>(control - layout_.controls.data());
}

void SimDialog::click(Answer answer) {
  switch (answer) {
    case Answer::Close:
      events_.onCloseBox();
      return;
    case Answer::Cancel:
      if (const DialogControl* c = find(DialogControl::Kind::Button, 1)) {
        events_.onClick(indexOf(c));
        return;
      }
      // Without a second button, Cancel falls through to a click on the first button.
      break;
    case Answer::Link:
      // A label that is no link takes the click without effect.
      if (const DialogControl* c = find(DialogControl::Kind::Label, 0); c && !c->link.empty()) {
        events_.onClick(indexOf(c));
      }
      return;
    default:
      break;
  }
  // With no visible button, this answer clicks nothing.
  if (const DialogControl* c = find(DialogControl::Kind::Button, 0)) events_.onClick(indexOf(c));
}

}  // namespace ztk::sim
