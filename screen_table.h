// The program's table of screens: the only place that knows every screen's routine.
#pragma once

void installScreenTable();
