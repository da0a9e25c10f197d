// The generated files against the registry and against the line they are painted for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "assets_fixture.h"
#include "core/run_state.h"
#include "screen/lamp_posts.h"
#include "screen/play_session.h"
#include "sim/dynamics.h"
#include "sim/line_builder.h"

using namespace assets_test;

namespace {

bool black(uint32_t p) { return PixelR(p) == 0 && PixelG(p) == 0 && PixelB(p) == 0; }
// What the game sees after its mask: transparent where the alpha is 0 or the colour pure black.
bool opaqueAfterMask(uint32_t p) { return PixelA(p) > 0 && !black(p); }
int brightness(uint32_t p) { return PixelR(p) + PixelG(p) + PixelB(p); }

TEST(AssetFiles, EveryFileDecodesToItsRegisteredShape) {
    for (const artgen::Entry& e : artgen::kFiles) {
        SCOPED_TRACE(e.name);
        if (e.format == artgen::PNG || e.format == artgen::JPEG) {
            std::vector<uint8_t> bytes = readArt(e.name);
            const bool isPng = bytes.size() > 8 && std::memcmp(bytes.data(), "\x89PNG", 4) == 0;
            const bool isJpeg = bytes.size() > 3 && bytes[0] == 0xFF && bytes[1] == 0xD8;
            EXPECT_EQ(isPng, e.format == artgen::PNG);
            EXPECT_EQ(isJpeg, e.format == artgen::JPEG);
            Pixmap pm = decodePicture(e.name);
            EXPECT_EQ(pm.width, e.width);
            EXPECT_EQ(pm.height, e.height);
        } else {
            Pcm p = decodeSound(e.name);
            EXPECT_EQ(p.channels, e.channels);
            EXPECT_EQ(p.rate, e.rate);
            EXPECT_NEAR(double(p.frames()) / p.rate, e.seconds, 0.005);
        }
    }
}

// A masked picture must not carry pure black where it means to be opaque: the game's mask would
// punch a hole there. In PNGs the painted area is the alpha; in JPEGs (no alpha) a black pixel
// surrounded by painted ones is such a hole.
TEST(AssetFiles, MaskedPicturesHaveNoBlackInsideTheirOpaqueArea) {
    for (const artgen::Entry& e : artgen::kFiles) {
        if (!e.masked) continue;
        SCOPED_TRACE(e.name);
        Pixmap pm = decodePicture(e.name);
        long holes = 0;
        for (int y = 0; y < pm.height; y++)
            for (int x = 0; x < pm.width; x++) {
                uint32_t p = pm.at(x, y);
                if (!black(p)) continue;
                if (e.format == artgen::PNG) {
                    holes += PixelA(p) > 0;
                } else if (x > 0 && y > 0 && x + 1 < pm.width && y + 1 < pm.height) {
                    // Painted neighbours, not the faint fringes JPEG leaves along the edge.
                    auto painted = [&](int u, int v) { return brightness(pm.at(u, v)) > 90; };
                    bool enclosed = painted(x - 1, y) && painted(x + 1, y) && painted(x, y - 1) && painted(x, y + 1);
                    holes += enclosed;
                }
            }
        EXPECT_EQ(holes, 0);
    }
}

// Panels drawn over their whole rectangle: no pixel may vanish under the mask.
TEST(AssetFiles, FullPanelsAreOpaqueEverywhere) {
    for (const char* name : {"Grafix/DataBarX.png", "Grafix/DataBarY.png", "Grafix/DataBarZ.png", "Grafix/RV4Help.jpg",
                             "Grafix/DspComp.png", "Grafix/MailComp.png", "Grafix/HighScore.png"}) {
        SCOPED_TRACE(name);
        Pixmap pm = decodePicture(name);
        long clear = std::count_if(pm.pixels.begin(), pm.pixels.end(), [](uint32_t p) { return !opaqueAfterMask(p); });
        // Rounded corners of the banners may stay clear; nothing more.
        EXPECT_LE(clear, std::string(name).find("Comp") != std::string::npos ? 200 : 0);
    }
}

// Points the drawing code relies on: holes it draws through, and solid parts it draws behind.
TEST(AssetFiles, FeaturesLieWhereTheDrawingExpectsThem) {
    struct Probe { const char* file; int x, y; bool opaque; const char* what; };
    const Probe probes[] = {
        {"Grafix/LocoAmer.png", 116, 133, false, "cab window"},
        {"Grafix/LocoMogul.png", 115, 135, false, "cab window"},
        {"Grafix/LocoCons.png", 113, 135, false, "cab window"},
        {"Grafix/LocoExp.png", 116, 133, false, "cab window"},
        {"Grafix/LocoAmer.png", 335, 70, true, "chimney top"},
        {"Grafix/LocoCons.png", 325, 70, true, "chimney top"},
        {"Grafix/LocoAmer.png", 296, 110, false, "room for the bell"},
        {"Grafix/LocoAmer.png", 20, 150, false, "beyond the body"},
        {"Grafix/MailCarSide.png", 256, 160, false, "mail doorway"},
        {"Grafix/MailCarSide.png", 305, 160, true, "door pocket"},
        {"Grafix/PasRedSide.png", 82, 144, false, "coach window"},
        {"Grafix/PasRedSide.png", 256, 180, true, "coach side"},
        {"Grafix/TendAmr2.png", 280, 20, false, "above the coal bunker"},
        {"Grafix/TendAmr2.png", 280, 30, true, "bunker side"},
        {"Grafix/LocoReds.png", 30, 64, true, "top view rear"},
        {"Grafix/LocoReds.png", 100, 64, true, "top view buffer beam"},
        {"Grafix/LocoReds.png", 110, 64, false, "ahead of the buffer beam"},
        {"Grafix/PasRedTop.png", 25, 64, true, "coach top rear"},
        {"Grafix/PasRedTop.png", 103, 64, true, "coach top front"},
        {"Grafix/WheelAmer.png", 64, 93, true, "crank boss below the hub"},
        {"Grafix/WheelCons.png", 64, 91, true, "crank boss below the hub"},
        {"Grafix/WheelAmer.png", 64 + 50, 64, true, "tread"},
        {"Grafix/WheelAmer.png", 2, 2, false, "corner"},
        {"Grafix/Fueling.png", 280, 268, false, "chute mouth"},
        {"Grafix/Portal8.png", 20, 5, true, "head wall top"},
        {"Grafix/BrickWall.png", 500, 60, false, "above the wall"},
        {"Grafix/BrickWall.png", 500, 180, true, "wall by the rail"},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::string(p.file) + ": " + p.what);
        Pixmap pm = decodePicture(p.file);
        EXPECT_EQ(opaqueAfterMask(pm.at(p.x, p.y)), p.opaque);
    }
}

// Where a picture shows sky or open air the game must see through it: no stray speckle or paint
// may survive the mask there, or it floats in the close-up view as dark dots; below the rail the
// close-up's own track bed is drawn, not quite opaque, and a ground of the picture's would show
// through it as a patch.
TEST(AssetFiles, OpenAirAroundSceneryIsClear) {
    struct Region { const char* file; int x0, y0, x1, y1; const char* what; };
    const Region regions[] = {
        {"Grafix/Portal8.png", 250, 30, 411, 150, "sky right of the hilltop"},
        {"Grafix/Portal8.png", 140, 30, 250, 60, "sky over the upper slope"},
        {"Grafix/Portal8.png", 60, 324, 411, 384, "below the rail, where the track bed lies over it"},
        {"Grafix/Fueling.png", 260, 0, 512, 100, "sky over the coal bunker"},
        {"Grafix/Fueling.png", 0, 404, 512, 512, "below the rail, where the track bed lies over it"},
        {"Grafix/BrickWall.png", 0, 0, 1024, 120, "above the wall"},
    };
    for (const Region& r : regions) {
        SCOPED_TRACE(std::string(r.file) + ": " + r.what);
        Pixmap pm = decodePicture(r.file);
        long seen = 0;
        for (int y = r.y0; y < r.y1; y++)
            for (int x = r.x0; x < r.x1; x++) seen += opaqueAfterMask(pm.at(x, y));
        EXPECT_EQ(seen, 0);
    }
}

// The Controls and Help windows scroll over the top-left part of their pictures only: whatever is
// drawn must lie inside it, and the help text must run down the whole of it, not stop half way.
TEST(AssetFiles, TextPicturesFillWhatTheirWindowsShow) {
    struct Page { const char* file; int shownW, shownH; double reach; };
    const Page pages[] = {{"Grafix/ControlsText.png", 816, 1050, 0}, {"Grafix/HelpText5.png", 816, 5460, 0.95}};
    for (const Page& pg : pages) {
        SCOPED_TRACE(pg.file);
        Pixmap pm = decodePicture(pg.file);
        const uint32_t paper = pm.at(0, 0);
        int lastRow = -1;
        long outside = 0;
        for (int y = 0; y < pm.height; y++)
            for (int x = 0; x < pm.width; x++) {
                if (pm.at(x, y) == paper) continue;
                lastRow = std::max(lastRow, y);
                outside += x >= pg.shownW || y >= pg.shownH;
            }
        EXPECT_EQ(outside, 0);
        EXPECT_GE(lastRow, int(pg.reach * pg.shownH));
    }
}

class LineAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        createRunState();
        buildLine();
    }
};

TEST_F(LineAssets, TunnelCoversAreOpaqueAlongTrackOneFromFirstToLastColumn) {
    for (int i = 0; i < 8; i++) {
        char name[64];
        std::snprintf(name, sizeof name, "Grafix/Backgrds/TUNN%d.jpg", i);
        SCOPED_TRACE(name);
        Pixmap pm = decodePicture(name);
        EXPECT_EQ(pm.width, tunnelEnd[i] - tunnelStart[i]);
        int gaps = 0;
        for (int u = 0; u < pm.width; u++) {
            int v = int(std::lround(trackHeight[tunnelStart[i] + u][1] - tunnelPicY[i]));
            ASSERT_GE(v, 0);
            ASSERT_LT(v, pm.height);
            gaps += black(pm.at(u, v));
        }
        EXPECT_EQ(gaps, 0);
    }
}

TEST_F(LineAssets, TunnelCoversLeaveOtherTracksInSight) {
    for (int i = 0; i < 8; i++) {
        char name[64];
        std::snprintf(name, sizeof name, "Grafix/Backgrds/TUNN%d.jpg", i);
        SCOPED_TRACE(name);
        Pixmap pm = decodePicture(name);
        int hidden = 0, seen = 0;
        for (int u = 2; u < pm.width - 2; u++) {
            int x = tunnelStart[i] + u;
            for (int t = 2; t <= 7; t++) {
                float y = trackHeight[x][t];
                if (y == 0 || std::fabs(y - trackHeight[x][1]) < 14) continue;
                int v = int(std::lround(y - tunnelPicY[i]));
                if (v < 0 || v >= pm.height) continue;
                seen++;
                hidden += !black(pm.at(u, v));
            }
        }
        EXPECT_EQ(hidden, 0) << "of " << seen << " samples of other tracks";
    }
}

// Rails sit 2.35 units either side of each track's centre line: bright steel over darker ballast.
TEST_F(LineAssets, LandscapeRailsLieOnTheirTrackTables) {
    Pixmap pm = decodePicture("Grafix/Backgrds/BkTk60.jpg");
    ASSERT_EQ(pm.width, kTrackSamples);
    auto underHill = [](int x) {
        for (int i = 0; i < 8; i++)
            if (x >= tunnelStart[i] - 4 && x <= tunnelEnd[i] + 4) return true;
        return false;
    };
    for (int t = 1; t <= 7; t++) {
        SCOPED_TRACE("track " + std::to_string(t));
        int checked = 0, missed = 0;
        for (int x = 5; x < kTrackSamples - 5; x += 23) {
            float y = trackHeight[x][t];
            if (y == 0 || underHill(x) || std::fabs(trackAngle[x][t]) > 35) continue;
            bool crowded = false;  // switches and close parallels overlap their neighbour's rails
            for (int o = 1; o <= 7; o++)
                for (int dx = -8; dx <= 8; dx += 4)
                    if (o != t && trackHeight[x + dx][o] != 0 && std::fabs(trackHeight[x + dx][o] - y) < 16) crowded = true;
            if (crowded) continue;
            const double k = 2.35 / std::cos(trackAngle[x][t] * M_PI / 180);  // rail offset down the column
            auto peak = [&](double at) {
                int best = 0;
                for (int d = -1; d <= 1; d++) {
                    int yy = int(std::lround(at)) + d;
                    if (yy >= 0 && yy < pm.height) best = std::max(best, brightness(pm.at(x, yy)));
                }
                return best;
            };
            int upper = peak(y - k), lower = peak(y + k);
            int ballast = std::max(brightness(pm.at(x, int(std::lround(y - k - 5)))), brightness(pm.at(x, int(std::lround(y + k + 5)))));
            checked++;
            if (!(upper > ballast + 40 && lower > ballast + 40 && upper > 420 && lower > 420)) missed++;
        }
        EXPECT_GT(checked, 20);
        EXPECT_LE(missed, checked / 50) << "of " << checked;
    }
}

// The night pass lights the stations and the world view turns decks over the pits: both must be
// painted where those passes put them.
TEST(AssetFiles, StationsAndTurntablePitsLieWhereThePlayScreenLightsThem) {
    Pixmap pm = decodePicture("Grafix/Backgrds/BkTk60.jpg");
    const int stations[8][4] = {{2082, 326, 92, 22}, {5133, 322, 90, 17}, {8904, 233, 84, 20}, {13187, 325, 90, 19},
                                {16281, 6, 62, 16},  {21648, 326, 91, 21}, {25468, 326, 91, 20}, {28746, 327, 90, 20}};
    for (const auto& st : stations) {
        SCOPED_TRACE(st[0]);
        uint32_t roof = pm.at(st[0] + st[2] / 2, st[1] + st[3] / 2);
        EXPECT_GT(PixelR(roof), PixelG(roof) + 40) << "a station roof, not grass";
    }
    for (auto [px, py] : {std::pair{2345, 120}, std::pair{28392, 104}}) {
        SCOPED_TRACE(px);
        for (auto [dx, dy] : {std::pair{0, 30}, std::pair{0, -30}, std::pair{-25, 25}}) {
            uint32_t pit = pm.at(px + dx, py + dy);
            EXPECT_LT(brightness(pit), 230) << "inside the pit";
            EXPECT_LT(std::abs(PixelR(pit) - PixelG(pit)), 25) << "grey earth, not grass";
        }
    }
}

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    bool empty() const { return x1 < x0; }
    void add(int x, int y) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    void add(const Box& b) {
        if (!b.empty()) add(b.x0, b.y0), add(b.x1, b.y1);
    }
    double distanceTo(double x, double y) const {
        const double dx = std::max({x0 - x, 0.0, x - x1}), dy = std::max({y0 - y, 0.0, y - y1});
        return std::hypot(dx, dy);
    }
};

// The box of the pixels around (x0..x1, y0..y1) that are solidly `is`: a whole 3 x 3 block of it,
// so no JPEG fringe, rail end or lamp post's thin ring counts.
template <class Is>
Box solidBox(const Pixmap& pm, int x0, int x1, int y0, int y1, Is is) {
    Box b;
    for (int y = std::max(1, y0); y <= std::min(pm.height - 2, y1); y++)
        for (int x = x0; x <= x1; x++) {
            bool all = true;
            for (int v = -1; v <= 1 && all; v++)
                for (int u = -1; u <= 1 && all; u++) all = is(pm.at(x + u, y + v));
            if (all) b.add(x - 1, y - 1), b.add(x + 1, y + 1);
        }
    return b;
}

// A player stops the tender where the station is painted: its water tank and coal bin must stand
// where the tender fills, beside the track that stop reaches, and off every track's bed and every
// lamp, the passing-loop lamps the world view draws at the switch markers among them.
TEST_F(LineAssets, FuelStationsStandWhereTheTenderFillsClearOfTracksAndLamps) {
    buildSwitchMarkers();
    Pixmap pm = decodePicture("Grafix/Backgrds/BkTk60.jpg");
    auto tankColour = [](uint32_t p) {
        return PixelR(p) > PixelG(p) + 25 && PixelR(p) > PixelB(p) + 50 && PixelR(p) > 100;
    };
    auto binColour = [](uint32_t p) {
        return brightness(p) < 215 && std::abs(PixelR(p) - PixelG(p)) < 10 && std::abs(PixelG(p) - PixelB(p)) < 10;
    };
    constexpr double kBed = 6;        // half the ballast's width
    constexpr double kPost = 4;       // a post's radius and the shadow it casts
    constexpr double kLoopLamp = 26;  // the reach of the glow a passing-loop lamp throws
    for (const FuelStop& f : kFuelStops) {
        SCOPED_TRACE(f.x);
        const int cx = f.x - kFuelTenderOffset;
        const double y = trackHeight[cx][f.yTrack];
        ASSERT_NE(y, 0);
        const int yi = int(std::lround(y));
        const Box tank = solidBox(pm, cx - 40, cx + 30, yi - 40, yi + 40, tankColour);
        const Box bin = solidBox(pm, cx - 40, cx + 30, yi - 40, yi + 40, binColour);
        ASSERT_FALSE(tank.empty()) << "no water tank near the tender's place";
        ASSERT_FALSE(bin.empty()) << "no coal bin near the tender's place";
        Box both = tank;
        both.add(bin);
        // Beside the track served, at the tender's place along it.
        EXPECT_LE(both.distanceTo(cx, y), 12)
            << "x " << both.x0 << ".." << both.x1 << ", y " << both.y0 << ".." << both.y1;
        EXPECT_TRUE(both.y1 < y || both.y0 > y) << "on one side of the track, not across it";
        for (int t = 1; t <= 7; t++) {
            int over = 0, first = 0;
            for (int x = both.x0; x <= both.x1; x++) {
                const double ty = trackHeight[x][t];
                if (ty == 0 || ty + kBed < both.y0 || ty - kBed > both.y1) continue;
                if (over++ == 0) first = x;
            }
            EXPECT_EQ(over, 0) << "over track " << t << " from x " << first << " (y " << trackHeight[first][t]
                               << "); the station lies at y " << both.y0 << ".." << both.y1;
        }
        forEachLampPost([&](double lx, double ly) {
            EXPECT_GT(both.distanceTo(lx, ly), kPost) << "over the lamp post at " << lx;
        });
        for (int i = 1; i < 32 && switchX[i] != 0; i++)
            EXPECT_GT(both.distanceTo(switchX[i], switchY[i]), kLoopLamp) << "over the loop lamp at " << switchX[i];
    }
}

TEST(AssetFiles, LoopingSoundsWrapWithoutAClick) {
    for (const artgen::Entry& e : artgen::kFiles) {
        if (!e.loops) continue;
        SCOPED_TRACE(e.name);
        Pcm p = decodeSound(e.name);
        ASSERT_GT(p.frames(), 1000);
        for (int c = 0; c < p.channels; c++) {
            const std::vector<float>& s = p.samples[c];
            // The first sample must follow the last as any sample follows the two before it: the
            // error of a straight-line guess at the wrap against the same error everywhere else.
            const size_t n = s.size();
            auto guessError = [&](float a, float b, float next) { return std::fabs(next - (2 * b - a)); };
            std::vector<float> errors;
            for (size_t i = 2; i < n; i++) errors.push_back(guessError(s[i - 2], s[i - 1], s[i]));
            std::sort(errors.begin(), errors.end());
            const float typical = errors[errors.size() * 999 / 1000];
            EXPECT_LE(guessError(s[n - 2], s[n - 1], s[0]), typical) << "channel " << c;
            EXPECT_LE(guessError(s[n - 1], s[0], s[1]), typical) << "channel " << c;
            // No fade at either end: the level runs on through the wrap.
            const size_t win = size_t(p.rate / 50);
            auto rms = [&](size_t from) {
                double a = 0;
                for (size_t i = from; i < from + win; i++) a += double(s[i]) * s[i];
                return std::sqrt(a / win);
            };
            double head = rms(0), tail = rms(s.size() - win);
            EXPECT_GT(head, 0.01);
            EXPECT_LT(std::max(head, tail) / std::min(head, tail), 2.0) << "channel " << c;
        }
    }
}

TEST(AssetFiles, OneShotSoundsDecayToSilence) {
    for (const char* name : {"Grafix/Crash.ogg", "Grafix/BellDingDong.wav", "Grafix/Coupling.ogg"}) {
        SCOPED_TRACE(name);
        Pcm p = decodeSound(name);
        for (int c = 0; c < p.channels; c++) {
            float peak = 0, end = 0;
            for (float v : p.samples[c]) peak = std::max(peak, std::fabs(v));
            for (size_t i = p.samples[c].size() - p.rate / 100; i < p.samples[c].size(); i++) end = std::max(end, std::fabs(p.samples[c][i]));
            EXPECT_GT(peak, 0.3f);
            EXPECT_LT(end, 0.05f * peak);
        }
    }
}

// Two strikes: loud near 0.18 s and again near 0.85 s, quiet before the first.
TEST(AssetFiles, BellStrikesTwice) {
    Pcm p = decodeSound("Grafix/BellDingDong.wav");
    auto level = [&](double t0, double t1) {
        float m = 0;
        for (long i = long(t0 * p.rate); i < long(t1 * p.rate); i++) m = std::max(m, std::fabs(p.samples[0][i]));
        return m;
    };
    EXPECT_LT(level(0.0, 0.17), 0.01f);
    EXPECT_GT(level(0.18, 0.22), 0.5f);
    EXPECT_GT(level(0.85, 0.89), 1.3f * level(0.80, 0.84));
    EXPECT_LT(level(1.35, 1.49), 0.25f * level(0.18, 0.22));
}

}  // namespace
