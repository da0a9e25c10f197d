// First compiling placeholder of the GUI module; the GTK implementation replaces it.
#include "platform/gui.h"

struct Gadget { int w = 0, h = 0; std::string text; bool selected = false, disabled = false; };
struct GuiFont {};
struct GuiTimer {};

static Gadget g_desktop{1920, 1080, {}, false, false};
static GuiFont g_font;
static GuiTimer g_timer;

bool InitGui() { return false; }
Gadget* Desktop() { return &g_desktop; }
int GadgetWidth(Gadget* g) { return g ? g->w : 0; }
int GadgetHeight(Gadget* g) { return g ? g->h : 0; }
int ClientWidth(Gadget* g) { return g ? g->w : 0; }
int ClientHeight(Gadget* g) { return g ? g->h : 0; }
static Gadget* make(int w, int h, const std::string& t = {}) { auto* g = new Gadget; g->w = w; g->h = h; g->text = t; return g; }
Gadget* CreateGuiWindow(const std::string& c, int, int, int w, int h, Gadget*, int) { return make(w, h, c); }
Gadget* CreatePanel(int, int, int w, int h, Gadget*, int) { return make(w, h); }
Gadget* CreateLabel(const std::string& t, int, int, int w, int h, Gadget*, int) { return make(w, h, t); }
Gadget* CreateButton(const std::string& t, int, int, int w, int h, Gadget*, int) { return make(w, h, t); }
Gadget* CreateListBox(int, int, int w, int h, Gadget*) { return make(w, h); }
Gadget* CreateScrollPanel(int, int, int w, int h, Gadget*) { return make(w, h); }
Gadget* ScrollPanelClient(Gadget* s) { return s; }
void FitScrollPanelClient(Gadget*, int, int) {}
void FreeGadget(Gadget*) {}
GuiFont* LibraryGuiFont(const std::string&, double, bool) { return &g_font; }
void SetGadgetFont(Gadget*, GuiFont*) {}
void SetGadgetColor(Gadget*, int, int, int) {}
void SetGadgetTextColor(Gadget*, int, int, int) {}
void SetGadgetText(Gadget* g, const std::string& t) { if (g) g->text = t; }
std::string GadgetText(Gadget* g) { return g ? g->text : std::string(); }
void SetGadgetPixmap(Gadget*, const Pixmap*, int) {}
void SetGadgetSelected(Gadget* g, bool s) { if (g) g->selected = s; }
bool GadgetSelected(Gadget* g) { return g && g->selected; }
void EnableGadget(Gadget* g) { if (g) g->disabled = false; }
void DisableGadget(Gadget* g) { if (g) g->disabled = true; }
bool GadgetDisabled(Gadget* g) { return g && g->disabled; }
void ActivateGadget(Gadget*) {}
void AddGadgetItem(Gadget*, const std::string&) {}
void SelectGadgetItem(Gadget*, int) {}
int SelectedGadgetItem(Gadget*) { return -1; }
int CountGadgetItems(Gadget*) { return 0; }
GuiTimer* CreateTimer(double) { return &g_timer; }
void StopTimer(GuiTimer*) {}
int WaitEvent() { return EVENT_NONE; }
int PollEvent() { return EVENT_NONE; }
int EventID() { return EVENT_NONE; }
Gadget* EventSource() { return nullptr; }
GuiTimer* EventTimer() { return nullptr; }
int EventData() { return 0; }
void PostEvent(int, Gadget*, int) {}
void GuiClick(Gadget*) {}
void GuiPressKey(Gadget*, int) {}
void GuiRequestClose(Gadget*) {}
void GuiProcessPending() {}
bool GadgetGeometry(Gadget*, int&, int&, int&, int&) { return false; }
