// Smoke, dust, steam and snow over the vehicles, in the world view and in the close-up view. Each
// routine sets the origin to its anchor; all but drawSmokeWorld put the origin back to (0, 0) and
// the scale to (1, 1) before they return.
#pragma once

void drawSmokeWorld(int k);                          // locomotive k's smoke in the world view
void drawDustCloudWorld(int k);                      // a derailed vehicle's dust in the world view
void drawSmokeCloseUp(int k, int ahead, int height); // locomotive k's smoke in the close-up view
void drawSnowSpray(int k, int ahead);                // snow thrown up by locomotive k's pilot
void drawDustCloudCloseUp(int k);                    // a derailed vehicle's dust in the close-up view
void drawSteamCloud(int k, int x, int y);            // a whistling locomotive's steam
