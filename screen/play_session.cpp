#include "screen/play_session.h"

void startPlaySession() {
}
