/*
 * Builds the line's tracks sample by sample: for one track and one sample, a chain of position
 * ranges picks the row that applies, and that row shapes the track there. X bends the heading Y, V
 * changes the grade, and the row helpers write heights, angles and grades into the shared tables
 * at the sample before k. LineBuildVars carries heading, turn and grade change from one call to
 * the next, so samples must come in rising order. Later tracks copy from lower-numbered ones, so
 * those have to be finished first.
 */
#include "sim/track_profiles.h"

#include <algorithm>
#include <cmath>

#include "core/run_state.h"

// Every decimal constant of the chains is a single-precision value (the f literals); expressions
// are worked out in double and rounded when they are stored. d() lifts a Float to double so that
// no product is formed in single precision by accident.
namespace {

// Points at the caller's variables and owns nothing. It is null until runTrackRow sets it,
// together with t and k, before a row function runs.
LineBuildVars* vars = nullptr;
int t = 0;  // the track being built
int k = 0;  // the sample being stepped to

inline double d(Float x) { return x; }
inline double sgn(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

// The track being built and finished tracks, at sample i.
inline Float& y(int i) { return trackHeight[i][t]; }
inline Float& a(int i) { return trackAngle[i][t]; }
inline Int& g(int i) { return trackGrade[i][t]; }
inline Float& yOf(int s, int i) { return trackHeight[i][s]; }
inline Float& aOf(int s, int i) { return trackAngle[i][s]; }
inline Int& gOf(int s, int i) { return trackGrade[i][s]; }

// Row actions; each writes the previous sample only.
inline void start(double h) {
    // A height of 0 means no track, so a row can call this at every sample: the first one after a
    // gap takes h, and a height already there is left alone.
    if (y(k - 1) == 0) y(k - 1) = toFloat(h);
}
// Overwrites on every call, unlike start, so a row that uses it over its whole range pins the
// track to h.
inline void hold(double h) { y(k - 1) = toFloat(h); }
inline void clear() { y(k - 1) = 0; }
inline void setG(Int n) { g(k - 1) = n; }
inline void join(int s) {
    // Height and heading are copied together, once, so the new track leaves s without a kink. The
    // grade is not copied.
    if (y(k - 1) == 0) {
        y(k - 1) = yOf(s, k - 1);
        vars->Y = aOf(s, k - 1);
        a(k - 1) = aOf(s, k - 1);
    }
}

// Tunnel events: each slot is written once.
inline void tunnelStarts(int i) {
    // 0 stands for not yet written. The conditions around these calls can stay true for many
    // samples, and the test keeps the first k.
    if (tunnelStart[i] == 0) tunnelStart[i] = k;
}
inline void tunnelStarts(int i, Int picTop) {
    // tunnelPicY is written by the end that is given a picTop, so a tunnel passes it at its start
    // or at its end, not at both.
    if (tunnelStart[i] == 0) {
        tunnelStart[i] = k;
        tunnelPicY[i] = picTop;
    }
}
inline void tunnelEnds(int i) {
    if (tunnelEnd[i] == 0) tunnelEnd[i] = k;
}
inline void tunnelEnds(int i, Int picTop) {
    if (tunnelEnd[i] == 0) {
        tunnelEnd[i] = k;
        tunnelPicY[i] = picTop;
    }
}

// A track that runs beside track 1 on its smaller-y side, tapering into it at both ends.
struct ParallelRun {
    // Between From and To a half cosine wave widens the gap D from 0 to amp * 2 * 1.28. For run 1
    // that is 7.5 * 2 * 1.28 = 19.2.
    float riseFrom, riseTo, riseAmp, riseRate;
    float fallFrom, fallTo, fallAmp, fallRate;
    float fallRef;            // the u at which the falling formula's cosine is taken from
    bool fallUsesCosPlusOne;  // runs 2-4 fall as amp * (Cos(...) + 1), run 1 as amp * (1 - Cos(...))
    int n;                    // half width of the window that averages track 1's heading
    float cutIn;
    bool cutInUsesL;          // run 4 cuts in at the heading L of step 5
    float cutOut;
};

// In each row rate times range is 180 degrees, half a wave: 0.2 * 900 in run 1, 0.16 * 1125 in run
// 3, 0.15 * 1200 in run 4. If a range is changed without its rate, the taper stops short of its
// end or runs past it.
constexpr ParallelRun kParallelRuns[4] = {
    {2.48f, 2.68f, 7.5f, 900, 3.28f, 3.48f, 7.5f, 900, 3.48f, false, 1, 2.48f, false, 3.48f},
    {17.35f, 17.55f, 7, 900, 18, 18.2f, 7, 900, 18, true, 1, 17.352f, false, 18.198f},
    {22.18f, 22.34f, 8.8f, 1125, 22.73f, 22.89f, 8.8f, 1125, 22.73f, true, 1, 22.183f, false, 22.887f},
    {23.62f, 23.77f, 10, 1200, 24.07f, 24.22f, 10, 1200, 24.07f, true, 9, 23.623f, true, 24.217f},
};

// Places track 2 at distance D from track 1, measured square to the main line. Where neither range
// below applies, D keeps its last value, which carries the full gap through the middle of the run.
void parallelRun(int run) {
    const ParallelRun& r = kParallelRuns[run - 1];
    // The names bind by position, so they depend on the member order of LineBuildVars, and
    // assigning to one changes the caller's variable.
    auto& [u, X, Y, D, P, Q, V] = *vars;
    const double U = u;
    if (u > r.riseFrom && u < r.riseTo)
        D = toFloat(d(r.riseAmp) * (1 - CosDeg((U - d(r.riseFrom)) * d(r.riseRate))) * d(1.28f));
    if (u > r.fallFrom && u < r.fallTo) {
        // Both forms start at 2 and end at 0. Run 1 at u = 3.28 has 1 - cos(-180) = 2, and run 2
        // at u = 18 has cos(0) + 1 = 2.
        double c = CosDeg((U - d(r.fallRef)) * d(r.fallRate));
        D = toFloat(d(r.fallAmp) * (r.fallUsesCosPlusOne ? c + 1 : 1 - c) * d(1.28f));
    }
    double S = 0;
    // S / (2n + 1) is the mean cosine of track 1's heading around k, and the offset in y is D
    // divided by it. At a heading of 60 degrees the cosine is 0.5, so a gap of 19.2 needs 38.4 in
    // y. The window reaches to k + n, so track 1 must already be built beyond the current sample.
    for (int j = -r.n; j <= r.n; ++j) S += CosDeg(aOf(1, k + j));
    hold(d(yOf(1, k - 1)) - (2 * r.n + 1) * d(D) / S);
    setG(gOf(1, k - 1));
    // Heights are placed directly here, so the heading has to be worked back from the last two of
    // them.
    Y = toFloat(ATanDeg(d(y(k - 1)) - d(y(k - 2))));
    const Float L = toFloat(ATanDeg(d(yOf(1, k - 1)) - d(yOf(1, k - 2))));
    // After a cleared sample y(k - 2) is 0 and the slope comes out near 90 degrees; track 1's
    // heading is used in its place.
    if (std::fabs(d(Y) - d(L)) > 16) Y = L;
    // Where D is close to 0 the two tracks would lie on each other, so track 2 is taken out again
    // at both ends of the run. Y still follows track 1, so the heading fits when the track
    // appears.
    if (u < r.cutIn) {
        clear();
        Y = r.cutInUsesL ? L : toFloat(ATanDeg(d(yOf(1, k)) - d(yOf(1, k - 1))));
    }
    if (u > r.cutOut) {
        clear();
        Y = toFloat(ATanDeg(d(yOf(1, k + 1)) - d(yOf(1, k))));
    }
}

// ---- Track 1: the main line, with all eight tunnels ----
void track1() {
    auto& [u, X, Y, D, P, Q, V] = *vars;
    const double U = u;
    // A row tests its upper limit, and its lower limit is that of the row before. The rows must
    // therefore stay in rising order, and moving one limit changes two rows.
    if (u < 0.175f) { clear(); X = 0; Y = 0; if (u > 0.003f) V = 0; }
    else if (u < 0.85f) { start(171 * d(1.558f)); X = 0; Y = 0; }
    else if (u < 0.95f) { X = 0.005f; }
    else if (u < 1.05f) { X = -0.005f; }
    else if (u < 1.395f) { hold(171 * d(1.802f)); X = 0; Y = 0; }
    else if (u < 3.995f) {
        // Y is a sine that starts at u = 1.4 with a wave of 360 / 424 = 0.849. It rises through 0
        // at about 1.825 and falls through 0 at about 2.249, which is where tunnel 0 begins and
        // ends. The tests on u skip the earlier samples that would also match.
        if (u > 1.7f && Y >= 0.2f) tunnelStarts(0);
        if (u > 2.2f && Y <= 0.2f) tunnelEnds(0, 0);
        if (u < 1.4f && V == 0) V = 1;
        if (u > 2.4f && V > 0) V = -2;
        Y = toFloat(SinDeg(d(423.9888f) * (U - d(1.4f))) * d(-44.4042f));
        X = 0;
        P = 171;
        // Has to come after the V = -2 rule: a V of 2 left by the last sample is positive, so that
        // rule turns it to -2, and this line sets it to 2 again until the grade is above 0.
        if (u > 3.3f) { if (g(k - 1) <= 0) V = 2; else V = 0; }
        // The third wave ends at u = 1.4 + 1080 / 424 = 3.947. From there the sine would turn the
        // track once more, so Y is held at 0 until the row ends.
        if (u > 3.8f && Y <= 0) Y = 0;
    }
    else if (u < 4.098f) { start(y(k - 1)); }
    else if (u < 4.175f) { X = -0.0052f; setG(0); }
    else if (u < 4.25f) { X = 0.0052f; }
    else if (u < 4.552f) { X = 0; Y = 0; }
    else if (u < 4.627f) { X = 0.00547f; }
    else if (u < 4.702f) { X = -0.00547f; }
    else if (u < 4.71f) { start(171 * d(1.802f)); X = 0; Y = 0; if (u > 4.6f) V = -1; }
    else if (u < 4.894f) { X = -0.009f; if (Y <= -60) X = 0; }
    else if (u < 5.25f) { X = 0.009f; if (Y >= 0) { X = 0; Y = 0; } }
    else if (u < 5.35f) { X = 0; Y = 0; V = 1; }
    else if (u < 5.36f) { X = 0.0067f; }
    else if (u < 6.25f) { if (Y > 60) X = -X; if (Y < -60) X = -X; }
    else if (u < 6.438f) { if (Y > 42.2932f) X = 0; if (u > 6.35f) V = -1; }
    else if (u < 6.98f) {
        X = -0.0072f;
        if (Y <= 0) { X = 0; Y = 0; }
        if (u > 6.569f) tunnelStarts(1, toInt(d(y(k - 1)) - 78));
    }
    else if (u < 7.12f) { X = -0.0067f; if (u > 6.994f) tunnelEnds(1); }
    else if (u < 7.65f) { if (Y < -60.04f) X = -X; if (Y > 60) X = -X; if (u > 7.28f) V = 1; }
    else if (u < 7.8f) { X = -0.0068f; if (Y <= 0) { Y = 0; X = 0; } if (g(k - 1) >= 0) V = 0; }
    else if (u < 7.9f) { start(171 * d(1.802f)); X = 0; Y = 0; V = 0; }
    else if (u < 8) { X = -0.0067f; }
    else if (u < 8.2f) { if (Y <= -60) X = 0.0067f; }
    else if (u < 8.4f) { if (Y >= 0) { X = 0; Y = 0; } }
    else if (u < 8.7f) { X = 0; Y = 0; }
    else if (u < 8.988f) { X = 0.0068f; if (Y >= 45) X = 0; if (u > 8.8f) V = 2; }
    else if (u < 9.2f) { X = -0.0076f; if (Y < 0) X = -0.009f; }
    else if (u < 9.8f) {
        // The signs are fixed, unlike in the X = -X rows, so samples that stay past a limit keep
        // the same turn instead of flipping it at each step.
        if (Y > 45) X = -0.01f;
        if (Y < -61.01695f) X = 0.0125f;
        if (u > 9.4f) V = -2;
        if (u > 9.79f) V = -1;
    }
    else if (u < 10.022f) { if (Y > 41.76334f) X = 0; }
    else if (u < 10.05f) { X = -0.005f; }
    else if (u < 10.7f) { if (Y < -32.72727f) X = 0.008f; if (Y > 40) X = -0.01f; }
    else if (u < 11.06f) { if (Y < -40) X = 0.01f; if (Y > 40) X = -0.01f; }
    else if (u < 11.1f) { X = -0.0024f; }
    else if (u < 11.55f) {
        if (u > 11.44f) tunnelStarts(2, 0);
        if (d(y(k - 1)) <= 171 * d(0.72f)) X = 0.0084f;
        // Follows the height test, so the bend stops at 45 degrees even while y is still at or
        // under 171 * 0.72 = 123.12.
        if (Y >= 45) X = 0;
        V = 1;
    }
    else if (u < 11.77f) {
        if (u > 11.71f) tunnelEnds(2);
        // Once y is over 171 * 1.402 = 239.742 the track starts to flatten, and the next line
        // levels it when the heading has come down to 0.
        if (d(y(k - 1)) > 171 * d(1.402f)) X = -0.00658f;
        if (Y <= 0) { X = 0; Y = 0; }
    }
    else if (u < 12.003f) { Y = 0; X = 0; if (u > 11.97f) { setG(0); V = 0; } hold(171 * d(1.802f)); }
    else if (u < 12.15f) { X = -0.0067f; }
    else if (u < 12.28f) { X = 0; }
    else if (u < 12.44f) { X = 0.0067f; if (Y >= 0) { X = 0; Y = 0; } }
    else if (u < 12.48f) { Y = 0; X = 0; }
    else if (u < 12.7f) { X = 0.005f; }
    else if (u < 13) { if (u > 12.7f) V = 2; X = -0.006f; }
    else if (u < 13.22f) { X = 0.007f; }
    else if (u < 13.506f) {
        X = -0.004f;
        if (u > 13.39f) tunnelStarts(3, toInt(d(y(k - 1)) - 80));
        if (u > 13.44f) V = -2;
    }
    else if (u < 13.706f) { X = 0.003f; }
    else if (u < 13.98f) { X = -0.0025f; if (u > 13.88f) tunnelEnds(3); }
    else if (u < 14.18f) { X = 0.003f; }
    else if (u < 14.6f) { X = -0.000625f; if (Y <= 0) { Y = 0; X = 0; } }
    else if (u < 15.63f) { hold(171 * d(1.802f)); if (u > 14.615f) V = 1; Y = 0; X = 0; }
    else if (u < 18.9f) {
        // This sine starts at u = 15.631 with a wave of 360 / 504.2 = 0.714. Y falls through 0 at
        // about 16.345 and is back at 0 at about 16.702, the two ends of tunnel 4.
        if (u > 16.1f && Y <= -0.2f) tunnelStarts(4);
        if (u > 16.6f && Y >= -0.2f) tunnelEnds(4, toInt(d(y(k - 1)) - 60));
        if (u > 16.6f) V = -1;
        Y = toFloat(SinDeg(d(504.2028f) * (U - d(15.631f))) * d(-52.13916f));
        X = 0;
        // The steering row that comes next turns about P, so 171 serves as its middle height until
        // it has found a bend to measure from.
        P = 171;
    }
    else if (u < 20) {
        // Steering row: out of the bends toward the level 171 x 1.802.
        if (u > 19.84f && Y >= 0.2f) tunnelStarts(5, 0);
        // Comparing samples two apart shows that y has just passed a smallest value near k - 3. D
        // keeps that height, Q is the target 308.142, and P lies half way between them.
        if (y(k - 1) > y(k - 3) && y(k - 3) < y(k - 5)) {
            D = y(k - 3);
            Q = toFloat(171 * d(1.802f));
            P = toFloat(0.5 * (d(D) + d(Q)));
            // The turn is sharper the later the bend is found: at u = 19.7 it is 0.002 / 0.2 =
            // 0.01, and 0.015 is the cap from about 19.77 on.
            X = toFloat(std::min(d(0.015f), d(0.002f) / (d(19.9f) - U)));
        }
        // Farther than 4 from Q, the turn points toward P with a strength of at least 0.007. A
        // track that starts level at D bends one way up to P and back by the same amount after it,
        // so it nears Q about level; there the weaker fixed turn takes over.
        if (std::fabs(d(y(k - 1)) - d(Q)) > 4) {
            X = toFloat(sgn(d(P) - d(y(k - 1))) * std::max(d(0.007f), std::fabs(d(X))));
            if (y(k - 1) < P) X = std::fabs(X);
            if (y(k - 1) > P) X = -std::fabs(X);
        } else {
            X = -0.00374f;
        }
        V = 1;
    }
    else if (u < 20.092f) { X = 0; if (g(k - 1) >= 0) V = 0; }
    else if (u < 20.192f) { X = -0.00745f; }
    else if (u < 20.493f) { if (u > 20.2f && Y <= 0.2f) tunnelEnds(5); X = 0; }
    else if (u < 20.593f) { X = 0.00745f; }
    else if (u < 20.697f) { X = 0; }
    else if (u < 20.797f) { X = 0.009f; }
    else if (u < 21.02f) { X = 0; }
    else if (u < 21.2245f) { X = -0.009f; V = 1; }
    else if (u < 21.4545f) { X = 0; }
    else if (u < 22.152f) {
        if (Y < -60.75f) X = 0;
        if (Y > 60) X = 0;
        // Height outranks heading here. With y under 88.92 the track turns back toward larger y
        // even if a line above has just stopped the turn, and goes on until Y passes 60. Over
        // 253.08 the next line does the opposite, and between the two heights the last X carries
        // on unless a heading limit stops it.
        if (d(y(k - 1)) < 171 * d(0.52f)) { X = 0.012f; if (Y > 60) X = 0; }
        if (d(y(k - 1)) > 171 * d(1.48f)) { X = -0.012f; if (Y < -56.25f) X = 0; }
        // The grade has been changing since an earlier row set V, and this stops it once it has
        // reached 1010.
        if (g(k - 1) >= 1010) V = 0;
    }
    else if (u < 22.9f) {
        // w is 0 at the start of the row, u = 22.152. The sine runs through nearly two waves of
        // 360 / 939.651 = 0.383, while 4.25 * w tilts them by up to 3.2 degrees at u = 22.9.
        double w = U - d(22.17f) + d(0.018f);
        Y = toFloat(SinDeg(d(939.651f) * w) * d(35.52338f) + d(4.25f) * w);
        X = 0;
    }
    else if (u < 23.725f) {
        if (u > 22.925f) V = -1;
        if (Y < -60) X = 0;
        if (Y > 48) X = 0;
        // The same zigzag as before the sine row, now between the heights 99.18 and 270.18.
        if (d(y(k - 1)) < 171 * d(0.58f)) { X = 0.012f; if (Y > 48) X = 0; }
        if (d(y(k - 1)) > 171 * d(1.58f)) { X = -0.012f; if (Y < -60) X = 0; }
        if (u > 23.5f && Y > 48) X = 0;
    }
    else if (u < 24.15f) {
        if (u > 23.93f) tunnelStarts(6, 0);
        if (d(y(k - 1)) > 171 * d(1.402f)) X = -0.00751f;
        // The bend ends at -45 degrees, the heading that the following short row then pins
        // exactly.
        if (Y <= -45) X = 0;
    }
    else if (u < 24.19f) { Y = -45; X = 0; }
    else if (u < 26.48f) {
        if (u > 24.24f) tunnelEnds(6);
        // At w = 0 the first sine gives -44.4042 * sin(80.214) = -43.8 and the second gives 0.
        // That is close to the -45 held just before, so the heading hardly jumps.
        double w = U - d(24.19f);
        Y = toFloat(SinDeg(d(870.8958f) * w + d(80.214f)) * d(-44.4042f) +
                    SinDeg(d(263.5606f) * w) * d(14.3239f));
        if (u > 24.25f && g(k - 1) <= -1100) V = 0;
        if (u > 25.4f) V = 1;
        // Must follow the line above, which sets V to 1 at each sample past 25.4. The grade then
        // rises until it reaches 0, and from 25.9 on it is levelled there.
        if (u > 25.9f && g(k - 1) >= 0) { setG(0); V = 0; }
    }
    else if (u < 26.81f) { X = -0.00226f; if (u > 26.55f && Y <= 0) { Y = 0; X = 0; } }
    else if (u < 27.81f) {
        // The turn of -0.00226 set by the row before goes on into this one until the heading
        // reaches 0.
        if (Y <= 0) { Y = 0; X = 0; }
        if (u > 26.935f) tunnelStarts(7, toInt(d(y(k - 1)) - 220));
        if (u > 27.383f) tunnelEnds(7);
    }
    else { clear(); Y = 0; X = 0; }
}

// Removes track 2 at the previous sample and stops it turning and climbing.
inline void endStretch() {
    // clear() alone would leave the old heading, turn and grade change in the variables, and the
    // next start() would set off with them.
    vars->Y = 0;
    vars->X = 0;
    clear();
    setG(0);
    vars->V = 0;
}

// ---- Track 2: loops and sidings beside the main line ----
void track2() {
    // Track 1 is read at fixed samples such as 6277, 7987 and 20480 and, through parallelRun,
    // beyond k, so it must be complete before this track is begun.
    auto& [u, X, Y, D, P, Q, V] = *vars;
    if (u < 0.175f) { clear(); X = 0; Y = 0; if (u > 0.003f) V = 0; }
    else if (u < 0.85f) { start(171 * d(1.432f)); X = 0; Y = 0; }
    else if (u < 0.95f) { X = 0.005f; }
    else if (u < 1) { X = 0; }
    else if (u < 1.1f) { X = -0.005f; }
    else if (u < 2.47f) { clear(); X = 0; Y = 0; }
    else if (u < 3.5f) { parallelRun(1); }
    else if (u < 4.098f) { endStretch(); }
    else if (u < 4.1f) { start(yOf(1, k - 1)); }
    else if (u < 4.71f) { X = 0; }
    else if (u < 6.13f) { Y = 0; X = 0; clear(); }
    else if (u < 6.32f) { start(yOf(1, 6277)); setG(gOf(1, k - 1)); }
    else if (u < 6.33f) { X = 0.0121f; V = 3; }
    else if (u < 6.58f) { if (Y >= 40) X = -X; if (Y <= -40) X = -X; if (u > 6.475f) V = -3; }
    else if (u < 6.64f) { if (Y >= 0) X = 0.0182f; }
    else if (u < 6.87f) { if (Y >= 60) X = -X; if (Y <= -60) X = -X; }
    else if (u < 6.93f) { if (Y >= 0) X = 0.014f; }
    else if (u < 7.12f) { if (Y >= 45) X = -X; if (Y <= -42.85f) X = -X; if (u > 7.08f) V = 2; }
    else if (u < 7.25f) { X = 0.01f; if (Y >= 0) { Y = 0; X = 0; } }
    else if (u < 7.375f) { Y = 0; }
    else if (u < 7.9f) { Y = 0; X = 0; clear(); }
    else if (u < 7.96f) { start(yOf(1, 7987)); setG(0); V = 0; }
    else if (u < 8) { X = -0.0082f; }
    else if (u < 8.128f) { if (Y <= -60) X = 0; }
    else if (u < 8.31f) { X = 0.007546f; if (Y >= 0) { X = 0; Y = 0; } }
    else if (u < 8.5f) { /* no action */ }
    else if (u < 8.57f) { X = -0.0052f; }
    else if (u < 8.65f) {
        // Half way in y between tracks 1 and 2, both taken at sample 8652, the turn reverses, so
        // the second half of the S-bend mirrors the first. That sample of this same track has to
        // be built by the time the row runs.
        if (d(y(k - 1)) <= (d(yOf(1, 8652)) + d(yOf(2, 8652))) / 2) X = 0.0052f;
    }
    else if (u < 8.725f) { Y = 0; X = 0; clear(); }
    else if (u < 12) { Y = 0; X = 0; clear(); }
    else if (u < 12.003f) { hold(yOf(1, k - 1)); }
    else if (u < 12.05f) { Y = 0; X = 0; }
    else if (u < 12.2f) { X = -0.0067f; setG(0); V = 0; }
    else if (u < 12.295f) { X = 0; }
    else if (u < 12.54f) { X = 0.007f; if (Y >= 0) { X = 0; Y = 0; } }
    else if (u < 12.675f) { X = 0.007f; }
    else if (u < 14.633f) { endStretch(); }
    else if (u < 14.636f) { hold(yOf(1, k - 1)); setG(gOf(1, k - 1)); }
    else if (u < 14.71f) { X = -0.004f; setG(gOf(1, k - 1)); }
    else if (u < 14.785f) { X = 0.004f; setG(gOf(1, k - 1)); }
    else if (u < 15.217f) { X = 0; Y = 0; setG(gOf(1, k - 1)); }
    else if (u < 15.292f) { X = 0.004f; setG(gOf(1, k - 1)); }
    else if (u < 15.367f) { X = -0.004f; }
    else if (u < 17.35f) { endStretch(); }
    else if (u < 18.2f) { parallelRun(2); }
    else if (u < 20.1f) { endStretch(); }
    else if (u < 20.175f) { hold(yOf(1, 20480)); X = 0; }
    else if (u < 20.275f) { X = -0.00745f; }
    else if (u < 20.573f) { X = 0; }
    else if (u < 20.6795f) { X = 0.0069f; }
    else if (u < 22.177f) { endStretch(); }
    else if (u < 22.89f) { parallelRun(3); }
    else if (u < 23.598f) { endStretch(); }
    else if (u < 24.22f) { parallelRun(4); }
    else if (u < 24.62f) { endStretch(); }
    else if (u < 24.78f) {
        // This narrow range covers the start of the branch. Track 1 is in a bend here, with a
        // heading of about -31 degrees at u = 24.62, so height, heading and grade are all copied;
        // starting level would leave a kink. After that X turns the track away.
        if (u < 24.621f) {
            hold(yOf(1, k - 1));
            Y = aOf(1, k - 1);
            a(k - 1) = aOf(1, k - 1);
            setG(gOf(1, k - 1));
        }
        X = -0.002f;
    }
    else if (u < 24.97f) { X = 0.01f; }
    else if (u < 25.075f) { X = -0.015f; }
    else if (u < 25.27f) { X = 0.0075f; V = -1; }
    else if (u < 25.473f) { X = -0.00881f; }
    else if (u < 25.476f) { endStretch(); }
    else if (u < 26.848f) { X = 0.001f; }
    else if (u < 26.91f) { endStretch(); }
    else if (u < 27.01f) { start(yOf(1, k - 1)); X = -0.0025f; }
    else if (u < 27.11f) { X = 0.0025f; }
    else if (u < 27.81f) { X = 0; Y = 0; }
    else { endStretch(); }
}

// ---- Track 3: station tracks and sidings ----
void track3() {
    // Reads tracks 1 and 2, so both must be complete. start() gives a height but no heading, so a
    // row that begins on a slope sets Y as well, such as -44.88778 from u = 12.028.
    auto& [u, X, Y, D, P, Q, V] = *vars;
    if (u < 0.25f) { clear(); X = 0; Y = 0; if (u > 0.003f) V = 0; }
    else if (u < 0.325f) { start(171 * d(1.558f)); X = -0.00463f; }
    else if (u < 0.4f) { X = 0.00463f; }
    else if (u < 0.429f) { clear(); X = 0; Y = 0; }
    else if (u < 0.434f) { start(171 * d(0.7f)); }
    else if (u < 0.494f) { X = 0.01f; }
    else if (u < 0.55f) { X = 0; }
    else if (u < 0.61f) { X = -0.01f; }
    else if (u < 0.63f) { clear(); X = 0; Y = 0; }
    else if (u < 0.635f) { start(171 * d(0.3f)); }
    else if (u < 0.705f) { X = 0.01018f; }
    else if (u < 0.745f) { X = 0; }
    else if (u < 0.815f) { X = -0.01018f; }
    else if (u < 0.84f) { clear(); X = 0; Y = 0; }
    else if (u < 0.85f) { start(171 * d(1.432f)); X = 0; Y = 0; }
    else if (u < 0.95f) { X = -0.0077f; }
    else if (u < 1.031f) { X = 0; }
    else if (u < 1.131f) { X = 0.0077f; }
    else if (u < 1.4f) { clear(); X = 0; Y = 0; }
    else if (u < 4.01f) { Y = 0; X = 0; setG(0); V = 0; }
    else if (u < 4.25f) { start(yOf(1, 4403)); Y = 0; X = 0; setG(0); }
    else if (u < 7.76f) { Y = 0; X = 0; clear(); if (u > 7.75f) { setG(-500); V = 1; } }
    else if (u < 8.303f) { start(yOf(1, 8601)); }
    else if (u < 9.02f) { endStretch(); }
    else if (u < 9.15f) { start(yOf(1, 10028)); setG(525); V = 0; }
    else if (u < 9.225f) { X = -0.005f; }
    else if (u < 9.425f) { X = 0.005f; }
    else if (u < 9.6522f) { X = -0.005f; }
    else if (u < 9.7f) { X = 0.005f; }
    else if (u < 9.7935f) { if (Y >= 0) { Y = 0; X = 0; } }
    else if (u < 10.47f) { Y = 0; X = 0; clear(); }
    else if (u < 10.6215f) { start(171 * d(0.25f)); setG(-490); V = -2; }
    else if (u < 10.628f) { X = 0.015f; }
    else if (u < 11.23f) { if (Y > 36) X = -0.012f; if (Y < -36) X = 0.015f; if (u > 10.92f) V = 1; }
    else if (u < 11.3f) { X = -0.005f; }
    else if (u < 11.32f) { Y = 0; X = 0; clear(); }
    else if (u < 12.028f) { endStretch(); }
    else if (u < 12.195f) { start(171 * d(1.569f)); Y = -44.88778f; X = 0; }
    else if (u < 12.428f) { X = 0.00792f; if (Y >= 0) { X = 0; Y = 0; } }
    else if (u < 13.097f) { Y = 0; X = 0; clear(); }
    else if (u < 13.1f) { hold(171 * d(0.207f)); setG(-800); }
    else if (u < 13.7f) { X = 0; if (u > 13.3f) V = 5; if (g(k - 1) >= 0) { setG(0); V = 0; } }
    else if (u < 13.8f) { X = 0.004f; V = 2; }
    else if (u < 14) { X = -0.004f; V = 1; }
    else if (u < 14.1f) { X = 0.004f; }
    else if (u < 14.25f) { X = 0.003f; }
    else if (u < 14.55f) { X = -0.003f; V = -1; }
    else if (u < 14.72f) { X = 0.003f; if (Y >= 0) { X = 0; Y = 0; } }
    else if (u < 15.44f) { X = 0; if (u > 15) V = -1; }
    else if (u < 20.155f) { endStretch(); }
    else if (u < 20.158f) { start(yOf(1, 20684)); Y = -33.8045f; X = 0; }
    else if (u < 20.161f) { X = 0; }
    else if (u < 20.454f) { X = 0; }
    else if (u < 20.598f) { X = 0.00773f; if (Y >= 0) { X = 0; Y = 0; } }
    else if (u < 23.6745f) { Y = 0; X = 0; clear(); setG(155); V = 0; }
    else if (u < 23.776f) {
        // The row before leaves Y at 0, which marks the first sample here. Y = 62 makes the test
        // fail from then on, so the height is set once and the track runs straight until u =
        // 23.744.
        if (std::fabs(d(Y)) < d(0.001f)) { hold(19); Y = 62; }
        if (u > 23.744f) X = -0.00812f;
    }
    else if (u < 24.04f) { Y = 0; X = 0; clear(); setG(-131); V = 0; }
    else if (u < 24.1615f) {
        // The same first-sample test, but here the track branches off track 2 with that track's
        // height and heading.
        if (std::fabs(d(Y)) < d(0.001f)) {
            hold(yOf(2, k - 1));
            Y = aOf(2, k - 1);
            a(k - 1) = aOf(2, k - 1);
        }
        X = -0.008f;
        if (Y <= -60) X = 0;
    }
    else if (u < 26.862f) { endStretch(); }
    else if (u < 26.872f) { start(171 * d(0.609f)); }
    else if (u < 27.162f) {
        X = 0.01f;
        if (Y >= 48.5f) X = 0;
        // From y = 171 * 1.3587 = 232.34 on, this overrides the two lines above and bends the
        // track back until it is level.
        if (d(y(k - 1)) >= 171 * d(1.3587f)) { X = -0.0099f; if (Y <= 0) { X = 0; Y = 0; } }
    }
    else if (u < 27.2f) { Y = 0; X = 0; clear(); }
    else if (u < 27.25f) { start(yOf(2, k - 1)); X = 0.0098f; }
    else if (u < 27.3f) { start(yOf(2, k - 1)); X = -0.0098f; }
    else if (u < 27.635f) { Y = 0; X = 0; clear(); }
    else if (u < 27.685f) { start(yOf(2, k - 1)); X = 0.0098f; }
    else if (u < 27.735f) { start(yOf(2, k - 1)); X = -0.0098f; }
    else { Y = 0; X = 0; clear(); }
}

// ---- Track 4 ----
void track4() {
    // Needs tracks 1, 2 and 3 finished. From u = 14.762 to 15.225 it copies track 3's grade at
    // each sample, so both climb alike while they part and run side by side.
    auto& [u, X, Y, D, P, Q, V] = *vars;
    // No height is written in this row, so the table has to hold 0 at these samples for the
    // start() of the next row to take effect.
    if (u < 0.391f) { Y = 0; X = 0; setG(0); V = 0; }
    else if (u < 0.9f) { start(171 * d(1.052f)); }
    else if (u < 1) { X = 0.005f; }
    else if (u < 1.2f) { X = 0; }
    else if (u < 1.3f) { X = -0.005f; }
    else if (u < 1.4f) { clear(); X = 0; Y = 0; setG(0); V = 0; }
    else if (u < 4.01f) { Y = 0; X = 0; setG(0); V = 0; }
    else if (u < 4.35f) { start(d(yOf(1, 4608)) - d(23.9f)); Y = 0; X = 0; setG(0); }
    else if (u < 4.425f) { X = 0.0052f; }
    else if (u < 4.495f) { X = -0.0052f; }
    else if (u < 7.76f) { Y = 0; X = 0; clear(); if (u > 7.75f) { setG(-500); V = 1; } }
    else if (u < 8.303f) { start(yOf(2, 8704)); }
    else if (u < 13.455f) { clear(); setG(0); V = 0; }
    else if (u < 13.46f) { hold(171 * d(0.207f)); }
    else if (u < 13.5f) { X = 0.006f; V = -2; }
    else if (u < 13.6f) { X = -0.001f; }
    else if (u < 13.7f) { X = 0.006f; }
    else if (u < 14) { X = -0.005f; if (Y <= 0) { X = 0; Y = 0; } if (u > 13.8f) V = 0; }
    else if (u < 14.15f) { X = 0.004f; }
    else if (u < 14.23f) { X = -0.006f; }
    else if (u < 14.334f) { X = 0.0055f; }
    else if (u < 14.563f) { X = -0.00303f; if (u > 14.46f) V = -1; }
    else if (u < 14.762f) { X = 0; Y = 0; clear(); }
    else if (u < 14.765f) { start(d(yOf(3, k - 1)) - d(0.01f)); setG(gOf(3, k - 1)); }
    else if (u < 14.84f) { X = 0.0052f; setG(gOf(3, k - 1)); }
    else if (u < 14.915f) { X = -0.0052f; setG(gOf(3, k - 1)); }
    else if (u < 15.15f) { X = 0; Y = 0; setG(gOf(3, k - 1)); }
    else if (u < 15.225f) { X = -0.0052f; setG(gOf(3, k - 1)); }
    else if (u < 15.3f) { X = 0.0052f; }
    else if (u < 20.065f) { endStretch(); }
    else if (u < 20.32f) { start(240.3f); Y = -19.3087f; X = 0; }
    else if (u < 20.3745f) { X = -0.00497f; }
    else if (u < 26.705f) { Y = 0; clear(); setG(0); X = 0; }
    else if (u < 26.9523f) { join(1); X = -0.0052f; }
    else if (u < 27.325f) { X = 0.0069f; if (Y >= 0) { X = 0; Y = 0; } }
    else if (u < 27.825f) { X = 0; }
    else { Y = 0; X = 0; clear(); }
}

// ---- Track 5: also the level track through both turntables ----
void track5() {
    // The gap before u = 14.36 sets the grade to -800. From there V = 3 raises it, and past 14.635
    // the climb stops once it has met track 3's grade. A later stretch starts from track 4's
    // height, so both tracks must be built first.
    auto& [u, X, Y, D, P, Q, V] = *vars;
    if (u < 0.3f) { Y = 0; X = 0; setG(0); V = 0; }
    else if (u < 1.48f) { start(171 * d(0.7f)); }
    else if (u < 1.5f) { clear(); X = 0; Y = 0; setG(0); V = 0; }
    else if (u < 4.062f) { Y = 0; X = 0; setG(0); V = 0; clear(); }
    else if (u < 4.14f) { start(234); Y = 0; X = 0; setG(0); }
    else if (u < 4.215f) { X = 0.0052f; }
    else if (u < 4.29f) { X = -0.0052f; }
    else if (u < 12.155f) { endStretch(); }
    else if (u < 12.255f) { start(189); Y = -45; X = 0; }
    else if (u < 12.355f) { X = 0.0101f; if (Y >= 0) { X = 0; Y = 0; } }
    else if (u < 14.36f) { X = 0; Y = 0; clear(); setG(-800); }
    else if (u < 14.56f) { start(24); Y = 0; X = 0; V = 3; }
    else if (u < 14.635f) { X = 0.00325f; }
    else if (u < 14.705f) { X = -0.00325f; if (g(k - 1) >= gOf(3, k - 1)) V = 0; }
    else if (u < 20.04f) { endStretch(); }
    else if (u < 20.354f) { start(171 * d(0.6f)); X = 0; }
    else if (u < 20.443f) { X = -0.00834f; }
    else if (u < 26.53f) { endStretch(); }
    else if (u < 27.116f) { start(171 * d(0.609f)); X = 0; }
    else if (u < 27.28f) { Y = 0; X = 0; clear(); }
    else if (u < 27.38f) { start(yOf(4, k - 1)); X = -0.00815f; }
    else if (u < 27.825f) { X = 0.00815f; if (Y >= 0) { X = 0; Y = 0; } }
    else { Y = 0; X = 0; clear(); }
}

// ---- Track 6: stall tracks at -18 degrees ----
void track6() {
    // Near u = 1.4 the turn of -0.01 can carry the heading a little past -18, so Y is set back to
    // exactly -18 and the rest of the stretch runs straight.
    auto& [u, X, Y, D, P, Q, V] = *vars;
    if (u < 0.3f) { Y = 0; X = 0; setG(0); V = 0; }
    else if (u < 0.77f) { start(171 * d(0.175f)); }
    else if (u < 0.92f) { X = 0.00515f; }
    else if (u < 0.93f) { clear(); setG(0); V = 0; }
    else if (u < 1.01f) { start(88); X = -0.0095f; if (Y <= 0) { X = 0; Y = 0; } setG(0); V = 0; }
    else if (u < 1.115f) { clear(); X = 0; Y = 0; setG(0); V = 0; }
    else if (u < 1.2f) { start(143.5f); }
    else if (u < 1.475f) { X = -0.01f; if (Y <= -18) { X = 0; Y = -18; } }
    else if (u < 1.55f) { Y = 0; X = 0; clear(); }
    else if (u < 26.535f) { Y = 0; X = 0; setG(0); V = 0; clear(); }
    else if (u < 26.764f) { start(168.4f); Y = -18; X = 0; }
    else if (u < 27.2f) { Y = 0; X = 0; clear(); }
    else if (u < 27.205f) { start(171 * d(0.609f)); }
    else if (u < 27.305f) { X = 0.008f; }
    else if (u < 27.81f) { X = -0.008f; if (Y <= 0) { X = 0; Y = 0; } }
    else { Y = 0; X = 0; clear(); }
}

// ---- Track 7: stall tracks at +18 degrees ----
void track7() {
    // The second +18 stretch starts at y = 40.4 and its counterpart on track 6 at 168.4, each
    // about 64 from the 104.139 of track 5. At u = 27.2977 join(6) takes over track 6's height and
    // heading, so that track has to be built first.
    auto& [u, X, Y, D, P, Q, V] = *vars;
    if (u < 0.3f) { Y = 0; X = 0; setG(0); V = 0; }
    else if (u < 0.825f) { start(171 * d(0.3f)); }
    else if (u < 0.95f) { X = 0.0075f; }
    else if (u < 1.066f) { X = 0; }
    else if (u < 1.129f) { X = -0.0075f; }
    else if (u < 1.26f) { clear(); X = 0; Y = 0; setG(0); V = 0; }
    else if (u < 1.475f) { start(110); Y = 18; X = 0; }
    else if (u < 1.55f) { Y = 0; X = 0; clear(); }
    else if (u < 26.535f) { Y = 0; X = 0; setG(0); V = 0; clear(); }
    else if (u < 26.764f) { start(40.4f); Y = 18; X = 0; }
    else if (u < 27.2977f) { Y = 0; X = 0; clear(); }
    else if (u < 27.302f) { join(6); X = -0.0095f; }
    else if (u < 27.81f) { X = -0.0095f; if (Y <= 0) { X = 0; Y = 0; } }
    else { Y = 0; X = 0; clear(); }
}

}  // namespace

// sample must be at least 1, because the helpers write to the sample before it. Rows also look
// back, in the steering row as far as sample - 5, so a track's samples have to be built without
// skipping.
void runTrackRow(LineBuildVars& v, int track, int sample) {
    // The row functions take no arguments and read these three instead, so they are set before the
    // switch, and two builds cannot run at the same time.
    vars = &v;
    t = track;
    k = sample;
    switch (track) {
    case 1: track1(); break;
    case 2: track2(); break;
    case 3: track3(); break;
    case 4: track4(); break;
    case 5: track5(); break;
    case 6: track6(); break;
    case 7: track7(); break;
    // A track number outside 1 to 7 leaves the tables and the variables unchanged.
    default: break;
    }
}
