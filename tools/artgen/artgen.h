// The generator's parts, one per family of files.
#pragma once
#include <cairo.h>

#include <string>
#include <vector>

namespace artgen {
void makeSounds();
void makePanels();      // title, help page, banners, data bars, markers, the Controls text
void makeVehicles();    // locomotives, tenders, cars (side and top), wheels, bells, coal, doors
void makeScenery();     // track bed, portals, fuel station, walls, roundhouse, turntable, lights, smoke
void makeLandscape();   // the plan of the whole line and the tunnel covers
void makeHelpText();    // the help text; it shows pictures written before it, so it runs after them
// Where the game puts a locomotive's wheels on its side picture (k = 1..4), for the contact sheet.
struct LocoLayout {
    const char *side, *tender, *wheel;
    double wheelScale, driverRow;
    std::vector<double> drivers, pilots;
    const char* arrangement;
};
LocoLayout locoLayout(int k);
// Locomotive k with its tender as play composes them from the written pictures: tender picture at
// the origin, rail at row 251, the tender's middle at column 256; coalPct < 0 leaves the coal out.
void drawLocoWithTender(cairo_t* cr, int k, int coalPct);
void makeContactSheet(const std::string& path);
void writeEmbedList(const std::string& path);  // the .incbin listing for the game's build
}  // namespace artgen
