#include "screen/close_up_view.h"

void drawCloseUpView() {}
