/*
 * Empty bodies for three artgen functions, so calling them draws nothing.
 */
#include "tools/artgen/artgen.h"
namespace artgen {


void makeScenery() {}
void makeLandscape() {}
void makeContactSheet(const std::string&) {}
}
