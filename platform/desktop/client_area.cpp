/*
 * Registers a GtkFixed subtype whose preferred width and height are both zero, so only its size
 * request sets its size; newClientArea makes an instance.
 */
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

// GTK raises both to the size request.
void preferredSize(GtkWidget*, gint* minimum, gint* natural) {
  *minimum = 0;
  *natural = 0;
}

void client_area_class_init(ClientAreaClass* type) {
  GTK_WIDGET_CLASS(type)->get_preferred_width = preferredSize;
  GTK_WIDGET_CLASS(type)->get_preferred_height = preferredSize;
}

void client_area_init(ClientArea*) {}

}  // namespace

GtkFixed* newClientArea() {
  // The new widget starts with a floating reference, which the container it is added to takes
  // over.
  return GTK_FIXED(g_object_new(client_area_get_type(), nullptr));
}

}  // namespace ztk::desktop
