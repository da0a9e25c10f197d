#include "sim/weather_zoom.h"

#include <algorithm>

#include "core/run_state.h"
#include "platform/systime.h"

double clampSym(Float limit, Float x) {
    return std::max(-double(limit), std::min(double(limit), double(x)));
}

namespace {

struct ZoomRow { Float viewZoom, hudScale; };
constexpr ZoomRow kZoomLevels[5] = {{0, 0}, {0.85f, 1.0f}, {1.115f, 0.75f}, {1.375f, 0.5f}, {1.5f, 0.375f}};

constexpr int kWeatherCells = 120;  // cells 120-127 are never set

}  // namespace

void applyZoomLevel() {
    if (zoomLevel >= 1 && zoomLevel <= 4) {
        viewZoom = kZoomLevels[zoomLevel].viewZoom;
        hudScale = kZoomLevels[zoomLevel].hudScale;
    }
    // An unknown level keeps both values, and the width factor is applied again.
    hudScale = toFloat(double(hudScale) * screenWidth / 1280.0);

    // Summed term by term as a 32-bit float, then scaled.
    Float sum = 2.6f;
    sum = toFloat(sum + 0.1 * (1 - throttleReleasesBrake));
    sum = toFloat(sum + double(0.425f) * optVariableSupplies);
    sum = toFloat(sum + double(0.425f) * optWeather);
    sum = toFloat(sum + double(0.3f) * optDayNight);
    sum = toFloat(sum + double(0.5f) * slopeSetting / 2.0);
    sum = toFloat(sum + double(0.2f) * robotSpeedOpt / 60.0);
    sum = toFloat(sum + double(0.3f) * carsTotal / 4.0);
    bonusRate = toFloat(double(sum) * double(0.00011f));
}

void drawWeatherZones() {
    const int lb = RandInt(24, 32);
    const int sb = RandInt(0, kWeatherCells - lb);
    const int ib = RandInt(32, 76);
    const int la = RandInt(24, 32);
    const int ia = RandInt(36, 88);
    // Zone A goes on the far side of zone B, with at least one empty cell between them.
    const int sa = (sb + lb / 2 < 60) ? RandInt(sb + lb, kWeatherCells - la) : RandInt(0, sb - la);
    for (int c = 0; c < kWeatherCells; ++c) {
        weatherZoneA[c] = (sa < c && c < sa + la) ? toByte(ia) : Byte(0);
        weatherZoneB[c] = (sb < c && c < sb + lb) ? toByte(ib) : Byte(0);
    }
}

void randomizeWeatherZones() {
    SeedRandom(SystemMillis());
    drawWeatherZones();
}
