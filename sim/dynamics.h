// One frame of the railway: robot jobs, engine model, smoke, then every vehicle on the line.
#pragma once

void stepVehicleDynamics();
