// Weak stand-ins for state whose owners have not declared it yet; a strong definition elsewhere wins.
#include "screen/play_state.h"

#define RV_WEAK __attribute__((weak))
RV_WEAK Byte currentTrain = 0;
RV_WEAK Byte currentTrainId = 0;
RV_WEAK Byte crashVehicle = 0;
RV_WEAK Byte replayMode = 0;
RV_WEAK Byte replayRequest = 0;
RV_WEAK Byte histIndex = 0;
RV_WEAK Byte histCounter = 0;
RV_WEAK Byte keyUpLatch = 0;
RV_WEAK Byte lanternOn = 0;
RV_WEAK Byte bellOn = 0;
RV_WEAK Byte mouseShowTimer = 0;
RV_WEAK Byte pointerMode = 0;
RV_WEAK Float viewTrainPos = 0.0f;
RV_WEAK Float viewOffsetX = 0.0f;
