/*
 * Fills the global asset handles at start-up and gives the pictures and sprites the point they are
 * placed by. decodeAssetsAhead queues the picture and sound files for the worker threads, the
 * three load functions then ask for the same files one by one, and finishDecodingAhead ends that
 * phase. kCarTop and kCarSide drive both passes, so a vehicle picture is named in one place. Where
 * a load or CreateImage yields null, the global stays null and no handle is set, while start-up
 * carries on.
 */
#include "core/assets.h"

#include "platform/audio.h"
#include "platform/decode_ahead.h"
#include "platform/draw.h"
#include "platform/font.h"

#include <cstdio>
#include <string>
#include <vector>

Image* imgRV4Help = nullptr;
Image* imgDspComp = nullptr;
Image* imgMailComp = nullptr;
Image* imgHighScore = nullptr;
Image* imgDataBarX = nullptr;
Image* imgDataBarY = nullptr;
Image* imgDataBarZ = nullptr;
Image* imgBkTk60 = nullptr;
Image* imgTunnel[10] = {};
// Filled only at the 16 slots kCarTop names. imgCarSide has 19, with 12, 22 and 32 on top of
// those, so a slot with a close-up may have no world view.
Image* imgCarTop[74] = {};
Image* imgCarSide[74] = {};
Image* imgMailDoor = nullptr;
Image* imgFueling = nullptr;
Image* imgFuelDoor = nullptr;
Image* imgBrickWall = nullptr;
Image* imgWheel[5] = {};
Image* imgWheelPilot = nullptr;
Image* imgHeadLight = nullptr;
Image* imgLampPost = nullptr;
Image* imgLocoBells = nullptr;
Image* imgCoalTend = nullptr;
Image* imgTrkBed = nullptr;
Image* imgPortals = nullptr;
Image* imgPortal8 = nullptr;
Image* imgTurnTable = nullptr;
Image* imgRHroofH = nullptr;
Image* imgRHside = nullptr;
Image* imgTriangle = nullptr;
Image* imgStop = nullptr;
Image* imgSmoke2aa = nullptr;

Sound* sndSteam200 = nullptr;
Sound* sndCrash = nullptr;
Sound* sndBellDingDong = nullptr;
Sound* sndWhsOgg = nullptr;
Sound* sndRain = nullptr;
Sound* sndMetal = nullptr;
Sound* sndCoupling = nullptr;
Sound* sndRockSlide = nullptr;
Channel* chan[16] = {};

ImageFont* font14 = nullptr;
ImageFont* font20 = nullptr;
ImageFont* font32 = nullptr;

Image* sprYellowLamp = nullptr;
Image* sprDot = nullptr;
Image* sprTwinRect = nullptr;
Image* sprGreyDisc = nullptr;
Image* sprRedCross = nullptr;
Image* sprWhiteBar = nullptr;
Image* sprRedLamp = nullptr;
Image* sprFrame64 = nullptr;
Image* sprFrame720 = nullptr;

namespace {

// Sets the handle after loading, so the given point holds whether the automatic mid handle is on
// or off at the time.
Image* load(const char* url, double hx, double hy) {
    Image* img = LoadImage(url, -1);
    if (img) SetImageHandle(img, hx, hy);
    return img;
}
// Handle at the top centre or the centre, from the picture's own size.
Image* loadTopCentre(const char* url) {
    Image* img = LoadImage(url, -1);
    // Dividing by 2.0 keeps the half pixel: a picture 75 wide gets its handle at 37.5, not 37.
    if (img) SetImageHandle(img, ImageWidth(img) / 2.0, 0);
    return img;
}
// Unlike load, takes no numbers, so a redrawn file of another size stays centred without a change
// here.
Image* loadCentred(const char* url) {
    Image* img = LoadImage(url, -1);
    if (img) SetImageHandle(img, ImageWidth(img) / 2.0, ImageHeight(img) / 2.0);
    return img;
}

// One picture file and the element of imgCarTop or imgCarSide it goes into. Slots must stay below
// 74, the length of both arrays.
struct SlotFile { int slot; const char* url; };

// World-view pictures, in registry order.
const SlotFile kCarTop[] = {
    {1, "Incbin::Grafix/LocoReds.png"},    {2, "Incbin::Grafix/LocoGren.png"},   {3, "Incbin::Grafix/LocoBlue.png"},
    {5, "Incbin::Grafix/TendReds.png"},    {6, "Incbin::Grafix/TendGren.png"},   {7, "Incbin::Grafix/TendBlue.png"},
    {70, "Incbin::Grafix/MailCarTop.png"}, {71, "Incbin::Grafix/PasExpTop.png"}, {10, "Incbin::Grafix/PasRedTop.png"},
    {30, "Incbin::Grafix/PasGrnTop.png"},  {20, "Incbin::Grafix/PasYelTop.png"}, {40, "Incbin::Grafix/FrBoxTop.png"},
    {42, "Incbin::Grafix/GondTop.png"},    {41, "Incbin::Grafix/TankTop.png"},   {4, "Incbin::Grafix/LocoExpr.png"},
    {8, "Incbin::Grafix/TendExpr.png"},
};
// Close-up pictures, in registry order.
const SlotFile kCarSide[] = {
    {1, "Incbin::Grafix/LocoAmer.png"},     {5, "Incbin::Grafix/TendAmr2.png"},    {2, "Incbin::Grafix/LocoMogul.png"},
    {6, "Incbin::Grafix/TendMog2.png"},     {3, "Incbin::Grafix/LocoCons.png"},    {7, "Incbin::Grafix/TendCon2.png"},
    {4, "Incbin::Grafix/LocoExp.png"},      {8, "Incbin::Grafix/TendExp2.png"},    {70, "Incbin::Grafix/MailCarSide.png"},
    {10, "Incbin::Grafix/BagRedSide.png"},  {71, "Incbin::Grafix/PasExpSide.png"}, {12, "Incbin::Grafix/PasRedSide.png"},
    {30, "Incbin::Grafix/BagGrnSide.png"},  {32, "Incbin::Grafix/PasGrnSide.png"}, {20, "Incbin::Grafix/BagYelSide.png"},
    {22, "Incbin::Grafix/PasYelSide.png"},  {40, "Incbin::Grafix/FreightBox.png"}, {42, "Incbin::Grafix/GondSide.png"},
    {41, "Incbin::Grafix/TankSide.png"},
};

// Load flags 3 (loop + hardware buffer) and 2 (hardware buffer only).
constexpr int kLoop = SOUND_LOOP | SOUND_HARDWARE;
constexpr int kOnce = SOUND_HARDWARE;

// Allocates the channel, cues the sound on it (paused) and sets its volume when one is given.
void cue(int ch, Sound* s, double volume = -1) {
    // The channel is allocated even when s is null, so a sound that failed to load still leaves a
    // channel to set a volume on. CueSound's result replaces the stored channel, which is why the
    // volume comes last. A negative volume means leave it alone; 0 would really be set.
    chan[ch] = AllocChannel();
    if (s) chan[ch] = CueSound(s, chan[ch]);
    if (volume >= 0) SetChannelVolume(chan[ch], volume);
}

}  // namespace

// The list repeats the URLs of loadPictures, loadSounds and loadBackgrounds. A picture or sound
// added to one of them belongs here too, or it is not decoded ahead; vehicle pictures need only
// their table entry.
void decodeAssetsAhead() {
    // The landscape alone takes longer than all the rest: it goes first.
    std::vector<AheadPicture> pictures = {{"Incbin::Grafix/Backgrds/BkTk60.jpg", 512, 352, 0, 60}};
    char url[64];
    for (int i = 0; i < 8; i++) {
        // The finished name is 33 characters long plus the terminator, well within the 64 of the
        // buffer. The same pattern and range of i appear in loadBackgrounds and must change
        // together.
        std::snprintf(url, sizeof url, "Incbin::Grafix/Backgrds/TUNN%d.jpg", i);
        pictures.push_back(url);
    }
    for (const char* u : {"Incbin::Grafix/DataBarX.png", "Incbin::Grafix/DataBarY.png", "Incbin::Grafix/DataBarZ.png",
                          "Incbin::Grafix/RV4Help.jpg", "Incbin::Grafix/DspComp.png", "Incbin::Grafix/MailComp.png",
                          "Incbin::Grafix/HighScore.png", "Incbin::Grafix/Stop.png",
                          "Incbin::Grafix/TurnTable.png", "Incbin::Grafix/RHroofH.png", "Incbin::Grafix/RHside.png"})
        pictures.push_back(u);
    for (const SlotFile& f : kCarTop) pictures.push_back(f.url);
    for (const char* u : {"Incbin::Grafix/WheelAmer.png", "Incbin::Grafix/WheelCons.png", "Incbin::Grafix/WheelExp2.png",
                          "Incbin::Grafix/WheelPilot.png", "Incbin::Grafix/Portal8.png"})
        pictures.push_back(u);
    // Pictures cut into cells carry the cell width, cell height, first cell and number of cells,
    // here four cells of 64 x 64. These are the numbers LoadAnimImage gets in loadPictures, so
    // keep the two in step.
    pictures.push_back({"Incbin::Grafix/Triangle.png", 64, 64, 0, 4});
    pictures.push_back({"Incbin::Grafix/LocoBells.png", 32, 32, 0, 5});
    pictures.push_back({"Incbin::Grafix/Portals.png", 32, 32, 0, 2});
    for (const SlotFile& f : kCarSide) pictures.push_back(f.url);
    for (const char* u : {"Incbin::Grafix/TrkBed.png", "Incbin::Grafix/HeadLight.png", "Incbin::Grafix/LampPost.png",
                          "Incbin::Grafix/Fueling.png", "Incbin::Grafix/FuelDoor.png", "Incbin::Grafix/CoalTend.png",
                          "Incbin::Grafix/BrickWall.png", "Incbin::Grafix/MailDoor.png", "Incbin::Grafix/Smoke2aa.png"})
        pictures.push_back(u);
    // Each sound is listed once, though loadSounds cues the steam on four channels.
    const std::vector<std::string> sounds = {
        "Incbin::Grafix/Steam200.ogg", "Incbin::Grafix/Crash.ogg", "Incbin::Grafix/BellDingDong.wav",
        "Incbin::Grafix/WhsOgg.ogg",   "Incbin::Grafix/Rain.wav",  "Incbin::Grafix/Metal.ogg",
        "Incbin::Grafix/RockSlide.ogg", "Incbin::Grafix/Coupling.ogg",
    };
    DecodeAhead(pictures, sounds);
}

void finishDecodingAhead() { FinishDecodingAhead(); }

void loadPictures() {
    // Comes before the first load: the loads in this function pass -1 in place of flags of their
    // own, whereas loadBackgrounds gives 0, 2 or 3.
    SetAutoImageFlags(15);
    imgDataBarX = loadTopCentre("Incbin::Grafix/DataBarX.png");
    imgDataBarY = loadTopCentre("Incbin::Grafix/DataBarY.png");
    imgDataBarZ = loadTopCentre("Incbin::Grafix/DataBarZ.png");
    imgRV4Help = loadCentred("Incbin::Grafix/RV4Help.jpg");
    imgDspComp = loadCentred("Incbin::Grafix/DspComp.png");
    imgMailComp = loadCentred("Incbin::Grafix/MailComp.png");
    imgHighScore = loadCentred("Incbin::Grafix/HighScore.png");

    // From here until it is switched off, a loaded picture gets its handle at its centre without a
    // call of its own. The roof and Portal8 go through load instead, which puts their handles at
    // (212, 128) and (0, 320).
    SetAutoMidHandle(true);
    imgTriangle = LoadAnimImage("Incbin::Grafix/Triangle.png", 64, 64, 0, 4, -1);
    imgStop = LoadImage("Incbin::Grafix/Stop.png", -1);
    imgTurnTable = LoadImage("Incbin::Grafix/TurnTable.png", -1);
    imgRHroofH = load("Incbin::Grafix/RHroofH.png", 212, 128);
    imgRHside = LoadImage("Incbin::Grafix/RHside.png", -1);
    for (const SlotFile& f : kCarTop) imgCarTop[f.slot] = LoadImage(f.url, -1);
    imgWheel[1] = LoadImage("Incbin::Grafix/WheelAmer.png", -1);
    imgWheel[3] = LoadImage("Incbin::Grafix/WheelCons.png", -1);
    imgWheel[4] = LoadImage("Incbin::Grafix/WheelExp2.png", -1);
    imgWheelPilot = LoadImage("Incbin::Grafix/WheelPilot.png", -1);
    imgLocoBells = LoadAnimImage("Incbin::Grafix/LocoBells.png", 32, 32, 0, 5, -1);
    imgPortals = LoadAnimImage("Incbin::Grafix/Portals.png", 32, 32, 0, 2, -1);
    imgPortal8 = load("Incbin::Grafix/Portal8.png", 0, 320);
    // Switched off so that the mode does not leak into loads made elsewhere. The pictures loaded
    // after this point in the file all set their handle explicitly.
    SetAutoMidHandle(false);

    for (const SlotFile& f : kCarSide) {
        // Locomotives and tenders stand on their own rail rows; cars on row 250.
        double hy = f.slot <= 4 ? 251 : f.slot <= 8 ? 122 : 250;
        // Slot 3 gets row 251, slot 6 row 122 and slot 41 row 250; the column is 256 for each of
        // them.
        imgCarSide[f.slot] = load(f.url, 256, hy);
    }
    // The handles below are pixel positions inside each picture, so a file redrawn at another size
    // needs new numbers. Halves are allowed, as in the 371.5 of the fuel door.
    imgTrkBed = load("Incbin::Grafix/TrkBed.png", 0, 0);
    imgHeadLight = load("Incbin::Grafix/HeadLight.png", 256, 0);
    imgLampPost = load("Incbin::Grafix/LampPost.png", 64, 64);
    imgFueling = load("Incbin::Grafix/Fueling.png", 636, 400);
    imgFuelDoor = load("Incbin::Grafix/FuelDoor.png", 371.5, 238);
    imgCoalTend = load("Incbin::Grafix/CoalTend.png", 72, 48);
    imgBrickWall = load("Incbin::Grafix/BrickWall.png", 512, 192);
    imgMailDoor = load("Incbin::Grafix/MailDoor.png", 32, 64);
}

// Each sound is loaded before it is cued, because cue skips CueSound when the handle is still
// null. The literal channel numbers are the indices into chan that the rest of the game uses, so
// moving a sound means changing its players too.
void loadSounds() {
    sndSteam200 = LoadSound("Incbin::Grafix/Steam200.ogg", kLoop);
    // One loaded sound serves channels 1 to 4, so each can be controlled apart from the others.
    for (int ch = 1; ch <= 4; ch++) cue(ch, sndSteam200);
    sndCrash = LoadSound("Incbin::Grafix/Crash.ogg", kOnce);
    cue(5, sndCrash);
    sndBellDingDong = LoadSound("Incbin::Grafix/BellDingDong.wav", kOnce);
    cue(6, sndBellDingDong);
    sndWhsOgg = LoadSound("Incbin::Grafix/WhsOgg.ogg", kLoop);
    cue(7, sndWhsOgg, 0.975);
    sndRain = LoadSound("Incbin::Grafix/Rain.wav", kLoop);
    cue(9, sndRain);
    sndMetal = LoadSound("Incbin::Grafix/Metal.ogg", kLoop);
    cue(10, sndMetal);
    sndRockSlide = LoadSound("Incbin::Grafix/RockSlide.ogg", kLoop);
    cue(11, sndRockSlide, 2.0);
    // The coupling bump is played as a one-shot on its own channel: nothing is cued there.
    sndCoupling = LoadSound("Incbin::Grafix/Coupling.ogg", kOnce);
    // The volume is set now, so the channel is ready before the first bump is played on it.
    cue(12, nullptr, 2.8);
}

void loadBackgrounds() {
    // Flags 0: the puff blends by its own alpha, unmasked and unfiltered.
    imgSmoke2aa = LoadImage("Incbin::Grafix/Smoke2aa.png", 0);
    if (imgSmoke2aa) SetImageHandle(imgSmoke2aa, 16, 16);
    // 60 cells of 512 make a landscape 30720 pixels long. The handle goes to the top left corner,
    // so a cell is placed by its left edge.
    imgBkTk60 = LoadAnimImage("Incbin::Grafix/Backgrds/BkTk60.jpg", 512, 352, 0, 60, 2);
    if (imgBkTk60) SetImageHandle(imgBkTk60, 0, 0);
    char url[64];
    for (int i = 0; i < 8; i++) {
        std::snprintf(url, sizeof url, "Incbin::Grafix/Backgrds/TUNN%d.jpg", i);
        imgTunnel[i] = LoadImage(url, 3);
        // A tunnel picture that fails leaves just its own element null; the loop goes on with the
        // next.
        if (imgTunnel[i]) SetImageHandle(imgTunnel[i], 0, 0);
    }
}

void loadFonts() {
    // One search for the font file serves all three sizes. With an empty path LoadImageFont is not
    // called at all.
    const std::string path = FindBoldSansFontPath();
    font14 = path.empty() ? nullptr : LoadImageFont(path, 14, FONT_SMOOTH);
    font20 = path.empty() ? nullptr : LoadImageFont(path, 20, FONT_SMOOTH);
    font32 = path.empty() ? nullptr : LoadImageFont(path, 32, FONT_SMOOTH);
}

void createSprites() {
    // Holds the address of the global pointer, not its value, so that the loop below can store the
    // new image into the global itself.
    struct Sprite { Image** img; int w, h; };
    const Sprite sprites[] = {
        {&sprYellowLamp, 32, 32}, {&sprDot, 8, 8},        {&sprTwinRect, 64, 16},
        {&sprGreyDisc, 64, 64},   {&sprRedCross, 16, 16}, {&sprWhiteBar, 380, 32},
        {&sprRedLamp, 32, 32},    {&sprFrame64, 64, 32},  {&sprFrame720, 720, 32},
    };
    // Each sprite is a single cell with its handle at the top left corner, so whoever draws the
    // pixels and whoever places the sprite count from the same point.
    for (const Sprite& s : sprites) {
        *s.img = CreateImage(s.w, s.h, 1, -1);
        if (*s.img) SetImageHandle(*s.img, 0, 0);
    }
}
void loadAssets() {
    decodeAssetsAhead();
    loadPictures();
    loadSounds();
    loadBackgrounds();
    // Joined only after loadBackgrounds, the last step that asks for files on the list. Fonts and
    // sprites are not on it, so they can follow.
    finishDecodingAhead();
    loadFonts();
    createSprites();
}
