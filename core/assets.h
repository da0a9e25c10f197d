// Asset handles: every picture, sound, channel, image font and sprite image the game draws or plays.
//
// All are plain globals, filled once at start-up and never freed. Elements the loads do not fill
// stay nullptr.
#pragma once

struct Image;
struct Sound;
struct Channel;
struct ImageFont;

// Pictures of the play screen.
extern Image* imgRV4Help;
extern Image* imgDspComp;
extern Image* imgMailComp;
extern Image* imgHighScore;
extern Image* imgDataBarX;
extern Image* imgDataBarY;
extern Image* imgDataBarZ;
extern Image* imgBkTk60;          // 60 cells of 512 x 352: the landscape along the whole line
extern Image* imgTunnel[10];      // by tunnel: 0-7 loaded
extern Image* imgCarTop[74];      // by VehicleSlot: world-view pictures of each kind
extern Image* imgCarSide[74];     // by VehicleSlot: close-up pictures of each kind
extern Image* imgMailDoor;
extern Image* imgFueling;
extern Image* imgFuelDoor;
extern Image* imgBrickWall;
extern Image* imgWheel[5];        // by locomotive: 1, 3, 4 loaded
extern Image* imgWheelPilot;
extern Image* imgHeadLight;
extern Image* imgLampPost;
extern Image* imgLocoBells;       // 5 cells of 32 x 32
extern Image* imgCoalTend;
extern Image* imgTrkBed;
extern Image* imgPortals;         // 2 cells of 32 x 32
extern Image* imgPortal8;
extern Image* imgTurnTable;
extern Image* imgRHroofH;
extern Image* imgRHside;
extern Image* imgTriangle;        // 4 cells of 64 x 64
extern Image* imgStop;
extern Image* imgSmoke2aa;

// Sounds, and the channels by SoundChannel (element 8 and 13-15 stay empty; 12 holds no sound).
extern Sound* sndSteam200;
extern Sound* sndCrash;
extern Sound* sndBellDingDong;
extern Sound* sndWhsOgg;
extern Sound* sndRain;
extern Sound* sndMetal;
extern Sound* sndCoupling;
extern Sound* sndRockSlide;
extern Channel* chan[16];

// Image fonts (nullptr when the font file is missing: the built-in font draws instead).
extern ImageFont* font14;
extern ImageFont* font20;
extern ImageFont* font32;

// Empty sprite images; the first start of a run draws their pixels.
extern Image* sprYellowLamp;
extern Image* sprDot;
extern Image* sprTwinRect;
extern Image* sprGreyDisc;
extern Image* sprRedCross;
extern Image* sprWhiteBar;
extern Image* sprRedLamp;
extern Image* sprFrame64;
extern Image* sprFrame720;

// Decodes every picture and sound of the three loads below on worker threads, so that they find
// them decoded; the loads themselves still make every handle. finishDecodingAhead joins the workers
// once the loads are done.
void decodeAssetsAhead();
void finishDecodingAhead();
// The start-up's steps: pictures up to the mail door, the sounds and channels, then (after the
// run-state arrays) fonts and sprites; the smoke puff with landscape and tunnels, the slowest to
// decode, are collected last, once the GUI has started. Nothing before reads them.
void loadPictures();
void loadSounds();
void loadBackgrounds();
void loadFonts();
void createSprites();
// All five in order, decoded ahead, for callers that need no run-state step between them (tools, tests).
void loadAssets();
