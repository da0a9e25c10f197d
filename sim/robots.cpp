// Not built yet: the robot trains stand still and the express never comes.
#include "sim/robots.h"

void driveRobotTrain(int) {}
void scheduleRobotStart() {}
void dispatchRobotTrain() {}
void runExpressTrain() {}
