// Keeps a moving vehicle on the right track where tracks part or join.
#pragma once

int followSwitches(int v);
