// The close-up view: the consist seen from the side, in the strip below the data bar.
#pragma once

void drawCloseUpView();
