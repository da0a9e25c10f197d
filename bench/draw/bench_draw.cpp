// Frame cost of a play-like scene on each display driver, the same geometry as raw OpenGL (the
// floor the OpenGL driver is measured against), and decoding the landscape-sized JPEG.
// Run under a display (Xvfb: xvfb-run -a -s "-screen 0 1920x1080x24" ./bench_draw).
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <cstdio>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/draw.h"
#include "platform/draw_core.h"
#include "platform/image.h"

namespace {

// The sizes divide evenly, and RawFloor's loops rely on it: 30720 / 512 gives 60 landscape cells,
// and 2000 / 50 gives 40 sprite runs. With a remainder, the last columns or sprites would be
// missing from the floor's frame.
constexpr int kW = 1920, kH = 1080, kLandW = 30720, kLandH = 352, kSprites = 2000, kRun = 50, kSprite = 64;

Pixmap LandscapePixels() {
    Pixmap p;
    p.width = kLandW;
    p.height = kLandH;
    p.pixels.resize(size_t(kLandW) * kLandH);
    for (int y = 0; y < kLandH; ++y)
        for (int x = 0; x < kLandW; ++x)
            p.pixels[size_t(y) * kLandW + x] = PackRGBA((x >> 3) & 255, (y * 3 + (x >> 9)) & 255, (x ^ y) & 255);
    return p;
}

// A disc that is opaque up to 24 pixels from the centre and fades to nothing at 32. At distance 28
// the alpha is 255 * 4 / 8 = 127, so the rim really needs blending.
Pixmap SpritePixels() {
    Pixmap p;
    p.width = p.height = kSprite;
    p.pixels.resize(kSprite * kSprite);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) {
            double d = std::hypot(x - 31.5, y - 31.5);
            int a = d < 24 ? 255 : d < 32 ? int(255 * (32 - d) / 8) : 0;
            p.pixels[y * kSprite + x] = PackRGBA(255 - x * 2, 128 + y, 200, a);
        }
    return p;
}

// The small-sprite scene: as many dots as the heaviest snow draws and then some, each a few pixels
// wide, so the cost is the driver's own work per sprite rather than filling pixels.
constexpr int kSmallSprites = 20000, kSmall = 8, kSmallRun = 500;

// A hard-edged white dot: alpha is either 255 or 0. The outermost rows and columns lie at least
// 3.54 from the centre and stay transparent, so the visible dot is 6 pixels across.
Pixmap SmallSpritePixels() {
    Pixmap p;
    p.width = p.height = kSmall;
    p.pixels.resize(kSmall * kSmall);
    for (int y = 0; y < kSmall; ++y)
        for (int x = 0; x < kSmall; ++x)
            p.pixels[y * kSmall + x] = PackRGBA(255, 255, 255, std::hypot(x - 3.5, y - 3.5) < 3.5 ? 255 : 0);
    return p;
}

struct Assets {
    Image* land = nullptr;
    Image* sprite = nullptr;
    Image* small = nullptr;
};

// Builds the three images on the first call and returns the same ones afterwards, whichever driver
// is open. The land pointer doubles as the "already built" mark. Both sprites are placed by their
// middle, the landscape is not; RawFloor has to reproduce those anchors in its own vertices.
Assets& SceneAssets() {
    static Assets a;
    if (!a.land) {
        a.land = ImageFromPixmap(LandscapePixels(), FILTEREDIMAGE);
        a.sprite = ImageFromPixmap(SpritePixels(), FILTEREDIMAGE);
        MidHandleImage(a.sprite);
        a.small = ImageFromPixmap(SmallSpritePixels(), FILTEREDIMAGE);
        MidHandleImage(a.small);
    }
    return a;
}

// The sprite i of frame f: place, turn, scale, tint.
struct SpriteState {
    double x, y, rot, sx, sy;
    int r, g, b;
};
// Depends on nothing but i and f, so the driver and the floor get identical geometry for the same
// frame. Only the turn changes from frame to frame. For i = 7, f = 3: place (679, 399), turn 55
// degrees, scale 1.0 by 0.8, tint (219, 203, 159).
SpriteState SpriteAt(int i, int f) {
    SpriteState s;
    s.x = (i * 97) % kW;
    s.y = (i * 57) % kH;
    s.rot = i * 7.0 + f * 2.0;
    s.sx = 0.5 + (i % 5) * 0.25;
    s.sy = 0.5 + (i % 3) * 0.3;
    s.r = 128 + (i * 13) % 128;
    s.g = 128 + (i * 29) % 128;
    s.b = 128 + (i * 41) % 128;
    return s;
}
// Moves 7 pixels a frame and wraps at 30720 - 1920 = 28800, so the landscape covers the full
// screen width at every offset.
double ScrollAt(int f) { return (f * 7) % (kLandW - kW); }
constexpr double kLandY = kH - kLandH - 100;

// The state is set afresh at the top because the previous frame ends with the last sprite's
// colour, turn, scale and blend still in force, which would otherwise distort the landscape.
void DrawFrame(int f) {
    Assets& a = SceneAssets();
    Cls();
    SetBlend(SOLIDBLEND);
    SetAlpha(1);
    SetColor(255, 255, 255);
    SetRotation(0);
    SetScale(1, 1);
    DrawImage(a.land, -ScrollAt(f), kLandY);
    for (int i = 0; i < kSprites; ++i) {
        // The blend changes every 50 sprites, starting with ALPHABLEND: sprites 0-49 alpha, 50-99
        // light, and so on. RawFloor::Frame alternates in the same order.
        if (i % kRun == 0) SetBlend((i / kRun) % 2 ? LIGHTBLEND : ALPHABLEND);
        SpriteState s = SpriteAt(i, f);
        SetColor(s.r, s.g, s.b);
        SetRotation(s.rot);
        SetScale(s.sx, s.sy);
        DrawImage(a.sprite, s.x, s.y);
    }
}

// Small sprite i of frame f: a falling dot with its own tint; no turn, one scale.
struct SmallState {
    double x, y;
    int r, g, b;
};
// Dots fall 11 pixels and drift 3 to the right each frame, wrapping at the screen edges. Like
// SpriteAt it is computed from i and f alone, so both sides of the comparison draw the same dots.
SmallState SmallAt(int i, int f) {
    SmallState s;
    s.x = (i * 37 + f * 3) % kW;
    s.y = (i * 53 + f * 11) % kH;
    s.r = 160 + (i * 13) % 96;
    s.g = 160 + (i * 29) % 96;
    s.b = 200 + (i * 41) % 56;
    return s;
}

void DrawSmallFrame(int f) {
    Assets& a = SceneAssets();
    Cls();
    SetAlpha(0.875);
    SetRotation(0);
    SetScale(1, 1);
    for (int i = 0; i < kSmallSprites; ++i) {
        if (i % kSmallRun == 0) SetBlend((i / kSmallRun) % 2 ? LIGHTBLEND : ALPHABLEND);
        SmallState s = SmallAt(i, f);
        SetColor(s.r, s.g, s.b);
        DrawImage(a.small, s.x, s.y);
    }
}

// Comparing GraphicsDriver() with the request rejects a window that opened on some other driver,
// whose times would be reported under the wrong name. On failure the graphics are already ended;
// after success the caller must call EndGraphics.
bool Open(int driver) {
    SetGraphicsDriver(driver);
    if (!OpenGraphics(kW, kH) || GraphicsDriver() != driver) {
        EndGraphics();
        return false;
    }
    ResetDrawState();
    return true;
}

// Pictures are generated and the first frame is drawn before the timed loop, so neither counts.
// Each timed frame ends with Finish, so that work still queued is charged to the frame that caused
// it.
void RunDriver(benchmark::State& state, int driver) {
    SceneAssets();
    if (!Open(driver)) {
        state.SkipWithError("driver cannot open (no display?)");
        return;
    }
    int f = 0;
    DrawFrame(f++);  // uploads
    ActiveDrawDriver()->Finish();
    for (auto _ : state) {
        DrawFrame(f++);
        ActiveDrawDriver()->Finish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    EndGraphics();
}

void BM_SceneOpenGLDriver(benchmark::State& state) { RunDriver(state, GLOdd2DDriver()); }
void BM_SceneSDLRendererDriver(benchmark::State& state) { RunDriver(state, SDLRendererOdd2DDriver()); }
// The off-screen driver is what headless tests draw on; its figure says how long their frames take.
void BM_SceneOffscreenDriver(benchmark::State& state) { RunDriver(state, OffscreenDriver()); }

// The floor: the same triangles, computed per frame, one draw call per texture or blend run.
struct RawVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

// Draws both scenes with plain OpenGL calls from one reused vertex buffer. It needs a current
// OpenGL context from construction to destruction, so its users keep it in an inner block that
// closes before EndGraphics.
class RawFloor {
public:
    RawFloor() {
        Pixmap land = LandscapePixels(), spr = SpritePixels();
        cells_ = kLandW / kCell;
        landTex_.resize(cells_);
        glGenTextures(cells_, landTex_.data());
        // With the row length set to the full landscape width, each upload cuts its 512-pixel
        // column straight out of the big picture. It must go back to 0 afterwards, because the
        // sprite pictures have tightly packed rows.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, kLandW);
        for (int c = 0; c < cells_; ++c) {
            glBindTexture(GL_TEXTURE_2D, landTex_[c]);
            Params();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kCell, kLandH, 0, GL_RGBA, GL_UNSIGNED_BYTE, &land.pixels[size_t(c) * kCell]);
        }
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glGenTextures(1, &sprTex_);
        glBindTexture(GL_TEXTURE_2D, sprTex_);
        Params();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSprite, kSprite, 0, GL_RGBA, GL_UNSIGNED_BYTE, spr.pixels.data());
        Pixmap small = SmallSpritePixels();
        glGenTextures(1, &smallTex_);
        glBindTexture(GL_TEXTURE_2D, smallTex_);
        Params();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSmall, kSmall, 0, GL_RGBA, GL_UNSIGNED_BYTE, small.pixels.data());
        // Room for the larger scene, 20000 * 6 vertices, so that filling the buffer does not
        // reallocate inside a timed frame.
        v_.reserve(kSmallSprites * 6 + 64);
    }
    ~RawFloor() {
        glDeleteTextures(cells_, landTex_.data());
        glDeleteTextures(1, &sprTex_);
        glDeleteTextures(1, &smallTex_);
    }
    // The small-sprite scene, one draw call per blend run.
    void SmallFrame(int f) {
        Begin();
        v_.clear();
        const uint8_t a = uint8_t(0.875 * 255);
        for (int i = 0; i < kSmallSprites; ++i) {
            SmallState s = SmallAt(i, f);
            // Half the size is taken off because the driver's version places this sprite by its
            // middle.
            float x0 = float(s.x - kSmall / 2.0), y0 = float(s.y - kSmall / 2.0), x1 = x0 + kSmall, y1 = y0 + kSmall;
            uint8_t r = uint8_t(s.r), g = uint8_t(s.g), b = uint8_t(s.b);
            RawVertex q[4] = {{x0, y0, 0, 0, r, g, b, a}, {x1, y0, 1, 0, r, g, b, a}, {x1, y1, 1, 1, r, g, b, a}, {x0, y1, 0, 1, r, g, b, a}};
            v_.insert(v_.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
        }
        glBindTexture(GL_TEXTURE_2D, smallTex_);
        glEnable(GL_BLEND);
        Pointers();
        // Each run is 500 sprites of 6 vertices, so run 3 starts at vertex 9000. Even runs blend
        // by alpha and odd runs add light, as in DrawSmallFrame.
        for (int run = 0; run < kSmallSprites / kSmallRun; ++run) {
            glBlendFunc(GL_SRC_ALPHA, run % 2 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            glDrawArrays(GL_TRIANGLES, run * kSmallRun * 6, kSmallRun * 6);
        }
        glFinish();
    }
    void Frame(int f) {
        Begin();
        v_.clear();
        double sx0 = -ScrollAt(f);
        // Only cells that touch the screen are drawn. At f = 100 the scroll is 700, so first = 700
        // / 512 = 1 and last = 2620 / 512 = 5; cell 1 then starts at x = -188.
        int first = std::max(0, int(-sx0) / kCell), last = std::min(cells_ - 1, int((kW - sx0) / kCell));
        for (int c = first; c <= last; ++c) {
            float x0 = float(sx0 + c * kCell), x1 = x0 + kCell, y0 = float(kLandY), y1 = y0 + kLandH;
            RawVertex q[4] = {{x0, y0, 0, 0, 255, 255, 255, 255}, {x1, y0, 1, 0, 255, 255, 255, 255},
                              {x1, y1, 1, 1, 255, 255, 255, 255}, {x0, y1, 0, 1, 255, 255, 255, 255}};
            v_.insert(v_.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
        }
        glDisable(GL_BLEND);
        Pointers();
        for (int c = first; c <= last; ++c) {
            glBindTexture(GL_TEXTURE_2D, landTex_[c]);
            glDrawArrays(GL_TRIANGLES, (c - first) * 6, 6);
        }
        // The buffer can be refilled at once: glDrawArrays has read client-side vertices by the
        // time it returns.
        v_.clear();
        for (int i = 0; i < kSprites; ++i) {
            SpriteState s = SpriteAt(i, f);
            // Corners are scaled, then turned, then moved to the sprite's place. With y pointing
            // down a positive angle turns clockwise: at 90 degrees and scale 1 the corner (-32,
            // -32) lands at (32, -32).
            double a = s.rot * M_PI / 180, cs = std::cos(a), sn = std::sin(a);
            RawVertex q[4];
            const double lx[4] = {-32, 32, 32, -32}, ly[4] = {-32, -32, 32, 32}, tu[4] = {0, 1, 1, 0}, tv[4] = {0, 0, 1, 1};
            for (int k = 0; k < 4; ++k) {
                double px = s.sx * lx[k], py = s.sy * ly[k];
                q[k] = {float(s.x + px * cs - py * sn), float(s.y + px * sn + py * cs), float(tu[k]), float(tv[k]),
                        uint8_t(s.r), uint8_t(s.g), uint8_t(s.b), 255};
            }
            v_.insert(v_.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
        }
        glBindTexture(GL_TEXTURE_2D, sprTex_);
        glEnable(GL_BLEND);
        Pointers();
        for (int run = 0; run < kSprites / kRun; ++run) {
            glBlendFunc(GL_SRC_ALPHA, run % 2 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            glDrawArrays(GL_TRIANGLES, run * kRun * 6, kRun * 6);
        }
        glFinish();
    }

private:
    // Sets the state the floor depends on in every frame, since the driver may have drawn in the
    // same context in between. The projection puts (0, 0) at the top left with one unit per pixel.
    static void Begin() {
        glViewport(0, 0, kW, kH);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kW, kH, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_ALPHA_TEST);
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The landscape is split into textures of this width because 30720 texels exceeds the texture
    // size limit of many OpenGL implementations.
    static constexpr int kCell = 512;
    static void Params() {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamping keeps linear filtering from mixing in texels of the opposite edge, which would
        // show as seams between landscape cells.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // Hands OpenGL raw addresses inside v_. Call it after the buffer is filled and before drawing:
    // v_ must not be empty, and a later insert that reallocates would leave the addresses
    // dangling.
    void Pointers() {
        glVertexPointer(2, GL_FLOAT, sizeof(RawVertex), &v_[0].x);
        glTexCoordPointer(2, GL_FLOAT, sizeof(RawVertex), &v_[0].u);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(RawVertex), &v_[0].r);
    }
    int cells_ = 0;
    std::vector<GLuint> landTex_;
    GLuint sprTex_ = 0, smallTex_ = 0;
    std::vector<RawVertex> v_;
};

// The OpenGL driver is opened here just for its window and context; the drawing is all RawFloor's.
// Frame 0 is drawn untimed as a warm-up.
void BM_SceneRawOpenGLFloor(benchmark::State& state) {
    if (!Open(GLOdd2DDriver())) {
        state.SkipWithError("OpenGL cannot open (no display?)");
        return;
    }
    {
        RawFloor raw;
        raw.Frame(0);
        int f = 1;
        for (auto _ : state) raw.Frame(f++);
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    EndGraphics();
}

// Driver and floor frames taken in turn, so a busy machine slows both alike; the ratio is the figure.
template <void (*DriverFrame)(int), void (RawFloor::*FloorFrame)(int)>
void DriverOverFloor(benchmark::State& state) {
    // One frame of each is drawn before the loop, so first-use costs such as uploads stay out of
    // both sums.
    SceneAssets();
    if (!Open(GLOdd2DDriver())) {
        state.SkipWithError("OpenGL cannot open (no display?)");
        return;
    }
    {
        RawFloor raw;
        DriverFrame(0);
        ActiveDrawDriver()->Finish();
        (raw.*FloorFrame)(0);
        double driverSec = 0, floorSec = 0;
        int f = 1;
        for (auto _ : state) {
            auto t0 = std::chrono::steady_clock::now();
            // The floor's frame has changed OpenGL state behind the driver's back, so this has to
            // come before the driver draws again. It lies after t0 and therefore counts as driver
            // time.
            ActiveDrawDriver()->ForgetState();
            DriverFrame(f);
            // Without this wait, driver work still queued would run during the floor's turn and be
            // billed to it.
            ActiveDrawDriver()->Finish();
            auto t1 = std::chrono::steady_clock::now();
            (raw.*FloorFrame)(f);
            auto t2 = std::chrono::steady_clock::now();
            driverSec += std::chrono::duration<double>(t1 - t0).count();
            floorSec += std::chrono::duration<double>(t2 - t1).count();
            ++f;
        }
        double n = double(std::max<int64_t>(1, state.iterations()));
        state.counters["driver_ms"] = driverSec / n * 1e3;
        state.counters["floor_ms"] = floorSec / n * 1e3;
        // A ratio of total times, so 1.5 means the driver took half as long again as the floor. It
        // is 0 if no floor time was measured.
        state.counters["ratio"] = floorSec > 0 ? driverSec / floorSec : 0;
    }
    EndGraphics();
}

void BM_OpenGLDriverOverFloor(benchmark::State& state) { DriverOverFloor<DrawFrame, &RawFloor::Frame>(state); }
// Many small sprites: here the driver's own work per sprite shows, not the rasteriser's filling.
void BM_SmallSpritesOpenGLDriverOverFloor(benchmark::State& state) {
    DriverOverFloor<DrawSmallFrame, &RawFloor::SmallFrame>(state);
}

std::vector<uint8_t> LandscapeJpeg() { return EncodePixmapJPEG(LandscapePixels(), 90); }

void BM_DecodeLandscapeJpeg(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the
    // iteration count; the slow encoding then happens once, outside the timed loop.
    static std::vector<uint8_t> jpg = LandscapeJpeg();
    for (auto _ : state) {
        // A new Pixmap each time makes allocating the pixel buffer part of the measured decode.
        Pixmap p;
        if (!DecodePixmap(jpg.data(), jpg.size(), p)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(p.pixels.data());
    }
    state.counters["MB"] = double(jpg.size()) / 1e6;
}

}  // namespace

// Wall-clock time is used because drawing may happen on other threads or on the graphics card,
// which the main thread's CPU time would not show.
BENCHMARK(BM_SceneOpenGLDriver)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SceneRawOpenGLFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_OpenGLDriverOverFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_SmallSpritesOpenGLDriverOverFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_SceneSDLRendererDriver)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SceneOffscreenDriver)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeLandscapeJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
