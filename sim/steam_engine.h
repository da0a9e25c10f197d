// The engine model of one locomotive: tractive force, wheel slip, crank, supplies and its sounds.
#pragma once

void updateSteamEngine(int t);
