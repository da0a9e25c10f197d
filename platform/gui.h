// Native windows, controls, the blocking event queue and timers, on GTK 3 (X11, scale 1, 96 DPI).
//
// A window's stated size is its client area; children sit at exact (x, y, w, h) in their parent's
// client area, clipped. Programmatic changes (SetGadgetSelected, SetGadgetText, ...) post no event.
// Events: GadgetAction (a click or Space on a push button, Enter on the default button, Esc on the
// cancel button, every check-box and radio click), WindowClose (the window lives until FreeGadget),
// AppTerminate (SIGTERM, SIGINT, SIGHUP) and TimerTick (at most one pending per timer).
#pragma once
#include <string>
#include "platform/image.h"

struct Gadget;    // freed by FreeGadget (a window frees its children)
struct GuiFont;   // lives until the process ends
struct GuiTimer;

enum { EVENT_NONE = 0, EVENT_GADGETACTION = 1, EVENT_WINDOWCLOSE = 2, EVENT_APPTERMINATE = 3, EVENT_TIMERTICK = 4 };

// Styles.
enum { WINDOW_TITLEBAR = 1, WINDOW_CENTER = 2, WINDOW_HIDDEN = 4 };
enum { PANEL_PLAIN = 0, PANEL_SUNKEN = 1, PANEL_RAISED = 2 };
enum { LABEL_LEFT = 0, LABEL_CENTER = 1, LABEL_RIGHT = 2, LABEL_FRAME = 4 };
enum { BUTTON_PUSH = 0, BUTTON_CHECKBOX = 1, BUTTON_RADIO = 2, BUTTON_OK = 3, BUTTON_CANCEL = 4 };
enum { PIXMAP_CENTER = 0, PIXMAP_TILE = 1 };

bool InitGui();                   // false when no display can be opened

Gadget* Desktop();
int GadgetWidth(Gadget* g);       // the desktop too
int GadgetHeight(Gadget* g);
int ClientWidth(Gadget* g);
int ClientHeight(Gadget* g);

Gadget* CreateGuiWindow(const std::string& caption, int x, int y, int w, int h, Gadget* group = nullptr, int style = WINDOW_TITLEBAR);
Gadget* CreatePanel(int x, int y, int w, int h, Gadget* parent, int style = PANEL_PLAIN);
Gadget* CreateLabel(const std::string& text, int x, int y, int w, int h, Gadget* parent, int style = LABEL_LEFT);
Gadget* CreateButton(const std::string& text, int x, int y, int w, int h, Gadget* parent, int style = BUTTON_PUSH);
Gadget* CreateListBox(int x, int y, int w, int h, Gadget* parent);
Gadget* CreateScrollPanel(int x, int y, int w, int h, Gadget* parent);
Gadget* ScrollPanelClient(Gadget* scrollPanel);
void FitScrollPanelClient(Gadget* scrollPanel, int contentWidth, int contentHeight);
void FreeGadget(Gadget* g);       // destroys it and its children, drops their queued events and timers

GuiFont* LibraryGuiFont(const std::string& name, double points, bool bold);  // "Arial" -> the metric face
void SetGadgetFont(Gadget* g, GuiFont* font);
void SetGadgetColor(Gadget* g, int r, int gr, int b);      // background
void SetGadgetTextColor(Gadget* g, int r, int gr, int b);
void SetGadgetText(Gadget* g, const std::string& text);
std::string GadgetText(Gadget* g);
void SetGadgetPixmap(Gadget* panel, const Pixmap* pm, int mode = PIXMAP_CENTER);  // copies the pixels
void SetGadgetSelected(Gadget* g, bool selected);          // check box or radio; a group may show none
bool GadgetSelected(Gadget* g);
void EnableGadget(Gadget* g);
void DisableGadget(Gadget* g);
bool GadgetDisabled(Gadget* g);
void ActivateGadget(Gadget* g);   // keyboard focus; a window comes to the front
void AddGadgetItem(Gadget* listBox, const std::string& text);
void SelectGadgetItem(Gadget* listBox, int index);
int SelectedGadgetItem(Gadget* listBox);  // -1 when empty
int CountGadgetItems(Gadget* listBox);

GuiTimer* CreateTimer(double hz);  // ends with the newest open window, or the next one opened
void StopTimer(GuiTimer* t);      // drops its pending tick

void GuiShowChanges();            // draws what changed in the open windows now (before a pause)

int WaitEvent();                  // blocks on the GLib main loop; returns the event id
int PollEvent();                  // EVENT_NONE when the queue is empty
int EventID();
Gadget* EventSource();            // the gadget of the current event (nullptr for others)
GuiTimer* EventTimer();           // the timer of a TimerTick
int EventData();
void PostEvent(int id, Gadget* source = nullptr, int data = 0);

// Tests: act as the user would, through the same signal paths as real input.
void GuiClick(Gadget* g);         // a click on a button, check box or radio
void GuiPressKey(Gadget* window, int vk);  // Enter, Esc or Space sent to a window
void GuiRequestClose(Gadget* window);
void GuiProcessPending();         // runs the GLib loop until idle
bool GadgetGeometry(Gadget* g, int& x, int& y, int& w, int& h);  // as allocated on screen, parent-relative
bool GuiSnapshot(Gadget* window, Pixmap& out);  // the window's client area as drawn now
