// Coupling by mouse and the trains derived from the couplings.
#pragma once

// The joint under the pointer (sets pointerMode) and, on a click, coupling or uncoupling.
int handleCouplingClick();
// vehTrain, the train ends and their close-up extents from the mutual links.
int rebuildTrains();
// Once a frame: the delayed rebuild of the trains and the held heading after a click count down.
void countDownRebuildAndHold();
