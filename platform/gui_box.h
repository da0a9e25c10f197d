// A GTK container that gives every child exactly the rectangle it was put at, and clips it there.
// GtkFixed would grow children to their natural size; the layouts need the stated sizes.
#pragma once
#include <cairo.h>
#include <gtk/gtk.h>

GType rv_box_get_type();
#define RV_TYPE_BOX (rv_box_get_type())
#define RV_BOX(obj) (G_TYPE_CHECK_INSTANCE_CAST((obj), RV_TYPE_BOX, RvBox))
#define RV_IS_BOX(obj) (G_TYPE_CHECK_INSTANCE_TYPE((obj), RV_TYPE_BOX))

struct RvBox;

GtkWidget* rv_box_new(int width, int height);          // its own size request (min = natural)
void rv_box_set_size(RvBox* box, int width, int height);
void rv_box_put(RvBox* box, GtkWidget* child, int x, int y, int w, int h);  // relative to the client area
// One child filling the box: as high as the box, at least as wide, cut at the box's right edge.
// It lets a caption be narrower than its text without the enclosing control complaining.
void rv_box_put_fill(RvBox* box, GtkWidget* child);
// The client area is the box inside its CSS border and padding.
void rv_box_client_offset(RvBox* box, int& left, int& top, int& right, int& bottom);
// A picture painted under the children: centred (cut at the edges) or tiled from the top-left.
// Takes a reference on the surface; nullptr removes the picture.
void rv_box_set_picture(RvBox* box, cairo_surface_t* surface, bool tile);
