/*
 * Builds windows, panels, labels, buttons, list boxes and scroll panels from GTK widgets and turns
 * what the user does with them into a queue of events the program takes one at a time. Each
 * control is a Gadget in a tree that mirrors the widget tree, and g_live records which pointers
 * are still valid. GTK callbacks post to g_queue; WaitEvent and PollEvent run the GLib loop, then
 * take() moves the front event into g_current, which EventID, EventSource, EventData and
 * EventTimer read. Colours and fonts are turned into CSS per widget, recomputed down the tree when
 * a colour changes. InitGui has to succeed before a window can exist, and other controls need a
 * live container inside one.
 */
#include "platform/gui.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <unordered_set>
#include <vector>

#include "platform/gui_box.h"
#include "platform/input.h"
#include "platform/systime.h"

namespace {

// Decides which Gadget fields are filled: list for a ListBox, client for a ScrollPanel, caption
// for a Button, box for a Window or Panel. The others stay null, and the functions below test for
// that.
enum class Kind { Desktop, Window, Panel, Label, Button, ListBox, ScrollPanel };

// While set is false the gadget has no colour of its own, and colourBehind or colourOfText looks
// further up the tree and finally at the theme.
struct Colour {
    bool set = false;
    int r = 0, g = 0, b = 0;
};

}  // namespace

// Gadgets keep bare pointers to these, so a font has to outlive the gadgets using it;
// LibraryGuiFont sees to that by never removing one.
struct GuiFont {
    std::string family;
    double points;
    bool bold;
};

// One node of the control tree. FreeGadget deletes a node together with all its descendants. GTK
// containers own the widgets, but css, labelCss and radioLeader are references held here that
// FreeGadget has to release itself.
struct Gadget {
    Kind kind = Kind::Panel;
    // Read according to kind: a set of flag bits for windows, alignment in the low two bits plus a
    // frame flag for labels, and a single value compared whole for buttons and panels.
    int style = 0;
    // The place and outer size asked for at creation, relative to the parent's client area; GTK's
    // own layout is not written back here. Desktop() refreshes them for the desktop and
    // FitScrollPanelClient for a scroll panel's client.
    int x = 0, y = 0, w = 0, h = 0;
    std::string text;
    Gadget* parent = nullptr;
    std::vector<Gadget*> children;
    GtkWidget* widget = nullptr;   // what sits in the parent (the GtkWindow for a window)
    GtkWidget* styled = nullptr;   // the widget colours and fonts go to
    GtkWidget* box = nullptr;      // the RvBox children go into (windows, panels, a scroll panel's client)
    GtkWidget* list = nullptr;     // the GtkListBox of a list box
    bool revealSelection = false;  // scroll the selected entry into view once the list is laid out
    GtkWidget* radioLeader = nullptr;  // hidden member of this container's radio group: "none selected"
    Gadget* client = nullptr;      // a scroll panel's client panel
    Gadget* defaultButton = nullptr;  // windows: Enter
    Gadget* cancelButton = nullptr;   // windows: Esc
    GtkCssProvider* css = nullptr;
    GtkWidget* caption = nullptr;  // a button's caption label
    GtkCssProvider* labelCss = nullptr;  // its styling
    Colour background, foreground;
    const GuiFont* font = nullptr;
};

// The pending flag keeps at most one tick per timer in the queue: onTimer sets it and take() or
// stopTimer clears it.
struct GuiTimer {
    guint source = 0;
    bool pending = false;   // a tick is in the queue
    bool stopped = false;
    Gadget* owner = nullptr;  // the window whose FreeGadget stops it
};

namespace {

// The default value doubles as "nothing happened", which take() stores when the queue is empty.
// The timer field is filled by onTimer alone.
struct Event {
    int id = EVENT_NONE;
    Gadget* source = nullptr;
    int data = 0;
    GuiTimer* timer = nullptr;
};

// Two flags, so that a failed start is remembered and not tried again on each call.
bool g_initTried = false, g_initOk = false;
// A static object that is never entered in g_live, so live() is false for it: setters and
// FreeGadget leave it alone, and it cannot be the parent of a control.
Gadget g_desktop = [] {
    Gadget d;
    d.kind = Kind::Desktop;
    return d;
}();
std::deque<Event> g_queue;
// A copy of the event taken last, which stays readable until the next WaitEvent or PollEvent
// replaces it.
Event g_current;
int g_suppress = 0;  // >0 while the program itself changes a control: its signals post nothing
// Looking a pointer up here compares addresses and does not read the gadget, so the test can be
// made before anything is dereferenced.
std::unordered_set<Gadget*> g_live;
std::vector<Gadget*> g_windows;          // open windows, oldest first
std::vector<GuiTimer*> g_timers;         // every timer ever made (kept, so a stale pointer stays harmless)
std::vector<GuiTimer*> g_unownedTimers;  // made while no window was open: the next window owns them
// The GLib source id of the watch, 0 while there is none.
guint g_termWatch = 0;
bool g_termDead = false;

// A counter rather than a flag, so that nested scopes work, and a destructor so that early returns
// also restore it.
struct Suppress {
    Suppress() { ++g_suppress; }
    ~Suppress() { --g_suppress; }
};

// Signal handlers queue an event instead of calling the program. It reacts after GTK has finished
// emitting the signal, and can then free the very gadget the event came from.
void post(int id, Gadget* source, int data = 0, GuiTimer* timer = nullptr) {
    g_queue.push_back({id, source, data, timer});
}

bool live(Gadget* g) { return g && g_live.count(g); }

// Starts with g itself, so a window yields itself. The result is null for null and for a gadget
// with no window above it.
Gadget* windowOf(Gadget* g) {
    while (g && g->kind != Kind::Window) g = g->parent;
    return g;
}

// ---- termination signals ----

gboolean onTerminateWake(gint fd, GIOCondition cond, gpointer) {
    char buf[64];
    pollfd p{fd, POLLIN, 0};
    bool eof = false;
    // The zero-timeout poll before each read makes sure the read cannot block once the pipe is
    // empty. The bytes are thrown away, as only their arrival matters.
    while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            eof = true;
            break;
        }
    }
    // Several signals in a row collapse into one queued event. A new one can be queued once the
    // program has taken the last.
    bool queued = std::any_of(g_queue.begin(), g_queue.end(), [](const Event& e) { return e.id == EVENT_APPTERMINATE; });
    if (!queued) post(EVENT_APPTERMINATE, nullptr);
    if (eof || (cond & (G_IO_HUP | G_IO_ERR | G_IO_NVAL))) {
        // The write end is gone: watching on would spin.
        g_termWatch = 0;
        // Without this mark the next ensureTerminateWatch would find g_termWatch at 0 and watch
        // the same closed pipe again.
        g_termDead = true;
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

// The signal handlers may be installed after the GUI starts, so this is retried before each wait.
void ensureTerminateWatch() {
    if (g_termWatch || g_termDead) return;
    int fd = TerminateWakeFd();
    // A negative descriptor means there is nothing to watch yet. Nothing is recorded, so the next
    // call asks again.
    if (fd < 0) return;
    g_termWatch = g_unix_fd_add(fd, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), onTerminateWake, nullptr);
}

// ---- styling ----

const char* kBaseCss =
    "rvpanel, label, button, checkbutton, radiobutton, list, row, scrolledwindow, viewport {"
    "  padding: 0; margin: 0; min-width: 0; min-height: 0; }"
    "button { box-shadow: none; }"
    "checkbutton check, radiobutton radio { margin: 0 4px 0 0; }"
    "rvpanel { background-color: transparent; background-image: none; border-style: none; }"
    "rvpanel.rv-sunken { border: 1px solid; border-color: #808080 #ffffff #ffffff #808080; }"
    "rvpanel.rv-raised { border: 1px solid; border-color: #ffffff #808080 #808080 #ffffff; }"
    "label.rv-frame { border: 1px solid #808080; }";

// Works in whole hundredths and puts the digits together: 10.5 becomes 1050, then "10", "5" and
// "0", giving "10.50pt".
std::string cssPoints(double points) {
    // Written by hand: printf would follow the locale's decimal comma, which CSS rejects.
    long hundredths = std::lround(points * 100.0);
    // Zero and negative sizes become 0.01pt. A negative count would also put minus signs in the
    // middle of the digits.
    if (hundredths < 1) hundredths = 1;
    return std::to_string(hundredths / 100) + "." + std::to_string(hundredths / 10 % 10) + std::to_string(hundredths % 10) + "pt";
}

std::string cssColour(const Colour& c) {
    return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// No font gives an empty string, so the rule says nothing about fonts and the theme's font
// applies.
std::string fontCss(const GuiFont* f) {
    if (!f) return {};
    return "font-family: \"" + f->family + "\"; font-size: " + cssPoints(f->points) + "; font-weight: " +
           (f->bold ? "bold" : "normal") + "; font-style: normal;";
}

// The provider is made on first use and kept in the caller's field. Loading replaces everything it
// held before, so body must carry the complete style each time and not just the part that changed.
void loadCss(GtkWidget* widget, GtkCssProvider*& provider, const std::string& body, const std::string& disabled = {}) {
    if (!provider) {
        provider = gtk_css_provider_new();
        // Ten above the priority of the base sheet added in InitGui, so a gadget's own colours and
        // fonts win over it.
        gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 10);
    }
    // The widget's own node only, not its inner nodes (a check box's indicator keeps its look).
    const char* node = gtk_widget_class_get_css_name(GTK_WIDGET_GET_CLASS(widget));
    std::string sel = node ? node : "*";
    std::string css = sel + " { " + body + " }";
    if (!disabled.empty()) css += " " + sel + ":disabled { " + disabled + " }";
    GError* error = nullptr;
    if (!gtk_css_provider_load_from_data(provider, css.c_str(), -1, &error)) {
        std::fprintf(stderr, "gui: style rejected (%s): %s\n", error ? error->message : "?", css.c_str());
        g_clear_error(&error);
    }
}

// ---- text colours ----
//
// The theme's own disabled grey is made for its own light grey and all but vanishes on the game's
// coloured windows, and it greys all text out in an unfocused window. So every caption gets its
// colours here: the text colour it would have, in every state, and for the disabled state that
// colour faded towards what lies behind it, no further than still reads.

constexpr double kDisabledContrast = 3.3;  // where the enabled text has room for it
constexpr double kLegibleContrast = 3.1;   // the least, with room for the 8-bit rounding
constexpr double kDimmer = 1.25;           // a disabled caption is this much weaker at least...
constexpr double kDimmerAtLeast = 1.05;    // ...or this much where the enabled text is weak itself

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. The channels are made
// linear first, because sRGB values are not proportional to light.
double luminance(const Colour& c) {
    auto lin = [](int v) {
        double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrast(const Colour& a, const Colour& b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Chooses a target contrast, then fades the text towards its background until the next step would
// fall below it. Contrast 21 aims at 3.3 and 4.0 at 4.0 / 1.25 = 3.2. 3.5 would give 2.8, under
// the legible limit, so it aims at 3.1. Weak text at 3.0 aims at 3.0 / 1.05, about 2.86.
Colour disabledColour(const Colour& text, const Colour& behind) {
    const double enabled = contrast(text, behind);
    double want = std::min(kDisabledContrast, enabled / kDimmer);
    if (want < kLegibleContrast) want = std::min(kLegibleContrast, enabled / kDimmerAtLeast);
    Colour best = text;
    // Moves in 1/255 steps and keeps the last colour that still met the target. If even the first
    // step falls short, the text colour is returned unchanged; if text and background are equal,
    // the loop runs out and yields that same colour.
    for (int step = 1; step <= 255; ++step) {
        // Each channel moves its own share of the way: from 0 to 240 at step 51 is 240 * 51 / 255
        // = 48.
        auto mix = [step](int from, int to) { return from + int(std::lround((to - from) * step / 255.0)); };
        Colour c{true, mix(text.r, behind.r), mix(text.g, behind.g), mix(text.b, behind.b)};
        if (contrast(c, behind) < want) break;
        best = c;
    }
    return best;
}

struct ThemeColours {
    Colour window;      // a window's background
    Colour text;        // a label's text in it
    Colour buttonText;  // a push button's caption
};

// Takes the theme's colour only when it is practically opaque. A see-through one says nothing
// about what ends up on screen, so the fallback is used. GTK allocates the value it hands out, so
// it is freed here on both paths.
Colour colourOf(GtkWidget* w, const char* property, Colour fallback) {
    GdkRGBA* rgba = nullptr;
    gtk_style_context_get(gtk_widget_get_style_context(w), GTK_STATE_FLAG_NORMAL, property, &rgba, nullptr);
    Colour c = fallback;
    if (rgba && rgba->alpha > 0.99) {
        auto byte = [](double v) { return std::clamp(int(std::lround(v * 255.0)), 0, 255); };
        c = {true, byte(rgba->red), byte(rgba->green), byte(rgba->blue)};
    }
    if (rgba) gdk_rgba_free(rgba);
    return c;
}

// The theme's colours in the normal state, read off a window that is never shown, so that no open
// window's state (unfocused, say) colours them.
const ThemeColours& theme() {
    // Read once, on first use, and kept for the rest of the run, so a later theme change is not
    // followed. GTK must be initialised by then, which holds because restyle works on gadgets and
    // those need a window.
    static const ThemeColours colours = [] {
        GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        GtkWidget* label = gtk_label_new("");
        GtkWidget* button = gtk_button_new_with_label("");
        gtk_container_add(GTK_CONTAINER(window), box);
        gtk_container_add(GTK_CONTAINER(box), label);
        gtk_container_add(GTK_CONTAINER(box), button);
        ThemeColours t;
        t.window = colourOf(window, GTK_STYLE_PROPERTY_BACKGROUND_COLOR, {true, 246, 245, 244});
        t.text = colourOf(label, GTK_STYLE_PROPERTY_COLOR, {true, 46, 52, 54});
        // Asks the label inside the button, since that is what draws the caption. The label text
        // read just above is the fallback, so this has to come after it.
        t.buttonText = colourOf(gtk_bin_get_child(GTK_BIN(button)), GTK_STYLE_PROPERTY_COLOR, t.text);
        gtk_widget_destroy(window);
        return t;
    }();
    return colours;
}

// OK and Cancel buttons count as push buttons too, as everything but check boxes and radios does.
bool pushButton(const Gadget* g) { return g->kind == Kind::Button && g->style != BUTTON_CHECKBOX && g->style != BUTTON_RADIO; }

// What a caption is drawn on: a push button's own face, else the nearest coloured gadget under it.
// A push button left to the theme is taken as the theme's window colour, which its faces are near.
Colour colourBehind(const Gadget* g) {
    if (pushButton(g)) return g->background.set ? g->background : theme().window;
    // Begins with the gadget itself, so a label's own background counts before its panel's.
    // Controls in a scroll panel climb through the client to the scroll panel and so pick up its
    // colour as well.
    for (const Gadget* p = g; p; p = p->parent)
        if (p->background.set) return p->background;
    return theme().window;
}

// The text colour as the theme would inherit it: a push button has a colour of its own.
Colour colourOfText(const Gadget* g) {
    if (pushButton(g)) return g->foreground.set ? g->foreground : theme().buttonText;
    for (const Gadget* p = g; p; p = p->parent)
        if (p->foreground.set) return p->foreground;
    return theme().text;
}

// Rebuilds the gadget's whole style from its fields, so it can be called after any change and in
// any order. Labels and buttons get explicit enabled and disabled text colours; other kinds get
// just what was set on them.
void restyle(Gadget* g) {
    if (!g->styled) return;
    std::string body;
    if (g->background.set) body += "background-color: " + cssColour(g->background) + "; background-image: none;";
    const std::string font = fontCss(g->font);
    const std::string own = g->foreground.set ? "color: " + cssColour(g->foreground) + ";" : "";
    if (g->kind != Kind::Label && g->kind != Kind::Button) {
        // A gadget with nothing set gets no provider. One that already has a provider is reloaded
        // even with an empty body, so that taking a font away again drops the old rule.
        if (g->css || !(body + own + font).empty()) loadCss(g->styled, g->css, body + own + font);
        return;
    }
    const Colour text = colourOfText(g);
    const std::string enabled = "color: " + cssColour(text) + ";";
    const std::string disabled = "color: " + cssColour(disabledColour(text, colourBehind(g))) + ";";
    if (g->kind == Kind::Label) {
        loadCss(g->styled, g->css, body + enabled + font, disabled);
        return;
    }
    // The button's own node gets the face colour and font; the text colour in both states goes to
    // the caption through its separate provider.
    loadCss(g->styled, g->css, body + own + font);
    // The caption is a label of its own, which the theme colours directly.
    loadCss(g->caption, g->labelCss, enabled + font, disabled);
}

// A colour changed: the captions on it and under it follow.
void restyleTree(Gadget* g) {
    restyle(g);
    // Captions carry explicit colours worked out from their ancestors, so CSS inheritance would
    // not update them. Each one below has to be computed again.
    for (Gadget* c : g->children) restyleTree(c);
}

// ---- signals ----

void onClicked(GtkButton* button, gpointer data) {
    // Setting a toggle button from code also emits "clicked", so without this SetGadgetSelected
    // would come back to the program as a user action.
    if (g_suppress) return;
    Gadget* g = static_cast<Gadget*>(data);
    int selected = 0;
    if (g->style == BUTTON_CHECKBOX || g->style == BUTTON_RADIO) {
        selected = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(button)) ? 1 : 0;
        // Selecting a radio "clicks" the one it clears; only the newly selected one is the user's.
        if (g->style == BUTTON_RADIO && !selected) return;
    }
    // The data is the new state of a check box, 1 for a radio just selected, and 0 for a push
    // button.
    post(EVENT_GADGETACTION, g, selected);
}

gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    post(EVENT_WINDOWCLOSE, static_cast<Gadget*>(data));
    return TRUE;  // the window lives until FreeGadget
}

// Accepts null. Sensitivity here includes the ancestors, so a button on a disabled panel does not
// answer to Enter, Esc or GuiClick either.
bool usable(Gadget* b) { return live(b) && gtk_widget_is_sensitive(b->widget); }

// Runs before the window's own key handling: TRUE ends the key press here, FALSE lets GTK pass it
// on to the focused widget. The chosen button is clicked through GTK, so its event is posted by
// onClicked just as for the mouse.
gboolean onKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer data) {
    Gadget* win = static_cast<Gadget*>(data);
    if (event->keyval == GDK_KEY_Escape) {
        if (!usable(win->cancelButton)) return FALSE;
        gtk_button_clicked(GTK_BUTTON(win->cancelButton->widget));
        return TRUE;
    }
    if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter || event->keyval == GDK_KEY_ISO_Enter) {
        // A focused push button takes Enter itself, as on the desktop.
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(widget));
        // Check boxes and radios are toggle buttons and are left out on purpose: with the focus on
        // one of them, Enter still goes to the window's default button.
        if (focus && GTK_IS_BUTTON(focus) && !GTK_IS_TOGGLE_BUTTON(focus)) return FALSE;
        if (!usable(win->defaultButton)) return FALSE;
        gtk_button_clicked(GTK_BUTTON(win->defaultButton->widget));
        return TRUE;
    }
    return FALSE;
}

// ---- creation ----

GtkWidget* containerOf(Gadget* parent) {
    // Null, freed gadgets, the desktop and controls that hold no children all end in a null
    // result, which the Create functions treat as a refusal before they allocate anything.
    if (!live(parent)) return nullptr;
    if (parent->kind == Kind::ScrollPanel) return parent->client ? parent->client->box : nullptr;
    return parent->box;
}

// Children given to a scroll panel are filed under its client, so the gadget tree matches the
// widgets. Colour lookup and FreeGadget both walk that tree.
Gadget* realParent(Gadget* parent) {
    return parent && parent->kind == Kind::ScrollPanel ? parent->client : parent;
}

// Links and registers the gadget but makes no widget. The caller has to set widget before the
// gadget is used, and has to pass the parent through realParent first.
Gadget* newGadget(Kind kind, int style, int x, int y, int w, int h, Gadget* parent) {
    Gadget* g = new Gadget;
    g->kind = kind;
    g->style = style;
    g->x = x;
    g->y = y;
    g->w = w;
    g->h = h;
    g->parent = parent;
    if (parent) parent->children.push_back(g);
    g_live.insert(g);
    return g;
}

// Places a child control and shows it.
Gadget* attach(Gadget* parent, Gadget* g) {
    // Needs g->widget to be set. It takes the parent as the caller gave it, since containerOf
    // finds the client's box for a scroll panel.
    rv_box_put(RV_BOX(containerOf(parent)), g->widget, g->x, g->y, g->w, g->h);
    gtk_widget_show(g->widget);
    return g;
}

// Lists a gadget before its descendants. A scroll panel's client is among its children, so it is
// included.
void collect(Gadget* g, std::vector<Gadget*>& out) {
    out.push_back(g);
    for (Gadget* c : g->children) collect(c, out);
}

int rowIndex(GtkListBoxRow* row) { return row ? gtk_list_box_row_get_index(row) : -1; }

// Scrolls the list so its selected entry shows; false while the rows have no place yet.
bool revealSelected(Gadget* g) {
    GtkListBoxRow* row = gtk_list_box_get_selected_row(GTK_LIST_BOX(g->list));
    if (!row) return true;
    int h = gtk_widget_get_allocated_height(GTK_WIDGET(row));
    int x = 0, y = 0;
    // A row that has not been laid out reports a height of 1 and cannot be placed, so the caller
    // has to try again later. With no row selected there is nothing to scroll to, which counts as
    // done.
    if (h <= 1 || !gtk_widget_translate_coordinates(GTK_WIDGET(row), g->list, 0, 0, &x, &y)) return false;
    GtkAdjustment* adj = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(g->widget));
    // Scrolls just far enough for the row to fit in the view, and not at all when it already
    // shows.
    if (adj) gtk_adjustment_clamp_page(adj, y, y + h);
    return true;
}

void onListAllocated(GtkWidget*, GdkRectangle*, gpointer data) {
    Gadget* g = static_cast<Gadget*>(data);
    // Finishes what SelectGadgetItem could not do before layout. The flag is cleared on success,
    // so later allocations leave the user's scroll position alone.
    if (g->revealSelection && revealSelected(g)) g->revealSelection = false;
}

// Can be called again or with null. The object is only marked as stopped and stays in g_timers.
void stopTimer(GuiTimer* t) {
    if (!t || t->stopped) return;
    t->stopped = true;
    if (t->source) g_source_remove(t->source);
    t->source = 0;
    // A tick that fired before the stop may still be waiting. It is removed, so the program gets
    // no tick from a timer it has stopped.
    g_queue.erase(std::remove_if(g_queue.begin(), g_queue.end(), [t](const Event& e) { return e.timer == t; }),
                  g_queue.end());
    t->pending = false;
    g_unownedTimers.erase(std::remove(g_unownedTimers.begin(), g_unownedTimers.end(), t), g_unownedTimers.end());
}

gboolean onTimer(gpointer data) {
    GuiTimer* t = static_cast<GuiTimer*>(data);
    // Ticks that fire while one is still queued are dropped, so a program that was busy for ten
    // periods finds one tick waiting and not ten.
    if (!t->pending) {
        t->pending = true;
        post(EVENT_TIMERTICK, nullptr, 0, t);
    }
    return G_SOURCE_CONTINUE;
}

int take() {
    if (g_queue.empty()) {
        // Clears the last event, so EventSource and EventTimer return null after an empty poll
        // instead of repeating the previous event.
        g_current = Event{};
        return EVENT_NONE;
    }
    g_current = g_queue.front();
    g_queue.pop_front();
    // Cleared when the tick is taken, not when it has been handled, so the next one can queue up
    // while the program is still working on this one.
    if (g_current.timer) g_current.timer->pending = false;
    return g_current.id;
}

// Builds a key event and hands it straight to GTK, so its handlers have run by the time this
// returns. A window that has not been realised has no GdkWindow yet and is skipped.
void sendKey(Gadget* win, guint keyval, GdkEventType type) {
    GdkWindow* gw = gtk_widget_get_window(win->widget);
    if (!gw) return;
    GdkDisplay* display = gdk_window_get_display(gw);
    GdkEvent* e = gdk_event_new(type);
    // gdk_event_free drops a reference to the window, so the event needs one of its own.
    e->key.window = GDK_WINDOW(g_object_ref(gw));
    e->key.send_event = TRUE;
    e->key.time = GDK_CURRENT_TIME;
    e->key.keyval = keyval;
    e->key.state = 0;
    GdkKeymapKey* keys = nullptr;
    gint n = 0;
    // GTK looks up key bindings by hardware code and group as well as by key value, so both are
    // filled in from the keymap when it knows the key.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &n) && n > 0) {
        e->key.hardware_keycode = guint16(keys[0].keycode);
        e->key.group = guint8(keys[0].group);
    }
    g_free(keys);
    GdkSeat* seat = gdk_display_get_default_seat(display);
    if (seat) gdk_event_set_device(e, gdk_seat_get_keyboard(seat));
    gtk_main_do_event(e);
    gdk_event_free(e);
}

}  // namespace

bool InitGui() {
    if (g_initTried) return g_initOk;
    g_initTried = true;
    // These have to be set before gtk_init_check, as GDK reads them when it opens the display.
    // They replace the user's values, so that one layout unit stays one screen pixel.
    setenv("GDK_BACKEND", "x11", 1);
    setenv("GDK_SCALE", "1", 1);
    setenv("GDK_DPI_SCALE", "1", 1);
    // The rest of the program formats and parses numbers in the C locale; GTK must not change it.
    gtk_disable_setlocale();
    if (!gtk_init_check(nullptr, nullptr)) return false;
    // Points become pixels as at 96 DPI, whatever the X server claims.
    GtkSettings* settings = gtk_settings_get_default();
    // The DPI setting is in 1/1024ths. At 96 DPI a 9 point font is 9 * 96 / 72 = 12 pixels high.
    if (settings) g_object_set(settings, "gtk-xft-dpi", 96 * 1024, "gtk-enable-animations", FALSE, nullptr);
    GtkCssProvider* base = gtk_css_provider_new();
    gtk_css_provider_load_from_data(base, kBaseCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(base),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(base);
    ensureTerminateWatch();
    g_initOk = true;
    return true;
}

// Asks for the monitor afresh on each call, so a changed resolution is seen. Without a GUI or a
// monitor the size keeps its last value, which is 0 at first.
Gadget* Desktop() {
    if (InitGui()) {
        GdkDisplay* display = gdk_display_get_default();
        GdkMonitor* mon = gdk_display_get_primary_monitor(display);
        // The display need not name a primary monitor; the first one then stands in for it.
        if (!mon && gdk_display_get_n_monitors(display) > 0) mon = gdk_display_get_monitor(display, 0);
        if (mon) {
            GdkRectangle r;
            gdk_monitor_get_geometry(mon, &r);
            g_desktop.x = r.x;
            g_desktop.y = r.y;
            g_desktop.w = r.width;
            g_desktop.h = r.height;
        }
    }
    return &g_desktop;
}

int GadgetWidth(Gadget* g) {
    // Fetches the screen size first, as it would still be 0 if nobody had called Desktop() yet.
    // Other gadgets are read without a live() check, so g has to be null or not yet freed.
    if (g == &g_desktop) Desktop();
    return g ? g->w : 0;
}
int GadgetHeight(Gadget* g) {
    if (g == &g_desktop) Desktop();
    return g ? g->h : 0;
}

// The width left for children. A scroll panel reports its content's width, not the visible part; a
// box loses its borders, so a panel 200 wide with 1 pixel on each side gives 198.
int ClientWidth(Gadget* g) {
    if (!g) return 0;
    if (g == &g_desktop) return GadgetWidth(g);
    if (g->kind == Kind::ScrollPanel) return g->client ? g->client->w : g->w;
    if (g->box && live(g)) {
        int l, t, r, b;
        rv_box_client_offset(RV_BOX(g->box), l, t, r, b);
        return std::max(0, g->w - l - r);
    }
    return g->w;
}

int ClientHeight(Gadget* g) {
    if (!g) return 0;
    if (g == &g_desktop) return GadgetHeight(g);
    if (g->kind == Kind::ScrollPanel) return g->client ? g->client->h : g->h;
    if (g->box && live(g)) {
        int l, t, r, b;
        rv_box_client_offset(RV_BOX(g->box), l, t, r, b);
        return std::max(0, g->h - t - b);
    }
    return g->h;
}

// The gadget argument is ignored: windows are always top level and have no parent in the tree.
Gadget* CreateGuiWindow(const std::string& caption, int x, int y, int w, int h, Gadget*, int style) {
    if (!InitGui()) return nullptr;
    if (style & WINDOW_CENTER) {
        Gadget* d = Desktop();
        // The monitor's own offset counts, as it need not start at 0: a window 800 wide on a 1920
        // wide monitor at x 1280 goes to 1280 + 560 = 1840.
        x = d->x + (d->w - w) / 2;
        y = d->y + (d->h - h) / 2;
    }
    Gadget* g = newGadget(Kind::Window, style, x, y, w, h, nullptr);
    g->text = caption;
    GtkWidget* win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g->widget = g->styled = win;
    gtk_window_set_title(GTK_WINDOW(win), caption.c_str());
    // The window cannot be resized, so it takes its size from the box inside it, which is made w
    // by h below.
    gtk_window_set_resizable(GTK_WINDOW(win), FALSE);
    gtk_window_set_decorated(GTK_WINDOW(win), (style & WINDOW_TITLEBAR) != 0);
    gtk_window_move(GTK_WINDOW(win), x, y);
    g->box = rv_box_new(w, h);
    gtk_container_add(GTK_CONTAINER(win), g->box);
    gtk_widget_show(g->box);
    g_signal_connect(win, "delete-event", G_CALLBACK(onDelete), g);
    g_signal_connect(win, "key-press-event", G_CALLBACK(onKeyPress), g);
    g_windows.push_back(g);
    // Timers made before there was a window now belong to this one and stop when it is freed.
    for (GuiTimer* t : g_unownedTimers) t->owner = g;
    g_unownedTimers.clear();
    // A hidden window is complete apart from being shown; ActivateGadget brings it up, because
    // presenting a window shows it.
    if (!(style & WINDOW_HIDDEN)) gtk_widget_show(win);
    return g;
}

Gadget* CreatePanel(int x, int y, int w, int h, Gadget* parent, int style) {
    if (!containerOf(parent)) return nullptr;
    Gadget* g = newGadget(Kind::Panel, style, x, y, w, h, realParent(parent));
    // A panel is a single widget that serves as the control, the styled node and the container.
    // The classes added below pick the borders in the base sheet.
    g->widget = g->styled = g->box = rv_box_new(w, h);
    if (style == PANEL_SUNKEN) gtk_style_context_add_class(gtk_widget_get_style_context(g->box), "rv-sunken");
    if (style == PANEL_RAISED) gtk_style_context_add_class(gtk_widget_get_style_context(g->box), "rv-raised");
    return attach(parent, g);
}

Gadget* CreateLabel(const std::string& text, int x, int y, int w, int h, Gadget* parent, int style) {
    if (!containerOf(parent)) return nullptr;
    Gadget* g = newGadget(Kind::Label, style, x, y, w, h, realParent(parent));
    g->text = text;
    GtkWidget* label = gtk_label_new(text.c_str());
    g->widget = g->styled = label;
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD);
    gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
    // The low two bits hold the alignment. The frame flag has to be masked off, or a framed
    // centred label would match none of the cases and end up on the left.
    int align = style & 3;
    gtk_label_set_xalign(GTK_LABEL(label), align == LABEL_CENTER ? 0.5f : align == LABEL_RIGHT ? 1.0f : 0.0f);
    gtk_label_set_justify(GTK_LABEL(label), align == LABEL_CENTER  ? GTK_JUSTIFY_CENTER
                                            : align == LABEL_RIGHT ? GTK_JUSTIFY_RIGHT
                                                                   : GTK_JUSTIFY_LEFT);
    if (style & LABEL_FRAME) gtk_style_context_add_class(gtk_widget_get_style_context(label), "rv-frame");
    attach(parent, g);
    // Needed even with no colour set on the label itself: it picks up colours given earlier to the
    // panel or window it sits in.
    restyle(g);
    return g;
}

Gadget* CreateButton(const std::string& text, int x, int y, int w, int h, Gadget* parent, int style) {
    if (!containerOf(parent)) return nullptr;
    Gadget* owner = realParent(parent);
    Gadget* g = newGadget(Kind::Button, style, x, y, w, h, owner);
    g->text = text;
    GtkWidget* b;
    if (style == BUTTON_CHECKBOX) {
        b = gtk_check_button_new();
    } else if (style == BUTTON_RADIO) {
        // GTK keeps one member of a radio group active at all times. This extra button sits in no
        // container and starts as the active one, so a new group shows nothing selected. Having no
        // container to own it, it needs the reference taken here.
        if (!owner->radioLeader) {
            owner->radioLeader = gtk_radio_button_new(nullptr);
            g_object_ref_sink(owner->radioLeader);
        }
        // Radios made in the same container share its leader and so exclude each other; those in
        // another panel form a group of their own.
        b = gtk_radio_button_new_from_widget(GTK_RADIO_BUTTON(owner->radioLeader));
    } else {
        b = gtk_button_new();
    }
    g->caption = gtk_label_new(text.c_str());
    if (style == BUTTON_CHECKBOX || style == BUTTON_RADIO) {
        // Beside the indicator the caption is cut at the control's edge, never squeezed.
        gtk_label_set_xalign(GTK_LABEL(g->caption), 0.0f);
        GtkWidget* holder = rv_box_new(0, 0);
        rv_box_put_fill(RV_BOX(holder), g->caption);
        gtk_container_add(GTK_CONTAINER(b), holder);
        gtk_widget_show_all(holder);
    } else {
        gtk_container_add(GTK_CONTAINER(b), g->caption);
        gtk_widget_show(g->caption);
    }
    g->widget = g->styled = b;
    // The handler keeps a bare pointer to the gadget, so the widget has to be destroyed before the
    // gadget is deleted. FreeGadget does it in that order.
    g_signal_connect(b, "clicked", G_CALLBACK(onClicked), g);
    attach(parent, g);
    restyle(g);
    if (Gadget* win = windowOf(g)) {
        if (style == BUTTON_OK) {
            // GTK accepts a widget as the window's default only when this flag is set, so it comes
            // first. A later OK button in the same window replaces this one for Enter.
            gtk_widget_set_can_default(b, TRUE);
            gtk_window_set_default(GTK_WINDOW(win->widget), b);
            win->defaultButton = g;
        } else if (style == BUTTON_CANCEL) {
            win->cancelButton = g;
        }
    }
    return g;
}

Gadget* CreateListBox(int x, int y, int w, int h, Gadget* parent) {
    if (!containerOf(parent)) return nullptr;
    Gadget* g = newGadget(Kind::ListBox, 0, x, y, w, h, realParent(parent));
    GtkWidget* sw = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(sw), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(sw), FALSE);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(sw), GTK_SHADOW_IN);
    g->list = gtk_list_box_new();
    // In browse mode the user can move the selection but not clear it. No handler posts an event
    // for a new selection, so the program reads it with SelectedGadgetItem.
    gtk_list_box_set_selection_mode(GTK_LIST_BOX(g->list), GTK_SELECTION_BROWSE);
    gtk_container_add(GTK_CONTAINER(sw), g->list);
    gtk_widget_show(g->list);
    g_signal_connect(g->list, "size-allocate", G_CALLBACK(onListAllocated), g);
    g->widget = sw;
    // Colours and fonts go to the list and not to the scrolled window around it, because the list
    // paints the area behind the entries.
    g->styled = g->list;
    return attach(parent, g);
}

Gadget* CreateScrollPanel(int x, int y, int w, int h, Gadget* parent) {
    if (!containerOf(parent)) return nullptr;
    Gadget* g = newGadget(Kind::ScrollPanel, 0, x, y, w, h, realParent(parent));
    GtkWidget* sw = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(sw), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(sw), FALSE);
    g->widget = g->styled = sw;
    // The content area is a gadget of its own, so controls can be placed and coloured in it as in
    // a panel. It has no size until FitScrollPanelClient gives it one.
    Gadget* client = newGadget(Kind::Panel, PANEL_PLAIN, 0, 0, 0, 0, g);
    client->widget = client->styled = client->box = rv_box_new(0, 0);
    g->client = client;
    GtkWidget* viewport = gtk_viewport_new(nullptr, nullptr);
    gtk_viewport_set_shadow_type(GTK_VIEWPORT(viewport), GTK_SHADOW_NONE);
    gtk_container_add(GTK_CONTAINER(viewport), client->box);
    gtk_container_add(GTK_CONTAINER(sw), viewport);
    gtk_widget_show_all(viewport);
    return attach(parent, g);
}

Gadget* ScrollPanelClient(Gadget* scrollPanel) {
    return live(scrollPanel) && scrollPanel->kind == Kind::ScrollPanel ? scrollPanel->client : nullptr;
}

// Scroll bars appear when this size exceeds the visible area. The gadget's size and the box's are
// set together, since ClientWidth and ClientHeight report the gadget's. Negative sizes count as 0.
void FitScrollPanelClient(Gadget* scrollPanel, int contentWidth, int contentHeight) {
    Gadget* c = ScrollPanelClient(scrollPanel);
    if (!c) return;
    c->w = std::max(0, contentWidth);
    c->h = std::max(0, contentHeight);
    rv_box_set_size(RV_BOX(c->box), c->w, c->h);
}

// Accepts null and gadgets already freed. First everything that points into the subtree is cleared
// (timers, queued events, the parent's list, Enter and Esc buttons, open windows), then the
// widgets go, and the gadgets themselves last.
void FreeGadget(Gadget* g) {
    if (!live(g)) return;
    if (g->kind == Kind::Panel && g->parent && g->parent->kind == Kind::ScrollPanel) return;  // freed with its scroll panel
    std::vector<Gadget*> all;
    collect(g, all);
    std::unordered_set<Gadget*> doomed(all.begin(), all.end());
    for (GuiTimer* t : g_timers)
        if (t->owner && doomed.count(t->owner)) stopTimer(t);
    // Otherwise the program could still take an event whose source has been deleted. Events
    // without a source stay, as null is not in the set.
    g_queue.erase(std::remove_if(g_queue.begin(), g_queue.end(), [&](const Event& e) { return doomed.count(e.source) > 0; }),
                  g_queue.end());
    if (g->parent) {
        auto& sib = g->parent->children;
        sib.erase(std::remove(sib.begin(), sib.end(), g), sib.end());
    }
    // Finds nothing when a window itself is being freed; its button pointers go with it.
    if (Gadget* win = windowOf(g->parent)) {
        if (doomed.count(win->defaultButton)) win->defaultButton = nullptr;
        if (doomed.count(win->cancelButton)) win->cancelButton = nullptr;
    }
    g_windows.erase(std::remove_if(g_windows.begin(), g_windows.end(), [&](Gadget* w) { return doomed.count(w) > 0; }),
                    g_windows.end());
    const bool wasWindow = g->kind == Kind::Window;
    // Destroys the widgets inside it too. The gadgets must still exist at this point, because the
    // signal handlers hold pointers to them.
    gtk_widget_destroy(g->widget);
    for (Gadget* d : all) {
        // The leader sits in no container, so destroying the window does not reach it, and its
        // reference is given back here.
        if (d->radioLeader) {
            gtk_widget_destroy(d->radioLeader);
            g_object_unref(d->radioLeader);
        }
        if (d->css) g_object_unref(d->css);
        if (d->labelCss) g_object_unref(d->labelCss);
        g_live.erase(d);
        delete d;
    }
    // The main loop may not run again before the next screen opens (play has its own window and
    // loop), so the window must leave the display now rather than stay there, frozen.
    if (wasWindow) gdk_display_sync(gdk_display_get_default());
}

GuiFont* LibraryGuiFont(const std::string& name, double points, bool bold) {
    // The layouts were made for the common office faces; the metric-compatible ones keep text widths.
    std::string family = name;
    if (name == "Arial" || name == "Helvetica") family = "Liberation Sans";
    else if (name == "Times New Roman" || name == "Times") family = "Liberation Serif";
    else if (name == "Courier New" || name == "Courier") family = "Liberation Mono";
    // Screens ask again each time they open; one font per face and size keeps that from growing.
    static std::deque<GuiFont> fonts;
    // Adding to the end of a deque leaves its elements where they are, so fonts already handed out
    // stay valid; a vector would move them. The mapped family is compared, so "Arial" and
    // "Helvetica" at one size share an entry.
    for (GuiFont& f : fonts)
        if (f.family == family && f.points == points && f.bold == bold) return &f;
    return &fonts.emplace_back(GuiFont{family, points, bold});
}

void SetGadgetFont(Gadget* g, GuiFont* font) {
    if (!live(g)) return;
    // Null is allowed and brings back the theme's font.
    g->font = font;
    restyle(g);
}

void SetGadgetColor(Gadget* g, int r, int gr, int b) {
    if (!live(g)) return;
    g->background = {true, std::clamp(r, 0, 255), std::clamp(gr, 0, 255), std::clamp(b, 0, 255)};
    // Labels further down may lie on this colour, and their disabled shade depends on it, so the
    // whole subtree is styled again.
    restyleTree(g);
}

void SetGadgetTextColor(Gadget* g, int r, int gr, int b) {
    if (!live(g)) return;
    g->foreground = {true, std::clamp(r, 0, 255), std::clamp(gr, 0, 255), std::clamp(b, 0, 255)};
    restyleTree(g);
}

void SetGadgetText(Gadget* g, const std::string& text) {
    if (!live(g)) return;
    g->text = text;
    Suppress quiet;
    switch (g->kind) {
    case Kind::Window: gtk_window_set_title(GTK_WINDOW(g->widget), text.c_str()); break;
    case Kind::Label: gtk_label_set_text(GTK_LABEL(g->widget), text.c_str()); break;
    case Kind::Button: gtk_label_set_text(GTK_LABEL(g->caption), text.c_str()); break;
    // Panels, list boxes and scroll panels show no text of their own; for them it is just kept for
    // GadgetText.
    default: break;
    }
}

std::string GadgetText(Gadget* g) { return live(g) ? g->text : std::string(); }

void SetGadgetPixmap(Gadget* panel, const Pixmap* pm, int mode) {
    if (!live(panel) || !panel->box) return;
    // Too few pixels for the stated size would make the copy below read past the end. The product
    // is taken in size_t so that large sizes do not overflow an int. Any such picture clears the
    // panel's present one.
    if (!pm || pm->width <= 0 || pm->height <= 0 || pm->pixels.size() < size_t(pm->width) * pm->height) {
        rv_box_set_picture(RV_BOX(panel->box), nullptr, false);
        return;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pm->width, pm->height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < pm->height; ++y) {
        // Rows are found by cairo's stride, which may be larger than four bytes per pixel.
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < pm->width; ++x) {
            uint32_t p = pm->at(x, y);
            uint32_t a = PixelA(p);
            // Cairo expects colours already multiplied by alpha: red 200 at alpha 128 is stored as
            // 200 * 128 / 255 = 100.
            uint32_t r = PixelR(p) * a / 255, g = PixelG(p) * a / 255, b = PixelB(p) * a / 255;
            row[x] = a << 24 | r << 16 | g << 8 | b;  // cairo: premultiplied, native-endian ARGB
        }
    }
    // Cairo has to be told that its memory was written to directly, or it may go on using older
    // contents.
    cairo_surface_mark_dirty(s);
    rv_box_set_picture(RV_BOX(panel->box), s, mode == PIXMAP_TILE);
    cairo_surface_destroy(s);
}

void SetGadgetSelected(Gadget* g, bool selected) {
    if (!live(g) || g->kind != Kind::Button) return;
    Suppress quiet;
    if (g->style == BUTTON_CHECKBOX) {
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(g->widget), selected);
    } else if (g->style == BUTTON_RADIO) {
        // A radio cannot be switched off directly, so clearing the active one selects the hidden
        // leader instead, which leaves the visible ones all off. Clearing a radio that is not
        // active does nothing, or it would wipe out another one's selection.
        if (selected) gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(g->widget), TRUE);
        else if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(g->widget)) && g->parent && g->parent->radioLeader)
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(g->parent->radioLeader), TRUE);
    }
}

bool GadgetSelected(Gadget* g) {
    // Push buttons are not toggle buttons and so report false.
    if (!live(g) || g->kind != Kind::Button || !GTK_IS_TOGGLE_BUTTON(g->widget)) return false;
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(g->widget));
}

void EnableGadget(Gadget* g) {
    if (live(g)) gtk_widget_set_sensitive(g->widget, TRUE);
}
void DisableGadget(Gadget* g) {
    if (live(g)) gtk_widget_set_sensitive(g->widget, FALSE);
}
// Reads the gadget's own flag: a button on a disabled panel still reports itself as enabled,
// although usable() rejects it.
bool GadgetDisabled(Gadget* g) { return live(g) && !gtk_widget_get_sensitive(g->widget); }

void ActivateGadget(Gadget* g) {
    if (!live(g)) return;
    if (g->kind == Kind::Window) {
        gtk_window_present(GTK_WINDOW(g->widget));
        return;
    }
    if (Gadget* win = windowOf(g)) gtk_window_present(GTK_WINDOW(win->widget));
    if (g->kind == Kind::ListBox) {
        GtkListBoxRow* row = gtk_list_box_get_selected_row(GTK_LIST_BOX(g->list));
        // The focus goes to the selected row itself, so the arrow keys continue from there; an
        // empty list takes the focus as a whole.
        gtk_widget_grab_focus(row ? GTK_WIDGET(row) : g->list);
        return;
    }
    gtk_widget_grab_focus(g->widget);
}

void AddGadgetItem(Gadget* listBox, const std::string& text) {
    if (!live(listBox) || !listBox->list) return;
    Suppress quiet;
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_widget_show(label);
    // GTK wraps the label in a row of its own, and -1 appends it, so indexes follow the order of
    // the calls, starting at 0.
    gtk_list_box_insert(GTK_LIST_BOX(listBox->list), label, -1);
    // A list box always has a selection once it holds an entry.
    if (!gtk_list_box_get_selected_row(GTK_LIST_BOX(listBox->list)))
        gtk_list_box_select_row(GTK_LIST_BOX(listBox->list), gtk_list_box_get_row_at_index(GTK_LIST_BOX(listBox->list), 0));
}

void SelectGadgetItem(Gadget* listBox, int index) {
    if (!live(listBox) || !listBox->list) return;
    GtkListBoxRow* row = gtk_list_box_get_row_at_index(GTK_LIST_BOX(listBox->list), index);
    // An index below 0 or past the end finds no row, and the selection stays as it was.
    if (!row) return;
    Suppress quiet;
    gtk_list_box_select_row(GTK_LIST_BOX(listBox->list), row);
    // The keyboard cursor follows when the focus is in the list, so arrow keys go on from here.
    GtkWidget* top = gtk_widget_get_toplevel(listBox->list);
    GtkWidget* focus = GTK_IS_WINDOW(top) ? gtk_window_get_focus(GTK_WINDOW(top)) : nullptr;
    if (focus && (focus == listBox->list || gtk_widget_is_ancestor(focus, listBox->list))) gtk_widget_grab_focus(GTK_WIDGET(row));
    // If the list has not been laid out yet, the scrolling is left to onListAllocated.
    listBox->revealSelection = !revealSelected(listBox);
}

int SelectedGadgetItem(Gadget* listBox) {
    if (!live(listBox) || !listBox->list) return -1;
    return rowIndex(gtk_list_box_get_selected_row(GTK_LIST_BOX(listBox->list)));
}

int CountGadgetItems(Gadget* listBox) {
    if (!live(listBox) || !listBox->list) return 0;
    GList* kids = gtk_container_get_children(GTK_CONTAINER(listBox->list));
    int n = int(g_list_length(kids));
    // Frees the list cells only; the rows still belong to the list box.
    g_list_free(kids);
    return n;
}

GuiTimer* CreateTimer(double hz) {
    GuiTimer* t = new GuiTimer;
    g_timers.push_back(t);
    // Written this way round so that NaN is caught along with zero and negative rates. The caller
    // still gets a timer, one that never ticks, and not null.
    if (!(hz > 0)) {
        t->stopped = true;
        return t;
    }
    // The period is a whole number of milliseconds between 1 and one hour: 50 Hz is 20 ms, while
    // 60 Hz rounds from 16.67 to 17 ms and so runs slightly slow.
    double ms = std::clamp(1000.0 / hz, 1.0, 3600000.0);
    t->source = g_timeout_add(guint(std::lround(ms)), onTimer, t);
    // A timer ends with the window it serves: the newest open one, or the next one opened.
    if (!g_windows.empty()) t->owner = g_windows.back();
    else g_unownedTimers.push_back(t);
    return t;
}

void StopTimer(GuiTimer* t) { stopTimer(t); }

void GuiShowChanges() {
    if (!g_initOk) return;
    // What the GLib loop does now may queue events; the screen takes them as usual afterwards.
    for (int i = 0; i < 1000 && g_main_context_pending(nullptr); ++i) g_main_context_iteration(nullptr, FALSE);
    for (Gadget* w : g_windows) {
        if (!gtk_widget_get_visible(w->widget)) continue;
        // Lays the window out now, so that the repaint below uses current sizes.
        gtk_container_check_resize(GTK_CONTAINER(w->widget));
        // The frame clock would paint a frame later, too late when the screen pauses next.
        if (GdkWindow* gw = gtk_widget_get_window(w->widget)) {
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            gdk_window_process_updates(gw, TRUE);
            G_GNUC_END_IGNORE_DEPRECATIONS
        }
    }
    // Sends the drawing requests off without waiting for the X server to answer them.
    gdk_display_flush(gdk_display_get_default());
}

int WaitEvent() {
    // Events already queued are returned without running the GLib loop. Otherwise it blocks for as
    // long as it takes, since a pass through the loop may well post nothing.
    ensureTerminateWatch();
    while (g_queue.empty()) g_main_context_iteration(nullptr, TRUE);
    return take();
}

int PollEvent() {
    ensureTerminateWatch();
    // Stops as soon as one event is queued and after 1000 passes at the latest, so a steady stream
    // of GLib work cannot hold the caller. With nothing queued the result is EVENT_NONE.
    for (int i = 0; i < 1000 && g_queue.empty() && g_main_context_pending(nullptr); ++i)
        g_main_context_iteration(nullptr, FALSE);
    return take();
}

int EventID() { return g_current.id; }
Gadget* EventSource() { return g_current.source; }
GuiTimer* EventTimer() { return g_current.timer; }
int EventData() { return g_current.data; }

// Joins the end of the queue behind events already waiting, and is dropped like them if its source
// is freed first.
void PostEvent(int id, Gadget* source, int data) { post(id, source, data); }

// Takes the same path as a mouse click, so a check box also changes state and the event arrives
// through the queue. Disabled buttons do not react.
void GuiClick(Gadget* g) {
    if (!usable(g) || g->kind != Kind::Button) return;
    gtk_button_clicked(GTK_BUTTON(g->widget));
}

void GuiPressKey(Gadget* window, int vk) {
    if (!live(window) || window->kind != Kind::Window) return;
    // Return, Escape and Space are translated; other codes give 0 and are ignored.
    guint keyval = vk == VK_RETURN ? GDK_KEY_Return : vk == VK_ESCAPE ? GDK_KEY_Escape : vk == VK_SPACE ? GDK_KEY_space : 0;
    if (!keyval) return;
    sendKey(window, keyval, GDK_KEY_PRESS);
    // Checked again because the press has already run its handlers.
    if (live(window)) sendKey(window, keyval, GDK_KEY_RELEASE);
}

// Goes through onDelete like the title bar's close button: the program gets EVENT_WINDOWCLOSE and
// the window stays open until it is freed. A window not yet realised is skipped.
void GuiRequestClose(Gadget* window) {
    if (!live(window) || window->kind != Kind::Window) return;
    GdkWindow* gw = gtk_widget_get_window(window->widget);
    if (!gw) return;
    GdkEvent* e = gdk_event_new(GDK_DELETE);
    e->any.window = GDK_WINDOW(g_object_ref(gw));
    e->any.send_event = TRUE;
    gtk_main_do_event(e);
    gdk_event_free(e);
}

void GuiProcessPending() {
    if (!g_initOk) return;
    // Handling events and laying out can cause new traffic with the X server, so this is repeated.
    // Each round first waits for the server, so its answers are in before the pending work is run.
    for (int round = 0; round < 3; ++round) {
        gdk_display_sync(gdk_display_get_default());
        for (int i = 0; i < 10000 && g_main_context_pending(nullptr); ++i) g_main_context_iteration(nullptr, FALSE);
        // The frame clock would lay out a few milliseconds later; do it now so geometry is current.
        for (Gadget* w : g_windows)
            if (gtk_widget_get_visible(w->widget)) gtk_container_check_resize(GTK_CONTAINER(w->widget));
    }
}

// Windows are given in screen coordinates, measured at their content without the title bar; other
// gadgets relative to their parent's client area, like the x and y they were created with. On
// false the outputs are untouched.
bool GadgetGeometry(Gadget* g, int& x, int& y, int& w, int& h) {
    if (!live(g)) return false;
    if (g->kind == Kind::Window) {
        GdkWindow* gw = gtk_widget_get_window(g->box);
        if (!gw) return false;
        GtkAllocation a;
        gtk_widget_get_allocation(g->box, &a);
        int ox = 0, oy = 0;
        gdk_window_get_origin(gw, &ox, &oy);
        x = ox + a.x;
        y = oy + a.y;
        w = a.width;
        h = a.height;
        return true;
    }
    if (!gtk_widget_get_realized(g->widget)) return false;
    GtkAllocation a;
    gtk_widget_get_allocation(g->widget, &a);
    x = a.x;
    y = a.y;
    GtkWidget* parent = gtk_widget_get_parent(g->widget);
    if (parent && RV_IS_BOX(parent)) {
        GtkAllocation pa;
        gtk_widget_get_allocation(parent, &pa);
        int l, t, r, b;
        rv_box_client_offset(RV_BOX(parent), l, t, r, b);
        // GTK gives positions relative to the enclosing GdkWindow, so the parent's position and
        // border come off: a control at 31 in a panel at 20 with a 1 pixel border has x = 31 - 21
        // = 10.
        x -= pa.x + l;
        y -= pa.y + t;
    }
    w = a.width;
    h = a.height;
    return true;
}

bool GuiSnapshot(Gadget* window, Pixmap& out) {
    if (!live(window) || window->kind != Kind::Window || !gtk_widget_get_realized(window->widget)) return false;
    // Brings layout and pending changes up to date first, so the size read next is the one that
    // gets drawn.
    GuiProcessPending();
    int w = gtk_widget_get_allocated_width(window->box), h = gtk_widget_get_allocated_height(window->box);
    if (w <= 0 || h <= 0) return false;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    // Has the widgets draw themselves into the image instead of copying the screen, so other
    // windows on top do not show up in it.
    gtk_widget_draw(window->widget, cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    out.width = w;
    out.height = h;
    out.pixels.assign(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            int a = int(p >> 24);
            // Undoes the multiplication by alpha: 100 at alpha 128 becomes 100 * 255 / 128 = 199,
            // so whole-number rounding can lose a little. Alpha 0 gives 0, which also avoids
            // dividing by zero.
            auto un = [a](uint32_t c) { return a ? int(std::min<uint32_t>(255, c * 255 / a)) : 0; };
            out.at(x, y) = PackRGBA(un(p >> 16 & 255), un(p >> 8 & 255), un(p & 255), a);
        }
    }
    cairo_surface_destroy(s);
    return true;
}
