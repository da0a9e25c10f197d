// The roundhouse turntables: carrying, turning round and the pit.
#pragma once
#include "core/numbers.h"

// Works on turntable `turntableHere` (set by the caller).
void carryOnTurntable(int k);
