/*
 * Asks whether to save the game before the program ends, and acts on the answer. YES saves the
 * game, NO reads the stored one back and writes it with the current settings, and closing the
 * window or a termination event writes nothing. Every answer ends in closeAndQuit(), so the event
 * loop has no exit of its own.
 */
#include "frontend/save_prompt.h"

#include "core/saved_game.h"
#include "core/settings_file.h"
#include "core/startup.h"
#include "platform/platform.h"

namespace {

SavePromptGadgets g;

constexpr int kAnswerDelayMs = 200;

// Declared noreturn, so the answer branches need no return after it; g is emptied before the
// program ends.
[[noreturn]] void closeAndQuit() {
    FreeGadget(g.window);
    g = SavePromptGadgets{};
    EndGraphics();
    quitProgram();
}

}  // namespace

const SavePromptGadgets& openSavePrompt() {
    g = SavePromptGadgets{};
    g.window = CreateGuiWindow("", 0, 0, 400, 200, nullptr, WINDOW_TITLEBAR | WINDOW_CENTER);
    GuiFont* big = LibraryGuiFont("Arial", 17, true);
    GuiFont* small = LibraryGuiFont("Arial", 12, true);
    Gadget* name = CreateLabel("Ravelsby 5", 30, 20, 340, 30, g.window, LABEL_CENTER);
    SetGadgetFont(name, big);
    g.question = CreateLabel("SAVE Game before Quitting?", 30, 70, 340, 30, g.window, LABEL_CENTER);
    SetGadgetFont(g.question, big);
    SetGadgetTextColor(g.question, 180, 20, 20);
    g.no = CreateButton("NO", 150, 128, 100, 30, g.window, BUTTON_PUSH);
    SetGadgetFont(g.no, small);
    g.yes = CreateButton("YES", 280, 128, 100, 30, g.window, BUTTON_OK);
    SetGadgetFont(g.yes, small);
    ActivateGadget(g.window);
    return g;
}

void handleSavePromptEvent(int id, Gadget* source) {
    // Without an open window there is nothing to answer, so the event is ignored.
    if (!g.window) return;
    if (id == EVENT_GADGETACTION && source == g.yes) {
        saveGameOnQuit();
        Delay(kAnswerDelayMs);
        closeAndQuit();
    }
    if (id == EVENT_GADGETACTION && source == g.no) {
        // Keep the stored game (or, when there is none, the live one) and take the new settings.
        readSavedGame();
        Delay(kAnswerDelayMs);
        // Must follow readSavedGame(): written first, the live game would replace the stored one
        // the player chose to keep.
        writeSettingsAndGame();
        Delay(kAnswerDelayMs);
        closeAndQuit();
    }
    if ((id == EVENT_WINDOWCLOSE && source == g.window) || id == EVENT_APPTERMINATE) closeAndQuit();
}

void askSaveBeforeQuit() {
    openSavePrompt();
    for (;;) {
        int id = WaitEvent();
        handleSavePromptEvent(id, EventSource());
    }
}
