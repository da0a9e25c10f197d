// The two cameras (world view along the line, close-up along the consist) and the screen layout.
#pragma once

struct ViewRect { int x, y, w, h; };

// The three regions of the play screen for the current screen size and viewZoom.
ViewRect worldViewRect();     // the plan of the line
ViewRect dataBarRect();       // the instrument strip
ViewRect closeUpRect();       // the consist from the side; reaches below the screen
double worldViewHeightPx();   // zh * 0.9375 before truncation
double worldZoom();           // world units to pixels: the 352-unit plan fills the world view
double viewX();               // world x at the middle of the world view
double viewRelative(double x); // world x as the world view's drawing takes it (the focus sits at the middle)

// Once per frame while no replay runs, after the dynamics and before any drawing.
void updateCamera();
