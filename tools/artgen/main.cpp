// artgen <output dir> [--sheet <contact sheet png>] [--embed <listing.S>]
// Writes every embedded picture and sound of the game under <output dir>/Grafix/.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "tools/artgen/artgen.h"
#include "tools/artgen/canvas.h"

// Runs the picture and sound generators in a fixed order into the directory given as the first
// argument, then makes the optional contact sheet and embed list. makeHelpText loads pictures that
// makePanels saves, so it has to come later. An exception from a generator ends the run with
// status 1, missing arguments with 2.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: artgen <output dir> [--sheet <file.png>] [--embed <file.S>]\n");
        return 2;
    }
    std::string sheet, embed;
    // Stopping one short of argc keeps argv[i + 1] valid; an option given last, without a value,
    // is ignored.
    for (int i = 2; i + 1 < argc; i++) {
        if (std::strcmp(argv[i], "--sheet") == 0) sheet = argv[i + 1];
        if (std::strcmp(argv[i], "--embed") == 0) embed = argv[i + 1];
    }
    auto t0 = std::chrono::steady_clock::now();
    try {
        artgen::setOutputDir(argv[1]);
        artgen::makeSounds();
        artgen::makePanels();
        artgen::makeVehicles();
        artgen::makeScenery();
        artgen::makeHelpText();
        artgen::makeLandscape();
        if (!sheet.empty()) artgen::makeContactSheet(sheet);
        if (!embed.empty()) artgen::writeEmbedList(embed);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("artgen: wrote the game's files to %s in %.2f s\n", argv[1], s);
    return 0;
}
