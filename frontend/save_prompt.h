// The save prompt: asked on QUIT from the title while " SAVE on QUIT" is off. Every way out ends
// the program.
#pragma once

struct Gadget;

void askSaveBeforeQuit();  // a screen of the screen loop; never returns

struct SavePromptGadgets {
    Gadget* window = nullptr;
    Gadget* no = nullptr;
    Gadget* yes = nullptr;
    Gadget* question = nullptr;
};

// The pieces askSaveBeforeQuit is made of, for tests: build, then feed events (every answer ends
// the program through quitProgram).
const SavePromptGadgets& openSavePrompt();
void handleSavePromptEvent(int id, Gadget* source);
