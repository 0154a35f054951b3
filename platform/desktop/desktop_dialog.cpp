// Dialogs of the desktop backend.
//
// Implements: the modal message box (Ok or Yes/No, no icon or the question
// icon, captioned by the caller) and the laid-out dialog: fixed client size,
// single border or none, centred on the screen, labels (word wrap, colour,
// hand cursor, clickable when they carry a link) and push buttons at their
// exact positions and sizes, the first button in tab order focused, the close box reported to
// the shell.
// Does not implement: the exact Tahoma metrics (the desktop's sans font of
// the requested point size stands in); Tab moving in tab order (GTK moves by
// position); default or cancel buttons (Enter activates the focused button and
// Escape does nothing, which is what the dialog asks for).
#include "platform/desktop/desktop_dialog.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/callback_guard.h"
#include "platform/desktop/window_caption.h"
#include "platform/win_constants.h"

namespace ztk::desktop {

int runMessageBox(const std::string& caption, const std::string& text, MessageButtons buttons,
                  MessageIcon icon, GtkWindow* owner) {
  GtkWidget* dialog = gtk_message_dialog_new(
      owner, GTK_DIALOG_MODAL, icon == MessageIcon::Question ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_OTHER,
      buttons == MessageButtons::YesNo ? GTK_BUTTONS_YES_NO : GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), windowSystemCaption(caption).c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  // Our own modal loop rather than gtk_dialog_run: an exit latched by a
  // handler that ran meanwhile must end the box too.
  gint response = GTK_RESPONSE_NONE;
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog*, gint id, gpointer out) {
                     *static_cast<gint*>(out) = id;
                   }),
                   &response);
  gtk_widget_show(dialog);
  while (response == GTK_RESPONSE_NONE && !ExitLatch::pending()) g_main_context_iteration(nullptr, TRUE);
  gtk_widget_destroy(dialog);
  ExitLatch::rethrowPendingExit();
  if (buttons == MessageButtons::YesNo) return response == GTK_RESPONSE_YES ? win::IDYES : win::IDNO;
  return win::IDOK;
}

namespace {

class DesktopDialog : public ModalDialog {
 public:
  DesktopDialog(const DialogLayout& layout, DialogEvents& events) : events_(events) {
    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    g_object_ref_sink(window_);
    gtk_window_set_title(window_, windowSystemCaption(layout.caption).c_str());
    gtk_window_set_resizable(window_, FALSE);
    gtk_window_set_decorated(window_, layout.singleBorder);
    gtk_window_set_type_hint(window_, GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_keep_above(window_, TRUE);
    if (layout.centredOnScreen) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
    gtk_widget_set_size_request(GTK_WIDGET(window_), layout.client.width, layout.client.height);
    applyStyle(layout);

    // A layout, not a fixed: its size is the client size we give it, whatever
    // heights its children would like (a wrapped label asks for many lines).
    GtkLayout* client = GTK_LAYOUT(gtk_layout_new(nullptr, nullptr));
    gtk_widget_set_size_request(GTK_WIDGET(client), layout.client.width, layout.client.height);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(client));
    std::vector<std::pair<int, GtkWidget*>> focusable;
    for (std::size_t index = 0; index < layout.controls.size(); ++index) {
      GtkWidget* widget = createControl(layout.controls[index], index, focusable);
      gtk_widget_set_size_request(widget, layout.controls[index].bounds.width,
                                  layout.controls[index].bounds.height);
      gtk_layout_put(client, widget, layout.controls[index].bounds.left, layout.controls[index].bounds.top);
      gtk_widget_set_no_show_all(widget, !layout.controls[index].visible);
      if (layout.controls[index].visible) gtk_widget_show_all(widget);
    }
    std::stable_sort(focusable.begin(), focusable.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The first in tab order starts with the focus, so Enter presses it.
    if (!focusable.empty()) gtk_window_set_focus(window_, focusable.front().second);
    gtk_widget_show(GTK_WIDGET(client));
    g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
  }

  ~DesktopDialog() override {
    gtk_widget_destroy(GTK_WIDGET(window_));
    g_object_unref(window_);
  }

  int showModal() override {
    ended_ = false;
    gtk_window_set_modal(window_, TRUE);
    gtk_widget_show(GTK_WIDGET(window_));
    gtk_window_present(window_);
    while (!ended_ && !ExitLatch::pending()) g_main_context_iteration(nullptr, TRUE);
    gtk_widget_hide(GTK_WIDGET(window_));
    ExitLatch::rethrowPendingExit();
    return result_;
  }

  void endModal(int result) override {
    result_ = result;
    ended_ = true;
    g_main_context_wakeup(nullptr);
  }

 private:
  struct Click {
    DesktopDialog* dialog;
    std::size_t index;
  };

  // Scoped to this dialog's window class, so message boxes keep the theme.
  void applyStyle(const DialogLayout& layout) {
    gtk_style_context_add_class(gtk_widget_get_style_context(GTK_WIDGET(window_)), "ztk-dialog");
    std::string css =
        "window.ztk-dialog button { min-height: 0; min-width: 0; padding: 0 6px; }\n";
    if (layout.fontPoints > 0) {
      char font[160];
      std::snprintf(font, sizeof font,
                    "window.ztk-dialog, window.ztk-dialog * { font-family: \"%s\", sans-serif; "
                    "font-size: %dpt; }\n",
                    layout.fontName.c_str(), layout.fontPoints);
      css += font;
    }
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(GTK_WIDGET(window_)),
                                              GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
  }

  GtkWidget* createControl(const DialogControl& control, std::size_t index,
                           std::vector<std::pair<int, GtkWidget*>>& focusable) {
    clicks_.push_back(std::make_unique<Click>(Click{this, index}));
    Click* click = clicks_.back().get();
    if (control.kind == DialogControl::Kind::Button) {
      GtkWidget* button = gtk_button_new_with_label(control.text.c_str());
      g_signal_connect(button, "clicked", G_CALLBACK(onButton), click);
      focusable.emplace_back(control.tabOrder, button);
      return button;
    }
    GtkWidget* label = gtk_label_new(control.text.c_str());
    gtk_label_set_line_wrap(GTK_LABEL(label), control.wordWrap);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_label_set_yalign(GTK_LABEL(label), 0);
    // Wrapped to the label's own width.
    gtk_label_set_max_width_chars(GTK_LABEL(label), 1);
    gtk_widget_set_size_request(label, control.bounds.width, -1);
    if (control.colour) {
      char markup[32];
      std::snprintf(markup, sizeof markup, "#%06X", *control.colour & 0xFFFFFFu);
      PangoAttrList* attributes = pango_attr_list_new();
      PangoColor colour;
      pango_color_parse(&colour, markup);
      pango_attr_list_insert(attributes, pango_attr_foreground_new(colour.red, colour.green, colour.blue));
      gtk_label_set_attributes(GTK_LABEL(label), attributes);
      pango_attr_list_unref(attributes);
    }
    GtkWidget* box = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(box), label);
    if (!control.link.empty() || control.handCursor) {
      g_signal_connect(box, "button-press-event", G_CALLBACK(onLabel), click);
      if (control.handCursor) {
        g_signal_connect(box, "realize", G_CALLBACK(+[](GtkWidget* widget, gpointer) {
                           GdkCursor* hand = gdk_cursor_new_for_display(
                               gtk_widget_get_display(widget), GDK_HAND2);
                           gdk_window_set_cursor(gtk_widget_get_window(widget), hand);
                           g_object_unref(hand);
                         }),
                         nullptr);
      }
    }
    return box;
  }

  static void onButton(GtkButton*, gpointer raw) {
    auto* click = static_cast<Click*>(raw);
    guarded([&] { click->dialog->events_.onClick(click->index); });
  }

  static gboolean onLabel(GtkWidget*, GdkEventButton* event, gpointer raw) {
    if (event->type != GDK_BUTTON_PRESS || event->button != 1) return FALSE;
    auto* click = static_cast<Click*>(raw);
    guarded([&] { click->dialog->events_.onClick(click->index); });
    return TRUE;
  }

  static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self) {
    auto* dialog = static_cast<DesktopDialog*>(self);
    guarded([&] { dialog->events_.onCloseBox(); });
    return TRUE;
  }

  DialogEvents& events_;
  GtkWindow* window_;
  std::vector<std::unique_ptr<Click>> clicks_;
  bool ended_ = false;
  int result_ = win::IDCANCEL;
};

}  // namespace

std::unique_ptr<ModalDialog> makeDialog(const DialogLayout& layout, DialogEvents& events) {
  return std::make_unique<DesktopDialog>(layout, events);
}

}  // namespace ztk::desktop
