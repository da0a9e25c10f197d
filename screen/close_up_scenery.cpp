// The close-up view's scenery around the vehicles (tunnel, fuel station, track bed, roundhouse, track
// ends, snow bank), the falling snow and rain, the MailTrain stop frames, the pointer marks, the
// crash message, and the rain, rolling and loading sounds.
#include <algorithm>
#include <cmath>

#include "core/assets.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/systime.h"
#include "screen/camera.h"
#include "screen/close_up_local.h"
#include "screen/draw_helpers.h"
#include "screen/play_state.h"
#include "sim/track_lookup.h"

// A wxY of 0 marks a particle that has no place yet, so the zeroed store makes moveParticle place
// each one on its first step.
Int wxX[kWeatherParticles] = {}, wxY[kWeatherParticles] = {}, wxDrift[kWeatherParticles] = {},
    wxFall[kWeatherParticles] = {};

namespace {
// Turns world distance into strip distance: 20 world units are 216 strip units.
constexpr double kStripPerUnit = 10.8;
constexpr double kPortalReach = 160;         // the portal is drawn while the focus vehicle is this close
constexpr double kTunnelTop = -250;          // the tunnel's roof above the rail
constexpr int kEndSearch = 160;              // samples searched for the end of the focus vehicle's track
constexpr double kEndCached = 100;
constexpr double kSwitchApart = 16;          // another track this close at the end is a switch
constexpr int kFlakesPerIntensity = 13;
constexpr int kWestRoundhouse = 2342, kEastRoundhouse = 28390;
constexpr double kNearRoundhouse = 200;

int focusTrack() { return vehTrack[closeUp.focus]; }
double W() { return screenWidth; }

bool tunnelDrawn() {
    const double P = closeUp.focusPos;
    // Track 2 counts only between 24100 and 24900, both ends excluded; track 1 counts along its
    // whole length.
    return focusTrack() == 1 || (focusTrack() == 2 && std::abs(P - 24500) < 400);
}

enum class TunnelCase { WestPortal, EastPortal, Inside, None };
TunnelCase tunnelCase() {
    const double P = closeUp.focusPos;
    // The tests run in order. For a tunnel from 5000 to 6000, positions below 5160 give the west
    // portal, those above 5840 the east portal, and the rest the inside. In a tunnel shorter than
    // 320 both portal tests can hold, and the west one wins.
    if (shownTunnelStart - P > -kPortalReach) return TunnelCase::WestPortal;
    if (shownTunnelEnd - P < kPortalReach) return TunnelCase::EastPortal;
    if (shownTunnelStart < P && P < shownTunnelEnd) return TunnelCase::Inside;
    return TunnelCase::None;
}

// Searches the end of the focus vehicle's track on one side; a switch at the end cancels it.
void findTrackEnd(Int& end, int side) {
    const double P = closeUp.focusPos;
    const int t = focusTrack();
    // An end within 100 units of the focus vehicle is kept without a new search. A stored 0 means
    // no end, so away from the start of the line the search runs again on the next call.
    if (!(std::abs(end - P) > kEndCached)) return;
    Int probe = toInt(P);
    for (int i = 0; i < kEndSearch; ++i) {
        const Int X = toInt(P + side * i);
        probe = X;
        if (trackH(X, t) < 1) {
            end = X;
            // The end sample is already off the track, so the comparison below steps back onto it:
            // an end at 5040 on the east side is compared at 5038. If the loop finds no end, probe
            // stays at the last sample and the stored end is unchanged.
            probe = X - 2 * side;
            break;
        }
    }
    for (int other = 1; other <= 7; ++other) {
        if (other == t) continue;
        if (std::abs(trackH(probe, t) - trackH(probe, other)) < kSwitchApart) {
            // 0 tells drawSceneryInFront to draw no block, as the rails go on over the other
            // track.
            end = 0;
            break;
        }
    }
}

// Snow and rain share the particle store; each uses its first 13 x intensity particles.
int particleCount(int intensity) { return std::min(kWeatherParticles, kFlakesPerIntensity * intensity); }

void moveParticle(int i, const ViewRect& v, double drift, int fallMin, int fallMax, double s) {
    // Particles step only on odd frames; the callers still draw them on the others.
    if (oddFrame == 0) return;
    if (wxY[i] == 0 || wxY[i] > v.y + v.h) {
        // The start runs from 30 pixels left of the view to 31 past its right edge, so the borders
        // are not left bare.
        wxX[i] = RandInt(1, v.w + 62) - 31;
        wxDrift[i] = RandInt(-1, 1);
        // The random height staggers the arrivals, so the particles do not fall as one row.
        wxY[i] = v.y - RandInt(1, v.y + v.h);  // above the view
        wxFall[i] = toInt(RandInt(fallMin, fallMax) * s);
    } else {
        wxX[i] = toInt(wxX[i] + wxDrift[i] - drift);
        // The remainder of a negative number is negative in C++, so eight widths are added first:
        // at width 1280, -30 becomes 10210 and wraps to 1250.
        wxX[i] = v.w > 0 ? (wxX[i] + 8 * v.w) % v.w : 0;  // wraps around the view's width
        wxY[i] += wxFall[i];
    }
}
}  // namespace

void drawTunnelBehind() {
    const int G = closeUp.grey;
    if (tunnelDrawn()) {
        SetColor(20, 20, 0);
        switch (tunnelCase()) {
            case TunnelCase::WestPortal: {
                const double T = stripX(shownTunnelStart);
                // The dark band starts at the portal and covers the tunnel side only, from -250
                // above the rail to 50 below it.
                DrawRect(T, kTunnelTop, 8 * W(), 300);
                SetScale(-1, 1);
                grey(G);
                drawImg(imgPortal8, T, 0);
                break;
            }
            case TunnelCase::EastPortal: {
                const double T = stripX(shownTunnelEnd);
                DrawRect(T, kTunnelTop, -8 * W(), 300);
                grey(G);
                drawImg(imgPortal8, T, 0);
                break;
            }
            case TunnelCase::Inside: DrawRect(-4 * W(), kTunnelTop, 8 * W(), 300); break;
            case TunnelCase::None: break;
        }
    }
    // The west portal leaves the scale mirrored and the inside case leaves the dark colour set, so
    // both are put back for the vehicles drawn next.
    SetScale(1, 1);
    grey(G);
}

void drawFuelStation() {
    if (fuelStopX == 0) return;
    const double P = closeUp.focusPos;
    const double dx = P - fuelStopX, dy = double(vehY[closeUp.focus]) - fuelStopY;
    // Opacity falls with the squared distance: 0.99 at the station, 0.375 at 100 units. The floor
    // of 0.075 lies under the test below, so nothing is drawn beyond about 121 units.
    SetAlpha(1 - std::max(0.01, std::min(0.925, (dx * dx + dy * dy) / 16000)));
    if (!(GetAlpha() > 0.08)) return;
    const double T = stripX(fuelStopX);
    drawImg(imgFueling, T, 0);
    const bool loading = trainAtFuel[1] != 0 || trainAtFuel[2] != 0 || trainAtFuel[3] != 0 || trainAtFuel[4] != 0;
    if (loading) {
        drawImg(imgFuelDoor, T, -44);  // the door raised
        ResumeChannel(chan[11]);
    } else {
        drawImg(imgFuelDoor, T, 0);
        PauseChannel(chan[11]);
    }
}

void updateRollingSound(int v, double distance) {
    if (optOtherSounds == 0 || framesThisSecond != 24) return;
    // q reaches 1 at a distance of 1000, where the sound stops; at 500 it is 0.25 and the volume
    // 0.75.
    const double q = 0.000001 * distance * distance;
    if (q < 1 && std::abs(double(vehSpeed[v])) > 3) ResumeChannel(chan[10]);
    else PauseChannel(chan[10]);
    SetChannelVolume(chan[10], std::max(0.0, 1 - q));
    SetChannelPan(chan[10], 0.001 * (double(vehPos[v]) - closeUp.focusPos));
    // Speed 40 plays at the normal rate; the limits are met at speeds 10 and 120.
    SetChannelRate(chan[10], std::max(0.25, std::min(3.0, std::abs(0.025 * vehSpeed[v]))));
}

void drawSceneryInFront() {
    const int G = closeUp.grey;
    const double P = closeUp.focusPos, L = lightLevel;
    const double xf = vehConsistOfs[closeUp.focus];

    // The track bed streams past as the current train runs.
    grey(G);
    SetBlend(ALPHABLEND);
    SetAlpha(0.875);
    // Twelve pieces, 512 apart, surround the scroll position. With bedFrame 3 and phase 100 they
    // are placed from -1636 to 3996, and a growing phase shifts them west.
    for (int i = closeUp.bedFrame - 6; i <= closeUp.bedFrame + 5; ++i) drawImg(imgTrkBed, 512.0 * i - closeUp.bedPhase, 0);

    SetBlend(MASKBLEND);
    SetColor(toInt(120 * L), toInt(80 * L), toInt(80 * L));
    if (focusTrack() > 4 && std::abs(kWestRoundhouse - P) < kNearRoundhouse) {
        // The roundhouse is placed from the focus vehicle's own strip offset: at position 2300 it
        // stands 42 x 10.8 = 453.6 to the east.
        const double R = xf + kStripPerUnit * (kWestRoundhouse - P);
        drawImg(imgBrickWall, R, 28);
        drawImg(imgRHside, R + 1690, -154);
    }
    if (focusTrack() > 4 && std::abs(kEastRoundhouse - P) < kNearRoundhouse) {
        const double R = xf + kStripPerUnit * (kEastRoundhouse - P);
        drawImg(imgBrickWall, R, 28);
        SetScale(-1, 1);
        drawImg(imgRHside, R - 1750, -154);
        SetScale(1, 1);
    }

    // The tunnel's roof over the vehicles.
    if (tunnelDrawn()) {
        // The roof runs from -250 up to -500, directly above the band from drawTunnelBehind, and
        // uses the same case so that the two line up.
        SetColor(0, 0, 0);
        switch (tunnelCase()) {
            case TunnelCase::WestPortal: DrawRect(stripX(shownTunnelStart), kTunnelTop, 8 * W(), kTunnelTop); break;
            case TunnelCase::EastPortal: DrawRect(stripX(shownTunnelEnd), kTunnelTop, -8 * W(), kTunnelTop); break;
            case TunnelCase::Inside: DrawRect(-4 * W(), kTunnelTop, 8 * W(), kTunnelTop); break;
            case TunnelCase::None: break;
        }
    }

    // Blocks hide the track bed beyond the ends of the focus vehicle's track.
    findTrackEnd(trackEndEast, +1);
    findTrackEnd(trackEndWest, -1);
    SetColor(toInt(60 * L), toInt(60 * L), 0);
    if (trackEndEast != 0) DrawRect(stripX(trackEndEast), 2, 16 * W(), 24);
    if (trackEndWest != 0) DrawRect(stripX(trackEndWest), 2, -4 * W(), 24);

    if (vehOnRails[closeUp.focus] == 0) {
        SetColor(0, 0, 0);
        DrawRect(xf - 4 * W(), 0, 8 * W(), 64);
    }

    const int A = trainWeatherA[currentTrain];
    if (optWeather != 0 && A != 0 && inTunnel == 0) {
        // Deep snow covers the rails.
        grey(G + 20);
        // The bank's upper edge lies at 26 - A, so it reaches rail level at intensity 26 and
        // stands 14 units above it at 40.
        DrawRect(xf - 2 * W(), 228, 4 * W(), -(202 + A));
    }
}

void drawWeather() {
    // Particles are kept in screen pixels, so the tilted strip camera must be off before they are
    // drawn.
    setIdentityCamera();
    SetRotation(0);
    SetBlend(ALPHABLEND);
    SetLineWidth(1);
    ViewRect v;
    GetViewport(v.x, v.y, v.w, v.h);
    const int G = closeUp.grey;
    const int driven = currentTrainId;
    const double D = 0.42 * hudScale * vehSpeed[driven];  // the train's motion drifts the weather

    const int A = trainWeatherA[currentTrain];
    if (A != 0 && inTunnel == 0) {
        const double s = 0.875 * std::sqrt(double(hudScale));
        SetScale(s, s);
        grey(G + 20);
        SetAlpha(0.875);
        const int n = particleCount(A);
        for (int i = 0; i < n; ++i) {
            moveParticle(i, v, D, 5, 8, s);
            drawImg(sprDot, wxX[i], wxY[i]);
        }
    }

    const int B = trainWeatherB[currentTrain];
    if (B != 0 && inTunnel == 0) {
        const double s = 0.625 * std::sqrt(double(hudScale));
        SetScale(s, s);
        SetLineWidth(3 * s);
        SetColor(G, G, G + 20);
        SetAlpha(0.75);
        const int n = particleCount(B);
        const double streak = 48 * double(hudScale);
        for (int i = 0; i < n; ++i) {
            moveParticle(i, v, D, 22, 28, s);
            // The streak points back along the path: a drop moves by -D sideways and downwards, so
            // its tail lies at +D and above.
            DrawLine(wxX[i], wxY[i], wxX[i] + D, wxY[i] - streak, true);
        }
        SetChannelVolume(chan[9], 0.0125 * B);
        if (optOtherSounds != 0) ResumeChannel(chan[9]);
    } else {
        // Reached in a tunnel as well as in dry weather, so the rain falls silent under the roof.
        PauseChannel(chan[9]);
    }
}

void drawMailStopFrames() {
    if (gameMode != kModeMailTrain) return;
    setCloseUpCamera();
    const int G = closeUp.grey;
    grey(G + 20);
    SetScale(1, 1);
    SetLineWidth(2);
    for (int o = 74; o <= 81; ++o) {
        // Frames appear only while vehicle 70 belongs to the current train, and only for vehicles
        // on its track that have a train order.
        if (vehTrainOrder[o] == 0 || vehTrack[o] != vehTrack[70] || vehTrain[currentTrain] != vehTrain[70]) continue;
        if (!(std::abs(double(vehPos[70]) - vehPos[o]) < 280)) continue;
        // A vehicle 20 units east of vehicle 70 gets its frame 216 strip units along, 210 to each
        // side of that point.
        const double M = toInt(vehConsistOfs[70] + kStripPerUnit * (double(vehPos[o]) - vehPos[70]));
        DrawLine(M - 210, 24, M - 210, -200, true);
        DrawLine(M + 210, 24, M + 210, -200, true);
        DrawLine(M - 210, 24, M + 210, 24, true);
        DrawLine(M - 210, -200, M + 210, -200, true);
    }
    setIdentityCamera();
}

void drawPointerMarks() {
    SetColor(200, 200, 200);
    SetScale(1, 1);
    SetLineWidth(std::max(3.0, 2 * double(hudScale)));
    const double mx = MouseX(), my = MouseY();
    // updateCamera clears these counts at the end of the strip, so a triangle shows only while
    // there is more to scroll to.
    if (consistLeftRepeat > 0) {
        drawImg(imgTriangle, mx + 8, my, 3);
    } else if (consistRightRepeat > 0) {
        drawImg(imgTriangle, mx - 8, my, 2);
    } else if (mouseShowTimer != 0) {
        grey(closeUp.grey);
        DrawCircle(mx, my, 7, false);
    }
}

void drawCrashMessage() {
    if (crashVehicle == 0) return;
    // V + B is the top of closeUpRect, so the text keeps 12 pixels below the instrument strip at
    // any viewZoom.
    const double V = double(viewZoom) * screenHalfHeight * 0.9375, B = screenHalfHeight * 0.125;
    SetColor(255, 0, 0);
    SetBlend(LIGHTBLEND);
    DrawFontText("CRASH  >>>  ENTER", screenHalfWidth - 98, V + B + 12);
}
