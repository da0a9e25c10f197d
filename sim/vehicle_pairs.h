// Collisions, coupler and buffer forces between neighbouring vehicles; acts in the next frame.
#pragma once

void resolveVehiclePairs();
