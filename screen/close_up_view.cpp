#include "screen/close_up_view.h"

#include <algorithm>
#include <cmath>
#include <list>

#include "core/assets.h"
#include "platform/draw.h"
#include "platform/systime.h"
#include "screen/camera.h"
#include "screen/close_up_local.h"
#include "screen/play_state.h"
#include "sim/track_lookup.h"
#include "sim/weather_zoom.h"

CloseUpFrame closeUp;

namespace {
constexpr double kStripPerUnit = 10.8;   // close-up units per world unit
constexpr double kNearby = 640;          // vehicles closer than this are listed and drawn
constexpr double kSameTrackNear = 512;
constexpr double kPull = 0.05;           // share of the layout error taken back each frame
constexpr double kViewFade = 32, kVehicleFade = 64;
constexpr int kLowestGrey = 51;

Byte layerOf[kVehicles];

// Working tables of one call.
struct Geometry {
    Float d[kVehicles] = {};  // distance from the focus vehicle
    Float b[kVehicles] = {};  // bearing seen from the focus vehicle, degrees
    Float c[kVehicles] = {};  // cosine of the bearing against the focus vehicle's heading
    Float l[kVehicles] = {};  // sideways offset, positive above the focus vehicle's axis
    Byte nearestOther[kTrackCount] = {};
};

std::list<SVW> vehicleList, neighbourList;

double fadeAlpha(double side) { return 1 - std::max(0.01, std::min(0.99, side * side / 8000)); }

// Light of the view and the sky of the next frame.
void setViewLight(int f, double P) {
    inTunnel = (P >= shownTunnelStart && P <= shownTunnelEnd && vehTrack[f] == 1) ? 1 : 0;
    double S = lightLevel;
    if (inTunnel != 0) {
        if (shownTunnelStart + kViewFade <= P && P <= shownTunnelEnd - kViewFade)
            S = lightLevel * 0.05;
        else if (P < shownTunnelStart + kViewFade)
            S = lightLevel * (1 - std::min(0.95, (P - shownTunnelStart) / kViewFade));
        else
            S = lightLevel * (1 - std::min(0.95, (shownTunnelEnd - P) / kViewFade));
    }
    closeUp.viewLight = S;
    // Weather at the current train turns the blue sky grey.
    const int weather = trainWeatherA[currentTrain] + trainWeatherB[currentTrain];
    const double L = lightLevel;
    SetClsColor(toInt(160 * L), toInt(160 * L), toInt((255 - 95 * weather / 80.0) * L));
    lightByte = toByte(std::max(double(kLowestGrey), 255 * S));
    closeUp.grey = lightByte;
}

void measureGeometry(Geometry& g, int f) {
    for (int v = 1; v < kVehicles; ++v) {
        const double dx = double(vehPos[v]) - vehPos[f], dy = double(vehY[v]) - vehY[f];
        g.d[v] = toFloat(std::sqrt(dx * dx + dy * dy));
        g.b[v] = toFloat(ATan2Deg(dy, dx));
        g.c[v] = toFloat(CosDeg(g.b[v] - double(vehAngle[f])));
        g.l[v] = toFloat(g.d[v] * SinDeg(double(vehAngle[f]) - g.b[v]));
        layerOf[v] = g.d[v] < kNearby ? 2 : 0;
        if (consistRebuildDelay != 0) vehConsistOfs[v] = toFloat(kStripPerUnit * g.d[v] * g.c[v]);
    }
}

void listNearbyVehicles(const Geometry& g) {
    vehicleList.clear();
    for (int v = 1; v < kVehicles; ++v) {
        SVW r;
        r.ORD = Byte(v);
        r.Mag = toInt(g.d[v]);
        if (r.Mag < kNearby) vehicleList.push_back(r);
    }
    SortList(vehicleList, true, compareSvwByMag);
}

// A vehicle coupled or touching on the side toward the focus vehicle is laid against that neighbour.
void anchorToNeighbour(int v, const Geometry& g, int f) {
    const double off = std::abs(double(g.b[v]) - vehAngle[f]);
    int e = 0, w = 0;
    if (off > 90) e = std::max(coupledEast[v], bufferEast[v]);  // v lies west of the focus vehicle
    if (off < 90) w = std::max(coupledWest[v], bufferWest[v]);  // v lies east
    if (e >= kVehicles) e = 0;
    if (w >= kVehicles) w = 0;
    if (e != 0) vehConsistOfs[v] = toFloat(double(vehConsistOfs[e]) - vehStripHalf[v] - vehStripHalf[e]);
    if (w != 0) vehConsistOfs[v] = toFloat(double(vehConsistOfs[w]) + vehStripHalf[v] + vehStripHalf[w]);
}

void placeFreely(int v, const Geometry& g, int f) {
    Int k = 0;
    if (consistRebuildDelay == 0)
        k = toInt(kPull * ((double(vehConsistOfs[v]) - vehConsistOfs[f]) - kStripPerUnit * g.d[v] * g.c[v]));
    vehConsistOfs[v] = toFloat(vehConsistOfs[v] + kStripPerUnit * (double(vehSpeed[v]) - vehSpeed[f]) * frameDt - k);
}

void layerByTracks(int v, const Geometry& g, int f) {
    const double P = vehPos[f];
    const int t = vehTrack[f];
    int x = toInt(vehPos[v]);
    if (toInt(trackH(x, t)) == 0) x = toInt(P);
    layerOf[v] = Byte(2 - sgn(toInt(trackH(x, t) - trackH(x, vehTrack[v]))));
    if (vehTrain[v] == vehTrain[f] || (vehTrack[v] == vehTrack[f] && g.d[v] < kSameTrackNear)) {
        layerOf[v] = 2;
        vehCloseUpAlpha[v] = 1;
    } else {
        vehCloseUpAlpha[v] = toFloat(fadeAlpha(g.l[v]));
    }
}

// After a crash only geometry counts, seen from the crashed vehicle.
void layOutCrash(int v, const Geometry& g) {
    focusVehicle = crashVehicle;
    const int f = focusVehicle;
    vehConsistOfs[v] = toFloat(vehConsistOfs[f] + kStripPerUnit * g.d[v] * g.c[v]);
    layerOf[v] = Byte(2 - sgn(toInt(g.l[v])));
    vehCloseUpAlpha[v] = toFloat(fadeAlpha(g.l[v]));
}

// A vehicle of another train takes its layer and fade from the nearest vehicle of the focus
// vehicle's train, and on the same track never overlaps it in the strip.
void clearOfFocusTrain(int v, int f) {
    if (vehTrain[v] == vehTrain[f]) return;
    neighbourList.clear();
    for (const SVW& r : vehicleList) {
        const int u = r.ORD;
        if (layerOf[u] == 0 || u == v || vehTrain[u] != vehTrain[f]) continue;
        const double dx = double(vehPos[v]) - vehPos[u], dy = double(vehY[v]) - vehY[u];
        const double ix = toInt(dx), iy = toInt(dy);
        SVW n;
        n.ORD = Byte(u);
        n.Mag = toInt(std::sqrt(ix * ix + iy * iy));
        neighbourList.push_front(n);
    }
    if (neighbourList.empty()) return;
    SortList(neighbourList, true, compareSvwByMag);
    const SVW& near = neighbourList.front();
    const int u = near.ORD;
    const double dx = double(vehPos[v]) - vehPos[u], dy = double(vehY[v]) - vehY[u];
    const Int a = toInt(ATan2Deg(dy, dx));
    layerOf[v] = Byte(toInt(2 - sgn(SinDeg(toInt(vehAngle[u] - a)))));
    const double s = toInt(near.Mag * SinDeg(vehAngle[u] - a));
    vehCloseUpAlpha[v] = toFloat(1 - std::max(0.01, std::min(0.99, s * s * 0.000125)));
    if (vehTrack[v] == vehTrack[f]) {
        const double gap = double(vehStripHalf[v]) + vehStripHalf[u];
        if (dx < 0) vehConsistOfs[v] = toFloat(std::min(double(vehConsistOfs[v]), vehConsistOfs[u] - gap));
        else vehConsistOfs[v] = toFloat(std::max(double(vehConsistOfs[v]), vehConsistOfs[u] + gap));
        layerOf[v] = 2;
    }
}

void walkVehicleList(Geometry& g) {
    int i = 0;
    for (const SVW& r : vehicleList) {
        const int v = r.ORD;
        int f = focusVehicle;
        const int track = vehTrack[v];
        if (g.nearestOther[track] == 0 && vehTrain[v] != vehTrain[f]) g.nearestOther[track] = Byte(v);
        placeFreely(v, g, f);
        if (i == 1) updateRollingSound(v, g.d[v]);
        if (v != g.nearestOther[track] && v != f &&
            (coupledEast[v] > 0 || bufferEast[v] > 0 || coupledWest[v] > 0 || bufferWest[v] > 0))
            anchorToNeighbour(v, g, f);
        layerByTracks(v, g, f);
        if (crashVehicle != 0) {
            layOutCrash(v, g);
            f = focusVehicle;
        }
        clearOfFocusTrain(v, f);
        ++i;
    }
}

void drawVehiclePasses() {
    SetLineWidth(4.75 * double(hudScale));
    for (int pass = 1; pass <= 3; ++pass) {
        for (int v = 1; v < kVehicles; ++v) {
            if (layerOf[v] != pass || !(vehPos[v] > 5)) continue;
            SetBlend(ALPHABLEND);
            SetAlpha(vehCloseUpAlpha[v]);
            const int g = vehicleShade(v);
            SetColor(g, g, g);
            drawCloseUpVehicle(v, g);
        }
    }
}
}  // namespace

// Only the sign is used; comparing avoids the overflow of a difference of two wild values.
Int compareSvwByMag(const SVW& a, const SVW& b) { return (a.Mag > b.Mag) - (a.Mag < b.Mag); }

Byte closeUpLayer(int v) { return v > 0 && v < kVehicles ? layerOf[v] : 0; }

double stripX(double worldX) {
    const int f = closeUp.focus;
    return vehConsistOfs[f] + kStripPerUnit * (worldX - closeUp.focusPos) / CosDeg(vehAngle[f]);
}

void setCloseUpCamera() {
    const double grade = vehGrade[closeUp.focus];
    SetScreenFocus(screenHalfWidth - double(consistScroll) * hudScale,
                   0.95 * screenHeight + double(consistScroll) * hudScale * SinDeg(grade));
    SetZoom(hudScale);
    SetScreenRotation(grade);
}

void setIdentityCamera() {
    SetScreenFocus(0, 0);
    SetZoom(1);
    SetScreenRotation(0);
}

Byte vehicleShade(int v) {
    const double X = vehPos[v];
    double s = lightLevel;
    if (X >= shownTunnelStart && X <= shownTunnelEnd && vehTrack[focusVehicle] == 1) {
        if (shownTunnelStart + kVehicleFade <= X && X <= shownTunnelEnd - kVehicleFade)
            s = lightLevel * 0.05;
        else if (X < shownTunnelStart + kVehicleFade)
            s = lightLevel * (1 - clampSym(0.95f, toFloat((X - shownTunnelStart) / kVehicleFade)));
        else
            s = lightLevel * (1 - clampSym(0.95f, toFloat((shownTunnelEnd - X) / kVehicleFade)));
        if (v >= 1 && v <= 4) locoIndoors[v] = 1;  // its smoke and steam are held in
    }
    return toByte(std::max(double(kLowestGrey), 255 * s));
}

void drawCloseUpView() {
    Geometry g;
    int f = focusVehicle;
    closeUp.focus = f;
    closeUp.focusPos = vehPos[f];
    const double P = closeUp.focusPos;
    closeUp.bedFrame = toInt(consistScroll / 512.0);
    const int driven = currentTrainId;
    closeUp.bedPhase = std::fmod(kStripPerUnit * vehOdometer[driven], 512.0);

    const ViewRect view = closeUpRect();
    SetViewport(view.x, view.y, view.w, view.h);
    setCloseUpCamera();
    SetBlend(ALPHABLEND);

    setViewLight(f, P);
    SetScale(1, 1);
    SetAlpha(1);
    SetRotation(0);

    drawTunnelBehind();
    drawFuelStation();

    measureGeometry(g, f);
    listNearbyVehicles(g);
    walkVehicleList(g);
    // A crash moves the focus to the crashed vehicle for the rest of the frame.
    if (focusVehicle != f) {
        f = focusVehicle;
        closeUp.focus = f;
        closeUp.focusPos = vehPos[f];
    }

    drawVehiclePasses();

    drawSceneryInFront();
    drawWeather();
    drawMailStopFrames();
    drawPointerMarks();
    drawCrashMessage();
}
