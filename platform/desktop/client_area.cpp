#include "platform/desktop/client_area.h"

namespace ztk::desktop {

namespace {

struct ClientArea {
  GtkFixed parent;
};

struct ClientAreaClass {
  GtkFixedClass parent;
};

G_DEFINE_TYPE(ClientArea, client_area, GTK_TYPE_FIXED)

void preferredWidth(GtkWidget* widget, gint* minimum, gint* natural) {
  GTK_WIDGET_CLASS(client_area_parent_class)->get_preferred_width(widget, minimum, natural);
  *natural = *minimum;
}

void preferredHeight(GtkWidget* widget, gint* minimum, gint* natural) {
  GTK_WIDGET_CLASS(client_area_parent_class)->get_preferred_height(widget, minimum, natural);
  *natural = *minimum;
}

void client_area_class_init(ClientAreaClass* type) {
  GTK_WIDGET_CLASS(type)->get_preferred_width = preferredWidth;
  GTK_WIDGET_CLASS(type)->get_preferred_height = preferredHeight;
}

void client_area_init(ClientArea*) {}

}  // namespace

GtkFixed* newClientArea() {
  return GTK_FIXED(g_object_new(client_area_get_type(), nullptr));
}

}  // namespace ztk::desktop
