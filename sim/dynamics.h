// One frame of the railway: robot jobs, engine model, smoke, then every vehicle on the line.
#pragma once

void stepVehicleDynamics();

// The fuel stops along the line, fixed for the life of the program. Read by the dynamics' fuel-stop
// search and by the picture generator, which paints each station where its tenders stand.
struct FuelStop {
    int x;          // the stop's point on the line
    int tracks[3];  // tender tracks that count, 0 = unused
    int yTrack;     // the track whose y the tender must be near: the one the stop can reach
};

inline constexpr FuelStop kFuelStops[] = {
    {2243, {3, 5, 0}, 5},  {5682, {1, 4, 0}, 1},  {9407, {3, 0, 0}, 3}, {13842, {1, 3, 4}, 1},
    {16286, {3, 0, 0}, 3}, {21875, {3, 5, 0}, 5}, {28532, {3, 5, 0}, 5},
};

// A tender fills standing this far west of its stop's point, give or take kFuelTenderSlack.
inline constexpr int kFuelTenderOffset = 33;
inline constexpr int kFuelTenderSlack = 11;
