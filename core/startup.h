// Start-up sequence and the single exit routine.
#pragma once

int programEntry(int argc, char** argv);
