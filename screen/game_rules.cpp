/*
 * Runs the two games played on the trackside objects in slots 74 to 87 and draws their markers. In
 * each pass the rules come first: they set the objects in view on their track, judge them on one
 * frame of the second and leave the result in markerDue and dotDue, which the drawing loops then
 * read. An order of 0 in vehTrainOrder means served or not taking part. A judgement that ends the
 * game sets completion, and the rules change gameMode in the same frame.
 */
#include "screen/game_rules.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/assets.h"
#include "platform/draw.h"
#include "screen/camera.h"
#include "screen/draw_helpers.h"
#include "screen/play_state.h"
#include "sim/track_lookup.h"

Byte mailStopCountdown = 0;
Byte mailCarMoving = 0;

namespace {
constexpr int kFirstObject = 74, kLastObject = 87;
constexpr int kLastVehicle = 73;
constexpr int kMailCar = 70;
constexpr int kRulesFrame = 8;  // the rules' frame of the second
constexpr double kVisibleRange = 1200;

constexpr int kSpotLetters = 84;   // orders below are spot letters
constexpr int kEndZones = 85;      // orders above are end zones
constexpr double kSpotReach = 20, kEndZoneReach = 220, kAcross = 20;
constexpr double kEndZoneClear = 2400;  // no lettered vehicle this near, or the game goes on
constexpr int kDeliveryPoints = 20;

constexpr double kHaltSpeed = 2;  // ft/s
constexpr double kStopReach = 20;
constexpr Byte kHaltSeconds = 5;
constexpr int kStopPoints = 30;

constexpr int kCompleted = 20;

// What the rules left for this frame's markers, by slot.
bool markerDue[88];
bool dotDue[88];
// Set when a delivery or the last stop completes the game in this frame.
int completion = 0;

// Objects out of range are not judged either, so a delivery or a halt counts only while its object
// is within 1200 units of the view.
bool takesPart(int o) {
    return vehTrainOrder[o] != 0 && vehPos[o] > 5 && std::abs(double(vehPos[o]) - viewX()) < kVisibleRange;
}

// Has to run before judging, which compares vehY; the track is read at a whole-unit position.
void followTrack(int o) {
    const long x = toInt(vehPos[o]);
    vehY[o] = toFloat(trackH(x, vehTrack[o]));
    vehAngle[o] = toFloat(trackA(x, vehTrack[o]));
}

// The count rises by one per frame and restarts at 0, so this holds for one frame a second; a
// second that counts fewer than eight frames goes unjudged.
bool judgingNow() { return framesThisSecond == kRulesFrame && replayMode == 0; }

void addScore(double points) { score = toInt(double(score) + points); }

// The current train's whistle raised by `add` without wrapping, and at least `floor`.
void raiseWhistle(int floor, int add) {
    // Without the cap, 250 raised by 25 would be 275, which does not fit a Byte.
    Byte& w = trainWhistle[currentTrain];
    w = toByte(std::max(floor, std::min(255, w + add)));
}

// Only vehicles with vehTrain 0 can be delivered. A spot takes one vehicle: its own order becomes
// 0, which matches no other, as vehicles without an order are skipped. An end zone keeps its order
// and can take more.
void judgeDeliveries(int o) {
    for (int i = 1; i <= kLastVehicle; ++i) {
        if (vehTrainOrder[i] == 0 || vehTrain[i] != 0) continue;
        const double along = std::abs(double(vehPos[i]) - vehPos[o]);
        const double across = std::abs(double(vehY[i]) - vehY[o]);
        if (vehTrainOrder[i] == vehTrainOrder[o] && along < kSpotReach && across < kAcross) {
            vehTrainOrder[i] = 0;
            vehTrainOrder[o] = 0;
            trainWhistle[currentTrain] = 64;
            addScore(kDeliveryPoints);
        } else if (vehTrainOrder[o] > kEndZones && along < kEndZoneReach && across < kAcross) {
            vehTrainOrder[i] = 0;
            raiseWhistle(64, 25);
            addScore(kDeliveryPoints);
            // Completion is assumed, then withdrawn if a lettered vehicle is near. With two cars
            // set down in the zone, the first finds the second still lettered and leaves 0; the
            // second, with no other near, leaves 20.
            completion = kCompleted;
            for (int j = 1; j <= kLastVehicle; ++j)
                if (vehTrainOrder[j] != 0 && std::abs(double(vehPos[j]) - vehPos[o]) < kEndZoneClear) completion = 0;
        }
    }
}

int lastMailStop() { return startEastbound != 0 ? 81 : 74; }

// With one stop in view, the first halted call sets 5 and the next five count down, so the stop is
// served on the sixth in a row, about five seconds after the first.
void judgeMailStop(int o) {
    const bool halted = std::abs(double(vehPos[kMailCar]) - vehPos[o]) < kStopReach &&
                        std::abs(double(vehY[kMailCar]) - vehY[o]) < kStopReach &&
                        std::abs(double(vehSpeed[kMailCar])) < kHaltSpeed;
    if (halted) {
        if (mailStopCountdown == 0) {
            bellOn = 1;
            mailStopCountdown = kHaltSeconds;
        } else {
            mailStopCountdown = toByte(mailStopCountdown - 1);
            if (mailStopCountdown == 0) {
                addScore(kStopPoints);
                bellOn = 0;
                vehTrainOrder[o] = 0;
                if (o == lastMailStop()) completion = kCompleted;
            }
        }
    } else if (mailStopCountdown != 0) {
        // Moving off early loses the seconds already counted; the next halt starts from 5 again.
        mailStopCountdown = 0;
        bellOn = 0;
    }
}

void updateMailBonus() {
    const double speed = std::abs(double(vehSpeed[kMailCar]));
    if (gameTime < 1) mailCarMoving = 0;
    else if (speed > kHaltSpeed) mailCarMoving = 1;
    // Distance earns, time costs, also while standing between stops.
    if (mailStopCountdown == 0 && mailCarMoving == 1)
        mailBonus = toFloat(double(mailBonus) + double(bonusRate) * speed - double(frameDt));
}

void drawFrameAt(Image* img, int o, bool rotated) {
    if (!img) return;
    if (rotated) SetRotation(toInt(vehAngle[o]));
    DrawImage(img, toInt(viewRelative(vehPos[o])), toInt(vehY[o]));
    SetRotation(0);
}

}  // namespace

void runDispatcherRules() {
    completion = 0;
    const bool judge = judgingNow();
    for (int o = kFirstObject; o <= kLastObject; ++o) {
        markerDue[o] = false;
        if (!takesPart(o)) continue;
        followTrack(o);
        if (judge) judgeDeliveries(o);
        const int order = vehTrainOrder[o];
        if (order == 0) continue;  // served just now
        // Orders 84 and 85 belong to neither group and get no marker.
        if (order < kSpotLetters) {
            markerDue[o] = true;
        } else if (order > kEndZones) {
            if (completion == 0) {
                markerDue[o] = true;
            } else {
                raiseWhistle(128, 2);
                gameMode = kModeDispatcherDone;
            }
        }
    }
}

void runMailTrainRules() {
    completion = 0;
    const bool judge = judgingNow();
    for (int o = kFirstObject; o <= kLastObject; ++o) {
        markerDue[o] = dotDue[o] = false;
        if (!takesPart(o)) continue;
        followTrack(o);
        if (judge) judgeMailStop(o);
        // Read after judging, so a stop served in this frame has neither its dot nor its frame
        // drawn.
        dotDue[o] = mailStopCountdown != 0;
        markerDue[o] = vehTrainOrder[o] != 0;
        if (completion > 0 && o == lastMailStop()) {
            raiseWhistle(128, 2);
            // The bonus counts in whole tens, truncated toward zero: a debt of 10 or more costs.
            addScore(double(toInt(0.1 * double(mailBonus))) * 10);
            // A bonus of 47 has paid four tens, 40 points; the other 7 are dropped here.
            mailBonus = 0;
            gameMode = kModeMailTrainDone;
        }
    }
    // A finished game keeps its final schedule.
    if (replayMode == 0 && gameMode == kModeMailTrain) updateMailBonus();
}

void runGameRules() {
    if (gameMode == kModeDispatcher) runDispatcherRules();
    if (gameMode == kModeMailTrain) runMailTrainRules();
}

void drawDispatcherPass() {
    runDispatcherRules();
    for (int o = kFirstObject; o <= kLastObject; ++o) {
        if (!markerDue[o]) continue;
        const double x = vehPos[o], y = vehY[o];
        if (vehTrainOrder[o] < kSpotLetters) {
            drawFrameAt(sprFrame64, o, true);
            DrawFontText(std::string(1, char(64 + vehTrainOrder[o])), viewRelative(x - 3.8), y - 7.2);
        } else {
            drawFrameAt(sprFrame720, o, false);
            DrawFontText("UNCOUPLE LETTERED CARS", viewRelative(x - 88), y + 12.8);
        }
    }
}

void drawMailTrainPass() {
    runMailTrainRules();
    for (int o = kFirstObject; o <= kLastObject; ++o) {
        if (dotDue[o] && sprDot) {
            // The floor of 64 keeps the dot visible when lightByte is low.
            SetColor(0, 0, std::max<int>(64, lightByte));
            DrawImage(sprDot, viewRelative(vehPos[kMailCar]), vehY[kMailCar]);
            grey(lightByte);
        }
        if (markerDue[o]) drawFrameAt(sprFrame64, o, true);
    }
}
