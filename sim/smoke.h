// Smoke puffs of one locomotive.
#pragma once

void updateSmoke(int t);
