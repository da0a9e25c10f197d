/*
 * Moves the view along the line and the scroll position of the close-up, and divides the screen
 * between them. updateCamera first settles the focus vehicle, then picks a speed for each camera
 * from the train's motion or the pointer, adds speed times frameDt to viewOffsetX and
 * consistScroll, and clamps both last. The order matters: the speeds depend on this frame's focus,
 * and the clamps must see the moved positions.
 */
#include "screen/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "screen/play_state.h"

namespace {
constexpr double kPlanHeight = 352.0;  // world units across the plan
constexpr int kEdge = 4;               // pointer within this many pixels of an edge scrolls
constexpr double kLineWestLimit = 160.0, kLineEastLimit = 30640.0;

double clampTo(double x, double lo, double hi) { return std::max(lo, std::min(hi, x)); }
double zh() { return double(viewZoom) * screenHalfHeight; }

// The pointer held at a side edge scrolls ever faster the longer it stays; away from both edges
// the counts start again and the speed is `otherwise`.
Int edgeScroll(int mx, Byte& westRepeat, Byte& eastRepeat, int base, int step, Int otherwise) {
    Int speed = otherwise;
    if (mx < kEdge) {
        westRepeat = Byte(std::min(255, westRepeat + 1));
        // In the world view a count of 1 gives 300 + 16 x 1 = 316 units a second to the west; the
        // count stops at 255 so the Byte cannot wrap.
        speed = -(base + step * westRepeat);
    } else {
        westRepeat = 0;
    }
    if (mx > screenWidth - kEdge) {
        eastRepeat = Byte(std::min(255, eastRepeat + 1));
        speed = base + step * eastRepeat;
    } else {
        eastRepeat = 0;
    }
    return speed;
}
}  // namespace

double worldViewHeightPx() { return 0.9375 * zh(); }
double worldZoom() { return worldViewHeightPx() / kPlanHeight; }
double viewX() { return double(viewTrainPos) + double(viewOffsetX); }

double viewRelative(double x) { return x - viewX(); }

ViewRect worldViewRect() { return {0, 0, screenWidth, toInt(worldViewHeightPx())}; }

ViewRect dataBarRect() {
    return {0, toInt(worldViewHeightPx()) - 1, screenWidth, toInt(0.125 * screenHalfHeight) + 1};
}

ViewRect closeUpRect() {
    double top = worldViewHeightPx() + 0.125 * screenHalfHeight;
    // With an 800-pixel screen and viewZoom 1 the top is 375 + 50 = 425 and the height 475, so the
    // region ends at 900.
    return {0, toInt(top), screenWidth, toInt(screenHeight - worldViewHeightPx() + 0.125 * screenHalfHeight)};
}

void updateCamera() {
    // edgeScroll touches only the counts of the half the pointer is in; those of the other half
    // drain here.
    if (oddFrame != 0) {
        for (Byte* c : {&scrollLeftRepeat, &scrollRightRepeat, &consistLeftRepeat, &consistRightRepeat})
            if (*c != 0) *c = Byte(*c - 1);
    }

    if (crashVehicle != 0) {
        viewOffsetX = toFloat(double(vehPos[crashVehicle]) - viewTrainPos);
        focusVehicle = crashVehicle;
        consistScroll = vehConsistOfs[crashVehicle];
    }

    for (int i = 1; i <= 73; ++i) {
        if (vehTrain[i] == currentTrainId && crashVehicle == 0 && consistRebuildDelay == 0 &&
            std::abs(double(vehConsistOfs[i]) - consistScroll) < vehStripHalf[i]) {
            focusVehicle = Byte(i);
            break;
        }
    }
    if (consistRebuildDelay != 0) focusVehicle = currentTrain;

    const double v = vehSpeed[currentTrainId];
    const double p = vehPos[focusVehicle];
    const double halfViewUnits = screenHalfWidth / double(viewZoom);

    // World-view speed, whole units per second.
    Int s;
    // The view leads the focus vehicle by 8 x speed, 160 units at speed 20, and closes on that
    // point by at most 20 units a second.
    if (autoView != 0 && crashVehicle == 0 && std::abs(v) > 14) {
        s = toInt(clampTo(8 * v - (viewX() - p), -20, 20));
        if (std::abs(viewX() - p) > 0.625 * halfViewUnits) s = toInt(clampTo(-double(viewOffsetX), -25, 25));
    } else {
        // The speed equals the remaining gap, so the view slows as it nears the focus vehicle.
        s = toInt(clampTo(p - viewX(), -360, 360));
    }

    const int mx = MouseX(), my = MouseY();
    if (my < zh()) {
        s = edgeScroll(mx, scrollLeftRepeat, scrollRightRepeat, 300, 16, s);
        // A standing train with the pointer over the plan leaves the view where the player put it.
        if (autoView == 0 && scrollLeftRepeat == 0 && scrollRightRepeat == 0 && toInt(v) == 0) s = 0;
    }

    Int c = 0;
    if (my > zh()) c = edgeScroll(mx, consistLeftRepeat, consistRightRepeat, 100, 32, 0);
    if (autoView != 0 && std::abs(v) > 14) c = toInt(c + clampTo(200 * v, -1000, 1000));

    viewOffsetX = toFloat(double(viewOffsetX) + s * double(frameDt));
    consistScroll = toFloat(double(consistScroll) + c * double(frameDt));

    // The limits hold for the view's edges: with 320 units to each side, the middle stays at 480
    // or more.
    const double westBound = kLineWestLimit + halfViewUnits;
    const double eastBound = kLineEastLimit - halfViewUnits;
    if (viewX() < westBound) {
        viewOffsetX = toFloat(westBound - viewTrainPos);
        scrollLeftRepeat = 0;
    }
    if (viewX() > eastBound) {
        viewOffsetX = toFloat(eastBound - viewTrainPos);
        scrollRightRepeat = 0;
    }
    if (crashVehicle == 0) {
        const int id = currentTrainId;
        // The strip limits are shifted by the offset between the two vehicles; the shift is 0 when
        // both indices are the same.
        const double d = double(vehConsistOfs[id]) - vehConsistOfs[currentTrain];
        if (consistScroll < trainStripWest[id] + d) {
            consistScroll = toFloat(trainStripWest[id] + d);
            // A cleared count also hides the triangle that drawPointerMarks shows, and the next
            // push starts slowly.
            consistLeftRepeat = 0;
        }
        if (consistScroll > trainStripEast[id] + d) {
            consistScroll = toFloat(trainStripEast[id] + d);
            consistRightRepeat = 0;
        }
    }
}
