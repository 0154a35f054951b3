#include "app/flash_warning.h"

#include "settings/config_file.h"
#include "platform/process_exit.h"
#include "platform/text.h"
#include "platform/win_constants.h"

namespace ztk {

namespace {
constexpr std::size_t kLabel = 0;
constexpr std::size_t kOk = 1;
constexpr std::size_t kCancel = 2;
constexpr std::uint32_t kLinkRed = 0xFF0000;

DialogControl button(std::string name, std::string text, Rect bounds, int tabOrder) {
  DialogControl control;
  control.kind = DialogControl::Kind::Button;
  control.name = std::move(name);
  control.text = std::move(text);
  control.bounds = bounds;
  control.tabOrder = tabOrder;
  return control;
}

DialogLayout warningLayout(const std::string& text, const std::string& link) {
  DialogLayout layout;
  layout.client = {326, 95};
  layout.fontName = "Tahoma";
  layout.fontPoints = 8;
  DialogControl label;
  label.kind = DialogControl::Kind::Label;
  label.name = "lbText";
  label.text = text;
  label.bounds = {16, 8, 299, 41};
  label.wordWrap = true;
  if (!link.empty()) {
    label.colour = kLinkRed;
    label.handCursor = true;
    label.link = link;
  }
  // Cancel is hidden in the stored layout and shown before the dialog opens:
  // the dialog always offers a way out without the link.
  layout.controls = {label, button("btnOk", "Ok", {245, 66, 73, 21}, 0),
                     button("btnCancel", "Cancel", {166, 66, 73, 21}, 1)};
  return layout;
}
}  // namespace

void BrowserLauncher::OpenInBrowser(const std::string& address) {
  // An empty address would only open a blank browser window.
  if (address.empty()) return;
  if (!browser_) {
    browser_ = registry_.createBrowser();
    browser_->setVisible(true);
    browser_->navigate(address);
    return;
  }
  // The user may have closed the window we opened; then there is nothing to
  // reuse and nothing is opened.
  if (!registry_.findWindowOfClass("IEFrame")) return;
  browser_->navigate(address);
  registry_.bringWindowOfClassToFront("IEFrame");
}

TfrmFlashWarning::TfrmFlashWarning(Desktop& desktop, BrowserLauncher& browser, std::string text,
                                   std::string link)
    : browser_(browser), link_(std::move(link)) {
  dialog_ = desktop.createDialog(warningLayout(text, link_), *this);
}

int TfrmFlashWarning::showModal() { return dialog_->showModal(); }

void TfrmFlashWarning::onClick(std::size_t control) {
  switch (control) {
    case kOk:
      dialog_->endModal(win::IDOK);
      break;
    case kCancel:
      dialog_->endModal(win::IDCANCEL);
      break;
    case kLabel:
      if (link_.empty()) return;
      browser_.OpenInBrowser(link_);
      dialog_->endModal(win::IDOK);
      break;
    default:
      break;
  }
}

void TfrmFlashWarning::onCloseBox() { dialog_->endModal(win::IDCANCEL); }

void runFlashWarning(Platform& platform, StartupSettings& settings) {
  if (settings.ConfigFileLoaded) {
    settings.FlashWarningText = configValue(settings.ConfigValues, "FlashWarning");
    settings.FlashLink = configValue(settings.ConfigValues, "FlashLink");
  }
  settings.FlashLink = replaceAll(settings.FlashLink, '\\', '/');
  BrowserLauncher browser(platform.registry);
  try {
    TfrmFlashWarning dialog(platform.desktop, browser, settings.FlashWarningText, settings.FlashLink);
    if (dialog.showModal() == win::IDOK) browser.OpenInBrowser(settings.FlashLink);
  } catch (const std::exception&) {
    // Whatever went wrong with the browser, the game cannot start; the exit
    // below is the only outcome.
  }
  platform.desktop.exitProcess(0);
  // Should a backend's exit return, the process entry still ends here.
  throw ProcessExit{0};
}

}  // namespace ztk
