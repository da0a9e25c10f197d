// The embedded files in the order the game registers them, with what each must decode to.
// Shared by the generator, the embedding step and the tests.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace artgen {

// Holds one constant table of expected file properties and two helpers that work on its rows. A
// caller finds a row with entryNamed, using the full registered name, and reads from it what the
// file should be; for a sound, soundFrames turns the row's duration and rate into a length. The
// format tells which fields count: picture rows leave channels, rate and seconds at zero, sound
// rows leave width and height at zero. The table is constant and nothing here changes it, so rows
// can be shared freely by reference.
enum Format { PNG, JPEG, OGG, WAV };

// A plain aggregate: the rows below fill it by position, so a field added, removed or moved here
// changes the meaning of the values in every row.
struct Entry {
    // Includes the Grafix/ folder and the extension, and entryNamed compares all of it, upper and
    // lower case included.
    const char* name;   // registered name; the file lies at <output dir>/<name>
    Format format;
    int width, height;  // pictures
    int channels, rate; // sounds
    // Multiplied by rate in soundFrames: 1.49 s at 44100 gives 65709 frames. Half a frame is added
    // before truncating, so a product that floating point leaves just under a whole number does
    // not lose a frame. A frame covers all channels, so stereo has two samples in each.
    double seconds;     // sounds
    bool loops;         // sounds cued with the loop flag: must wrap without a click
    bool masked;        // pictures loaded with the mask flag: opaque pixels are never pure black
};

// Being inline, the table is one object shared by all sources that include it, not a copy in each.
// Rows stand in registration order, so a new file goes where the game registers it, not just at
// the end. Sizes and durations describe the finished file: a picture maker that changes its canvas
// needs its row changed too, as with the 1920 by 68 data bars.
inline constexpr Entry kFiles[] = {
    {"Grafix/RV4Title.png", PNG, 700, 175, 0, 0, 0, false, false},
    {"Grafix/LOCO440H.png", PNG, 560, 311, 0, 0, 0, false, false},
    {"Grafix/RV4Help.jpg", JPEG, 1024, 640, 0, 0, 0, false, true},
    {"Grafix/DspComp.png", PNG, 664, 376, 0, 0, 0, false, true},
    {"Grafix/MailComp.png", PNG, 664, 376, 0, 0, 0, false, true},
    {"Grafix/HighScore.png", PNG, 207, 38, 0, 0, 0, false, true},
    {"Grafix/DataBarX.png", PNG, 1920, 68, 0, 0, 0, false, true},
    {"Grafix/DataBarY.png", PNG, 1920, 68, 0, 0, 0, false, true},
    {"Grafix/DataBarZ.png", PNG, 1920, 68, 0, 0, 0, false, true},
    {"Grafix/Backgrds/BkTk60.jpg", JPEG, 30720, 352, 0, 0, 0, false, false},
    {"Grafix/Backgrds/TUNN0.jpg", JPEG, 434, 352, 0, 0, 0, false, true},
    {"Grafix/Backgrds/TUNN1.jpg", JPEG, 435, 128, 0, 0, 0, false, true},
    {"Grafix/Backgrds/TUNN2.jpg", JPEG, 277, 352, 0, 0, 0, false, true},
    {"Grafix/Backgrds/TUNN3.jpg", JPEG, 502, 134, 0, 0, 0, false, true},
    {"Grafix/Backgrds/TUNN4.jpg", JPEG, 365, 385, 0, 0, 0, false, true},
    {"Grafix/Backgrds/TUNN5.jpg", JPEG, 368, 352, 0, 0, 0, false, true},
    {"Grafix/Backgrds/TUNN6.jpg", JPEG, 317, 352, 0, 0, 0, false, true},
    {"Grafix/Backgrds/TUNN7.jpg", JPEG, 459, 270, 0, 0, 0, false, true},
    {"Grafix/LocoReds.png", PNG, 128, 128, 0, 0, 0, false, true},
    {"Grafix/LocoGren.png", PNG, 128, 128, 0, 0, 0, false, true},
    {"Grafix/LocoBlue.png", PNG, 128, 128, 0, 0, 0, false, true},
    {"Grafix/TendReds.png", PNG, 128, 128, 0, 0, 0, false, true},
    {"Grafix/TendGren.png", PNG, 128, 128, 0, 0, 0, false, true},
    {"Grafix/TendBlue.png", PNG, 128, 128, 0, 0, 0, false, true},
    {"Grafix/MailCarTop.png", PNG, 128, 128, 0, 0, 0, false, true},
    {"Grafix/PasExpTop.png", PNG, 128, 128, 0, 0, 0, false, true},
    {"Grafix/PasRedTop.png", PNG, 128, 128, 0, 0, 0, false, true},
    {"Grafix/PasGrnTop.png", PNG, 128, 128, 0, 0, 0, false, true},
    {"Grafix/PasYelTop.png", PNG, 128, 128, 0, 0, 0, false, true},
    {"Grafix/FrBoxTop.png", PNG, 128, 128, 0, 0, 0, false, true},
    {"Grafix/GondTop.png", PNG, 128, 128, 0, 0, 0, false, true},
    {"Grafix/TankTop.png", PNG, 128, 128, 0, 0, 0, false, true},
    {"Grafix/LocoAmer.png", PNG, 512, 256, 0, 0, 0, false, true},
    {"Grafix/TendAmr2.png", PNG, 513, 128, 0, 0, 0, false, true},
    {"Grafix/LocoMogul.png", PNG, 512, 256, 0, 0, 0, false, true},
    {"Grafix/TendMog2.png", PNG, 513, 128, 0, 0, 0, false, true},
    {"Grafix/LocoCons.png", PNG, 512, 256, 0, 0, 0, false, true},
    {"Grafix/TendCon2.png", PNG, 513, 128, 0, 0, 0, false, true},
    {"Grafix/LocoExp.png", PNG, 512, 256, 0, 0, 0, false, true},
    {"Grafix/TendExp2.png", PNG, 513, 128, 0, 0, 0, false, true},
    {"Grafix/LocoExpr.png", PNG, 128, 128, 0, 0, 0, false, true},
    {"Grafix/TendExpr.png", PNG, 128, 128, 0, 0, 0, false, true},
    {"Grafix/MailCarSide.png", PNG, 512, 256, 0, 0, 0, false, true},
    {"Grafix/MailDoor.png", PNG, 64, 128, 0, 0, 0, false, true},
    {"Grafix/BagRedSide.png", PNG, 512, 256, 0, 0, 0, false, true},
    {"Grafix/PasExpSide.png", PNG, 512, 256, 0, 0, 0, false, true},
    {"Grafix/PasRedSide.png", PNG, 512, 256, 0, 0, 0, false, true},
    {"Grafix/BagGrnSide.png", PNG, 512, 256, 0, 0, 0, false, true},
    {"Grafix/PasGrnSide.png", PNG, 512, 256, 0, 0, 0, false, true},
    {"Grafix/BagYelSide.png", PNG, 512, 256, 0, 0, 0, false, true},
    {"Grafix/PasYelSide.png", PNG, 512, 256, 0, 0, 0, false, true},
    {"Grafix/FreightBox.png", PNG, 512, 256, 0, 0, 0, false, true},
    {"Grafix/GondSide.png", PNG, 512, 256, 0, 0, 0, false, true},
    {"Grafix/TankSide.png", PNG, 512, 256, 0, 0, 0, false, true},
    {"Grafix/Fueling.png", PNG, 512, 512, 0, 0, 0, false, true},
    {"Grafix/FuelDoor.png", PNG, 32, 128, 0, 0, 0, false, true},
    {"Grafix/BrickWall.png", PNG, 1024, 192, 0, 0, 0, false, true},
    {"Grafix/WheelAmer.png", PNG, 128, 128, 0, 0, 0, false, true},
    {"Grafix/WheelCons.png", PNG, 128, 128, 0, 0, 0, false, true},
    {"Grafix/WheelExp2.png", PNG, 128, 128, 0, 0, 0, false, true},
    {"Grafix/WheelPilot.png", PNG, 32, 32, 0, 0, 0, false, true},
    {"Grafix/HeadLight.png", PNG, 512, 512, 0, 0, 0, false, false},
    {"Grafix/LampPost.png", PNG, 128, 128, 0, 0, 0, false, false},
    {"Grafix/LocoBells.png", PNG, 160, 32, 0, 0, 0, false, true},
    {"Grafix/CoalTend.png", PNG, 192, 48, 0, 0, 0, false, true},
    {"Grafix/TrkBed.png", PNG, 512, 256, 0, 0, 0, false, true},
    {"Grafix/Portals.png", PNG, 64, 32, 0, 0, 0, false, true},
    {"Grafix/Portal8.png", PNG, 411, 384, 0, 0, 0, false, true},
    {"Grafix/TurnTable.png", PNG, 256, 256, 0, 0, 0, false, true},
    {"Grafix/RHroofH.png", PNG, 128, 256, 0, 0, 0, false, true},
    {"Grafix/RHside.png", PNG, 1490, 349, 0, 0, 0, false, true},
    {"Grafix/Triangle.png", PNG, 256, 64, 0, 0, 0, false, true},
    {"Grafix/Stop.png", PNG, 64, 64, 0, 0, 0, false, true},
    {"Grafix/Smoke2aa.png", PNG, 32, 32, 0, 0, 0, false, false},
    {"Grafix/ControlsText.png", PNG, 816, 1056, 0, 0, 0, false, false},
    {"Grafix/HelpText5.png", PNG, 850, 5600, 0, 0, 0, false, false},
    {"Grafix/Steam200.ogg", OGG, 0, 0, 2, 22050, 2.01, true, false},
    {"Grafix/Crash.ogg", OGG, 0, 0, 2, 44100, 2.74, false, false},
    {"Grafix/BellDingDong.wav", WAV, 0, 0, 1, 44100, 1.49, false, false},
    {"Grafix/WhsOgg.ogg", OGG, 0, 0, 1, 11025, 2.00, true, false},
    {"Grafix/Rain.wav", WAV, 0, 0, 2, 48000, 10.0, true, false},
    {"Grafix/Metal.ogg", OGG, 0, 0, 2, 44100, 7.80, true, false},
    {"Grafix/Coupling.ogg", OGG, 0, 0, 2, 44100, 0.50, false, false},
    {"Grafix/RockSlide.ogg", OGG, 0, 0, 1, 44100, 0.95, true, false},
};
// Taken from the table itself, so it follows when rows are added or removed.
inline constexpr int kFileCount = int(sizeof(kFiles) / sizeof(kFiles[0]));

// The entry registered under `name`; any other name is a mistake in the caller.
inline const Entry& entryNamed(std::string_view name) {
    // A linear search by content, where the first match wins, so names must be unique. The
    // reference returned points into the constant table and stays valid for the whole run.
    for (const Entry& e : kFiles)
        if (name == e.name) return e;
    // Throwing stops a misspelt name at the lookup, before made-up sizes can be used. The
    // exception derives from std::exception, the type the generator's main catches, and its text
    // carries the name that failed.
    throw std::runtime_error("not in the registry: " + std::string(name));
}

// Sample frames of a sound: its duration at its rate, rounded.
inline long soundFrames(const Entry& e) { return long(e.seconds * e.rate + 0.5); }

}  // namespace artgen
