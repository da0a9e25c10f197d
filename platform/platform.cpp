#include "platform/platform.h"

bool InitPlatform() { return true; }
void ShutdownPlatform() {}
