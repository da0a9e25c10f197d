#include "core/assets.h"

#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/font.h"

Image* imgRV4Help = nullptr;
Image* imgDspComp = nullptr;
Image* imgMailComp = nullptr;
Image* imgHighScore = nullptr;
Image* imgDataBarX = nullptr;
Image* imgDataBarY = nullptr;
Image* imgDataBarZ = nullptr;
Image* imgBkTk60 = nullptr;
Image* imgTunnel[10] = {};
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

void loadPictures() {}
void loadSounds() {}
void loadBackgrounds() {}
void loadFonts() {}
void createSprites() {}

void loadAssets() {
    loadPictures();
    loadSounds();
    loadBackgrounds();
    loadFonts();
    createSprites();
}
