/*
 * Takes the program from the title screen into play and runs the frame loop until play ends. The
 * screen opens first, because its real size sets the layout that the sprites and later drawing
 * use. The line, switch markers, sprites and panorama are prepared once, while firstSession is
 * set; the weather maps are rebuilt at each start. The small sprites are drawn on the back buffer
 * and grabbed from there, so they need open graphics.
 */
#include "screen/play_session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/assets.h"
#include "core/screens.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/systime.h"
#include "screen/frame_loop.h"
#include "screen/play_state.h"
#include "sim/line_builder.h"
#include "sim/placement.h"
#include "sim/robots.h"
#include "sim/track_lookup.h"
#include "sim/weather_zoom.h"

namespace {
constexpr int kBackBufferFlag = 2;
constexpr float kStartAlpha = 0.925f;
constexpr int kMaxSwitchMarkers = 32;  // marker 0 is the sentinel
constexpr int kMarkerSpacing = 320;
constexpr int kWeatherCells = 120, kMapCells = 3840, kMapCellsPerWeatherCell = 32;

// 0 leaves the choice to useDirect3D; another value holds for each opening until it is changed.
int driverOverride = 0;

void selectDriver(bool sdlRenderer) {
    if (sdlRenderer) {
        SetGraphicsDriver(SDLRendererOdd2DDriver(), kBackBufferFlag);
    } else {
        SetGraphicsDriver(GLOdd2DDriver(), kBackBufferFlag);
        ShareGLContexts();
    }
}

// OpenGraphics itself falls back to the desktop mode and then to the other driver.
bool openPlayGraphics() {
    if (driverOverride != 0) SetGraphicsDriver(driverOverride, kBackBufferFlag);
    else selectDriver(useDirect3D == 1);
    return OpenGraphics(screenWidth, screenHeight, colourDepth, DesktopHertz(), kBackBufferFlag);
}

// For Rect and Oval, a to d are x, y, width and height; for Line they are the two end points.
struct SpriteShape { enum Kind { Rect, Oval, Line } kind; double a, b, c, d; };
struct SpriteRow {
    Image** sprite;
    double originX, originY;
    int r, g, b;
    double lineWidth;  // 0: not set by this row
    SpriteShape shapes[4];
    int shapeCount;
    // Equal to the origin in every row, so the shapes count from the picture's top-left corner.
    int grabX, grabY;
    // The point of the picture that lands on the drawing position: at scale 1, (190, 122) puts the
    // 32-high white bar wholly above it, from 122 to 90 units up.
    double handleX, handleY;
};

void drawSpriteRow(const SpriteRow& row) {
    SetOrigin(row.originX, row.originY);
    SetColor(row.r, row.g, row.b);
    if (row.lineWidth > 0) SetLineWidth(row.lineWidth);
    for (int s = 0; s < row.shapeCount; ++s) {
        const SpriteShape& sh = row.shapes[s];
        if (sh.kind == SpriteShape::Rect) DrawRect(sh.a, sh.b, sh.c, sh.d);
        else if (sh.kind == SpriteShape::Oval) DrawOval(sh.a, sh.b, sh.c, sh.d);
        else DrawLine(sh.a, sh.b, sh.c, sh.d, true);
    }
}

void grabSprite(const SpriteRow& row) {
    if (!*row.sprite) return;
    GrabImage(*row.sprite, row.grabX, row.grabY, 0);
    SetImageHandle(*row.sprite, row.handleX, row.handleY);
}

// Each lamp is a dark surround with its coloured glass; the red lamp's surround is drawn in a
// separate colour, so it is one row per colour.
void drawAndGrabSprites() {
    using S = SpriteShape;
    // Nothing is cleared between rows, so their order matters: the white bar spans x 100 to 480,
    // over the places of the disc, the dot and the red lamp, which have to be grabbed before it.
    // Rows of one sprite must be adjacent, since a change of sprite triggers the grab.
    const SpriteRow rows[] = {
        {&sprRedLamp, 240, 0, 32, 32, 32, 0, {{S::Rect, 9, 9, 14, 14}}, 1, 240, 0, 16, 16},
        {&sprRedLamp, 240, 0, 255, 0, 0, 0, {{S::Oval, 11, 11, 10, 10}}, 1, 240, 0, 16, 16},
        {&sprYellowLamp, 16, 0, 32, 32, 32, 0, {{S::Oval, 4, 4, 24, 24}}, 1, 16, 0, 16, 16},
        {&sprYellowLamp, 16, 0, 255, 255, 0, 0, {{S::Oval, 11, 11, 10, 10}}, 1, 16, 0, 16, 16},
        {&sprDot, 220, 0, 255, 255, 255, 0, {{S::Oval, 0.5, 0.5, 7, 7}}, 1, 220, 0, 4, 4},
        {&sprTwinRect, 264, 0, 64, 64, 64, 0, {{S::Rect, 0, 3, 20, 10}, {S::Rect, 44, 3, 20, 10}}, 2, 264, 0, 32, 8},
        {&sprGreyDisc, 120, 0, 80, 80, 80, 0, {{S::Oval, 1, 1, 62, 62}}, 1, 120, 0, 32, 32},
        {&sprRedCross, 80, 0, 255, 0, 0, 4, {{S::Line, 0, 0, 16, 16}, {S::Line, 16, 0, 0, 16}}, 2, 80, 0, 8, 8},
        {&sprWhiteBar, 100, 0, 255, 255, 255, 0, {{S::Rect, 0, 0, 380, 32}}, 1, 100, 0, 190, 122},
        {&sprFrame64, 700, 8, 255, 255, 255, 6,
         {{S::Line, 0, 0, 64, 0}, {S::Line, 0, 32, 64, 32}, {S::Line, 0, 0, 0, 32}, {S::Line, 64, 0, 64, 32}}, 4, 700, 8, 32, 15},
        {&sprFrame720, 300, 40, 255, 255, 255, 6,
         {{S::Line, 0, 0, 720, 0}, {S::Line, 0, 32, 720, 32}, {S::Line, 0, 0, 0, 32}, {S::Line, 720, 0, 720, 32}}, 4, 300, 40, 360, 16},
    };
    const int viewH = toInt(0.875 * screenHeight);
    SetScale(1, 1);
    SetBlend(ALPHABLEND);
    SetAlpha(kStartAlpha);
    for (size_t i = 0; i < std::size(rows); ++i) {
        if (i <= 2) SetViewport(0, 0, screenWidth, viewH);  // set before the first sprite and the second
        drawSpriteRow(rows[i]);
        // A sprite is grabbed once all its colours are drawn.
        if (i + 1 == std::size(rows) || rows[i + 1].sprite != rows[i].sprite) grabSprite(rows[i]);
    }
}

// Every frame of the landscape is drawn once in black so that it is ready before play begins.
void warmPanorama() {
    SetOrigin(0, 0);
    Cls();
    SetScale(1, 1);
    SetColor(0, 0, 0);
    for (int frame = 0; frame < 60; ++frame) {
        if (imgBkTk60) DrawImage(imgBkTk60, 0, 0, frame);
        Flip(-1);
    }
    Cls();
}

// Spreads each zone cell over 32 map cells and softens both ends. The map needs room for 4096
// entries; those from 3840 on stay 0. The first and last filled cells only mark the limits and
// come out clear themselves, so a zone with a single filled cell gives an empty map.
void buildWeatherMap(const Byte* zone, Byte* map, Byte& firstOut, Byte& lastOut) {
    int first = -1, last = -1;
    for (int c = 0; c < kWeatherCells; ++c) {
        if (zone[c] == 0) continue;
        if (first < 0) first = c;
        last = c;
    }
    std::fill(map, map + 4096, Byte(0));
    if (first < 0) {
        // No filled cell: the map stays clear.
        firstOut = lastOut = 0;
        return;
    }
    firstOut = Byte(first);
    lastOut = Byte(last);
    const int lo = first * kMapCellsPerWeatherCell, hi = last * kMapCellsPerWeatherCell;
    for (int m = 0; m < kMapCells; ++m) {
        if (!(lo < m && m < hi)) continue;
        // In a long zone with first 10 and value 200, the rise is 0 at map cell 352, 100 at 416
        // and the full 200 from 480; the fall reaches 100 at 64 cells before hi.
        const int v = zone[m / kMapCellsPerWeatherCell];
        // Ramps of 128 map cells (1024 units) at both ends of the zone.
        if (m < (first + 5) * kMapCellsPerWeatherCell)
            map[m] = toByte(std::clamp(v * (m - (first + 1) * kMapCellsPerWeatherCell) / 128.0, 0.0, double(v)));
        else if (m > (last - 5) * kMapCellsPerWeatherCell)
            map[m] = toByte(std::clamp(v * (hi - m) / 128.0, 0.0, double(v)));
        else
            map[m] = Byte(v);
    }
}
}  // namespace

void setPlayDriverOverride(int driver) { driverOverride = driver; }

// Scans from west to east and sets a marker where tracks 1 and 2 differ in height by 17 whole
// units. Neighbouring samples can share that difference, so a new marker must also lie more than
// 320 units past the one before.
void buildSwitchMarkers() {
    // The sentinel lies far enough west to allow a marker at x 0: the distance is then 400, above
    // the spacing of 320.
    switchX[0] = -400;
    switchY[0] = 0;
    switchRot[0] = 0;
    int n = 1;
    for (int x = 0; x < kTrackSamples && n < kMaxSwitchMarkers; ++x) {
        const double h1 = trackHeight[x][1], h2 = trackHeight[x][2];
        if (std::abs(toInt(h1 - h2)) != 17 || x - switchX[n - 1] <= kMarkerSpacing) continue;
        const double a1 = trackAngle[x][1], a2 = trackAngle[x][2];
        switchX[n] = x;
        switchY[n] = toInt(0.5 * (h1 + h2));
        switchRot[n] = toInt(0.5 * (a1 + a2)) + 90;
        // A gap of 17.2 here and 17.5 one sample on means the tracks part, and a lamp at 90
        // degrees turns to 270.
        const double apartNext = std::abs(trackH(x + 1, 1) - trackH(x + 1, 2));
        if (apartNext > std::abs(h1 - h2)) switchRot[n] += 180;  // the tracks part towards the east
        ++n;
    }
}

void buildWeatherMaps() {
    buildWeatherMap(weatherZoneA, weatherMapA, zoneAFirst, zoneALast);
    buildWeatherMap(weatherZoneB, weatherMapB, zoneBFirst, zoneBLast);
}

void drawProceduralSprites() { drawAndGrabSprites(); }

bool beginPlaySession() {
    EndGraphics();
    screenHalfWidth = screenWidth / 2;
    screenHalfHeight = screenHeight / 2;
    if (!openPlayGraphics()) {
        std::fprintf(stderr, "Cannot open full-screen graphics at %dx%d, nor at the desktop mode; back to the title screen.\n",
                     screenWidth, screenHeight);
        EndGraphics();
        handOver(ScreenTitle);
        return false;
    }
    // The desktop fallback may have opened another size; the layout follows the screen in use.
    if (GraphicsWidth() > 0 && GraphicsHeight() > 0 && (GraphicsWidth() != screenWidth || GraphicsHeight() != screenHeight)) {
        screenWidth = GraphicsWidth();
        screenHeight = GraphicsHeight();
        screenHalfWidth = screenWidth / 2;
        screenHalfHeight = screenHeight / 2;
    }

    SetOrigin(screenHalfWidth, screenHalfHeight);
    SetScale(1, 1);
    SetBlend(ALPHABLEND);
    SetAlpha(kStartAlpha);
    SetClsColor(0, 0, 0);
    // The clock seeds the generator ahead of the weather, robot and new-game setup, so that
    // numbers they draw follow this seed.
    SeedRandom(SystemMillis());
    MoveMouse(screenHalfWidth, screenHalfHeight);
    HideMouse();
    applyZoomLevel();
    // Has to come before buildWeatherMaps, which turns these zones into the maps.
    if (newGameRequest != 0) randomizeWeatherZones();
    Cls();

    if (firstSession != 0) {
        buildLine();
        scheduleRobotStart();
        Cls();
        // Reads trackHeight and trackAngle, so the line has to be built first.
        buildSwitchMarkers();
        drawAndGrabSprites();
        warmPanorama();
    }

    buildWeatherMaps();
    if (newGameRequest != 0) startNewGame();
    // A failed opening returns before this, so the next start still does the one-time work.
    firstSession = 0;
    SetClsColor(160, 160, 255);  // the sky of the first frame; the close-up view sets it from then on
    startRunCounters();
    return true;
}

// After a failed opening control has already gone to the title screen, so the loop must not start.
void startPlaySession() {
    if (beginPlaySession()) runPlayLoop();
}
