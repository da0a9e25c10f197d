#include "screen/play_state.h"

Int screenHalfWidth = 0, screenHalfHeight = 0;
Byte zoneAFirst = 0, zoneALast = 0, zoneBFirst = 0, zoneBLast = 0;

Int helpBlink = 0;

Int frameCount = 0;
Float frameDt = 0.0f;
Float gameTime = 0.0f;
Int framesThisSecond = 0;
String fpsText;

Float consistScroll = 0.0f;
Byte focusVehicle = 0;
Byte scrollLeftRepeat = 0, scrollRightRepeat = 0, consistLeftRepeat = 0, consistRightRepeat = 0;

Byte lightByte = 0;
Int shownTunnelStart = 0, shownTunnelEnd = 0;

Int trackEndEast = 0, trackEndWest = 0;
Byte inTunnel = 0;
