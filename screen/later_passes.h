// Passes of the play screen that come with later work: the passing-loop lamps, the smoke and dust
// of the world view, the Dispatcher and MailTrain passes, and the close-up view. Their calls are in
// place; each leaves the drawing state its callers expect.
#pragma once

void updateLoopLamps();           // leaves alpha 0.875, the lightByte grey, rotation 0, scale 1, mask blend
void drawDustCloudWorld(int k);   // a derailed vehicle's dust in the world view
void drawSmokeWorld(int k);       // locomotive k's smoke in the world view
void drawDispatcherPass();        // the Dispatcher spots, end zones and their rules
void drawMailTrainPass();         // the MailTrain stops, their rules and the bonus
void drawCloseUpView();           // the consist from the side, below the data bar
