/*
 * Implements a GTK container that places each child at fixed coordinates inside its CSS border and
 * padding, and can paint a picture behind them. Its requested size comes from the caller alone, so
 * children that stick out are cut off and never make the box grow. Adding a child stores its
 * rectangle in a list that allocation, drawing and removal share. Allocation and drawing both
 * start from the same client offset, which keeps a child's position and its clip together.
 */
#include "platform/gui_box.h"

#include <algorithm>
#include <vector>

namespace {
const int kFill = -1;  // a width that marks a child filling the box

struct Child {
    GtkWidget* widget;
    int x, y, w, h;
};
}  // namespace

// GObject allocates this as raw memory and runs no C++ constructor, so the vector is held by
// pointer. GTK casts between the types, so parent must stay the first member.
struct RvBox {
    GtkContainer parent;
    std::vector<Child>* children;
    int reqW, reqH;
    cairo_surface_t* picture;
    bool tile;
};

struct RvBoxClass {
    GtkContainerClass parent_class;
};

G_DEFINE_TYPE(RvBox, rv_box, GTK_TYPE_CONTAINER)

static void rv_box_init(RvBox* box) {
    // Without its own window the box draws on its parent's, which is why child allocations must
    // include the box's own position.
    gtk_widget_set_has_window(GTK_WIDGET(box), FALSE);
    box->children = new std::vector<Child>;
    box->reqW = box->reqH = 0;
    box->picture = nullptr;
    box->tile = false;
}

static void rv_box_finalize(GObject* obj) {
    RvBox* box = RV_BOX(obj);
    delete box->children;
    box->children = nullptr;
    if (box->picture) cairo_surface_destroy(box->picture);
    box->picture = nullptr;
    G_OBJECT_CLASS(rv_box_parent_class)->finalize(obj);
}

// Minimum equals natural, and the children are not consulted.
static void rv_box_preferred_width(GtkWidget* w, gint* minimum, gint* natural) {
    *minimum = *natural = RV_BOX(w)->reqW;
}

static void rv_box_preferred_height(GtkWidget* w, gint* minimum, gint* natural) {
    *minimum = *natural = RV_BOX(w)->reqH;
}

void rv_box_client_offset(RvBox* box, int& left, int& top, int& right, int& bottom) {
    GtkStyleContext* ctx = gtk_widget_get_style_context(GTK_WIDGET(box));
    GtkStateFlags state = gtk_style_context_get_state(ctx);
    GtkBorder border, padding;
    gtk_style_context_get_border(ctx, state, &border);
    gtk_style_context_get_padding(ctx, state, &padding);
    left = border.left + padding.left;
    top = border.top + padding.top;
    right = border.right + padding.right;
    bottom = border.bottom + padding.bottom;
}

// Example: a box at (10, 20) with a 2 pixel border puts a child stored at (5, 5) at (17, 27).
static void rv_box_size_allocate(GtkWidget* widget, GtkAllocation* alloc) {
    RvBox* box = RV_BOX(widget);
    gtk_widget_set_allocation(widget, alloc);
    int l, t, r, b;
    rv_box_client_offset(box, l, t, r, b);
    for (const Child& c : *box->children) {
        if (!gtk_widget_get_visible(c.widget)) continue;
        // GTK wants a size query before every allocation; the answer is ignored on purpose.
        GtkRequisition req;
        gtk_widget_get_preferred_size(c.widget, &req, nullptr);
        GtkAllocation a = {alloc->x + l + c.x, alloc->y + t + c.y, c.w < 0 ? 0 : c.w, c.h < 0 ? 0 : c.h};
        if (c.w == kFill) {
            // As wide as it likes (cut at the box's edge), as high as the box.
            a.x = alloc->x + l;
            a.y = alloc->y + t;
            // With 96 pixels of client width, a child whose minimum is 150 gets 150, and drawing
            // clips the rest.
            a.width = std::max(req.width, alloc->width - l - r);
            a.height = std::max(0, alloc->height - t - b);
        }
        gtk_widget_size_allocate(c.widget, &a);
    }
    gtk_widget_set_clip(widget, alloc);
}

static gboolean rv_box_draw(GtkWidget* widget, cairo_t* cr) {
    RvBox* box = RV_BOX(widget);
    GtkStyleContext* ctx = gtk_widget_get_style_context(widget);
    int w = gtk_widget_get_allocated_width(widget), h = gtk_widget_get_allocated_height(widget);
    gtk_render_background(ctx, cr, 0, 0, w, h);
    int l, t, r, b;
    rv_box_client_offset(box, l, t, r, b);
    int cw = w - l - r, ch = h - t - b;
    cairo_save(cr);
    cairo_rectangle(cr, l, t, cw > 0 ? cw : 0, ch > 0 ? ch : 0);
    cairo_clip(cr);
    if (box->picture) {
        int pw = cairo_image_surface_get_width(box->picture), ph = cairo_image_surface_get_height(box->picture);
        if (box->tile) {
            cairo_set_source_surface(cr, box->picture, l, t);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
            cairo_paint(cr);
        } else {
            // Half the spare room goes on each side: a 40 pixel picture in 100 starts at 30, and a
            // 140 pixel one starts at -20, losing both edges.
            cairo_set_source_surface(cr, box->picture, l + (cw - pw) / 2, t + (ch - ph) / 2);
            cairo_paint(cr);
        }
    }
    // List order is stacking order, so a child added later covers earlier ones.
    for (const Child& c : *box->children) {
        cairo_save(cr);
        if (c.w == kFill) cairo_rectangle(cr, l, t, cw, ch);
        else cairo_rectangle(cr, l + c.x, t + c.y, c.w, c.h);
        cairo_clip(cr);
        gtk_container_propagate_draw(GTK_CONTAINER(widget), c.widget, cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    // The frame comes after the client clip is restored, since the border lies outside that clip.
    gtk_render_frame(ctx, cr, 0, 0, w, h);
    return FALSE;
}

static void rv_box_add(GtkContainer* container, GtkWidget* child) {
    rv_box_put(RV_BOX(container), child, 0, 0, 0, 0);
}

static void rv_box_remove(GtkContainer* container, GtkWidget* child) {
    RvBox* box = RV_BOX(container);
    for (auto it = box->children->begin(); it != box->children->end(); ++it) {
        if (it->widget != child) continue;
        // Read before unparenting, which may release the last reference to the child.
        bool visible = gtk_widget_get_visible(child);
        box->children->erase(it);
        gtk_widget_unparent(child);
        if (visible && gtk_widget_get_visible(GTK_WIDGET(box))) gtk_widget_queue_resize(GTK_WIDGET(box));
        // The erase invalidated the iterator, so the loop must end here.
        return;
    }
}

static void rv_box_forall(GtkContainer* container, gboolean, GtkCallback callback, gpointer data) {
    RvBox* box = RV_BOX(container);
    // The list is gone once finalize has run its own part.
    if (!box->children) return;
    // The callback may remove children (destroy does), so walk a copy.
    std::vector<GtkWidget*> list;
    for (const Child& c : *box->children) list.push_back(c.widget);
    for (GtkWidget* w : list) callback(w, data);
}

static GType rv_box_child_type(GtkContainer*) { return GTK_TYPE_WIDGET; }

static void rv_box_class_init(RvBoxClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = rv_box_finalize;
    GtkWidgetClass* wc = GTK_WIDGET_CLASS(klass);
    wc->get_preferred_width = rv_box_preferred_width;
    wc->get_preferred_height = rv_box_preferred_height;
    wc->size_allocate = rv_box_size_allocate;
    wc->draw = rv_box_draw;
    GtkContainerClass* cc = GTK_CONTAINER_CLASS(klass);
    cc->add = rv_box_add;
    cc->remove = rv_box_remove;
    cc->forall = rv_box_forall;
    cc->child_type = rv_box_child_type;
    // Style sheets select the box by this name, and its border and padding set the client offset.
    gtk_widget_class_set_css_name(wc, "rvpanel");
}

GtkWidget* rv_box_new(int width, int height) {
    GtkWidget* w = GTK_WIDGET(g_object_new(RV_TYPE_BOX, nullptr));
    rv_box_set_size(RV_BOX(w), width, height);
    return w;
}

void rv_box_set_size(RvBox* box, int width, int height) {
    box->reqW = width < 0 ? 0 : width;
    box->reqH = height < 0 ? 0 : height;
    gtk_widget_queue_resize(GTK_WIDGET(box));
}

// Setting the parent takes over the child's floating reference; rv_box_remove gives it up by
// unparenting.
void rv_box_put(RvBox* box, GtkWidget* child, int x, int y, int w, int h) {
    box->children->push_back({child, x, y, w, h});
    gtk_widget_set_parent(child, GTK_WIDGET(box));
}

// The new surface is referenced before the old one is released, so passing the current picture
// again works. The box holds its own reference, null clears the picture, and a redraw is enough
// because the picture never affects the size.
void rv_box_set_picture(RvBox* box, cairo_surface_t* surface, bool tile) {
    if (surface) cairo_surface_reference(surface);
    if (box->picture) cairo_surface_destroy(box->picture);
    box->picture = surface;
    box->tile = tile;
    gtk_widget_queue_draw(GTK_WIDGET(box));
}

void rv_box_put_fill(RvBox* box, GtkWidget* child) {
    box->children->push_back({child, 0, 0, kFill, kFill});
    gtk_widget_set_parent(child, GTK_WIDGET(box));
}
