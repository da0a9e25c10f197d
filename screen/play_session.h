// The start of a run: from the native-window front end into full-screen play.
#pragma once

// Opens full-screen graphics, prepares the once-per-process pieces (line, markers, sprites,
// panoramas), places a new game when one was requested, and runs the frame loop. The run is
// left through the screen loop (Esc hands over to the title screen), so this returns then.
void startPlaySession();
