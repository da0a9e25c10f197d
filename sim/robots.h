// Robot drivers, the second train's shuttle and the express train (once a second).
#pragma once

void driveRobotTrain(int k);
void scheduleRobotStart();
void dispatchRobotTrain();
void runExpressTrain();
