// Smoke puffs of each locomotive: one ring of 256 per TrainIndex in the run state (smokeDriftX/Y,
// smokeVelX/Y, smokeHeight, smokeRise, smokeHead). The puffs stay where they were emitted; the
// drawing places puff p at the locomotive's place recorded in history column p.
#pragma once

// Emits one puff for locomotive t (1-4) and moves all of its puffs; the dynamics call it every frame
// for every locomotive, on the line or not. Sets locoIndoors[t] inside a roundhouse.
void updateSmoke(int t);

// Vehicle k stands on a roundhouse track inside a roundhouse.
bool insideRoundhouse(int k);
