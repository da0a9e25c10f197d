// The drawing state, the camera, images and primitives, shared by every driver: each draw becomes
// screen-space triangles handed to the open driver in call order.
#include "platform/draw.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

#include "platform/decoders.h"
#include "platform/draw_core.h"
#include "platform/draw_window.h"
#include "platform/font.h"
#include "platform/input.h"

// A value above zero only lowers the limit that TextureLimit reports, and never below 4. With 100,
// a picture over 100 texels either way is cut into cells of 98, because ImageCellSize leaves room
// for two border texels.
int g_textureLimitOverride = 0;
// A bit set by driver number: OpenGraphics skips a kind whose bit (1 << kind) is set, as if it had
// failed to open, and moves on to the next one in its order.
int g_refuseDriversForTests = 0;
bool g_dropNoOpDraws = true;
uint64_t g_droppedDraws = 0;

namespace {

// Draws read this state when they are called, so a setter affects later draws only. Opening or
// closing graphics does not touch it; only ResetDrawState puts back all these defaults, camera,
// viewport and font included.
struct State {
    int r = 255, g = 255, b = 255;
    double alpha = 1;
    int blend = MASKBLEND;
    double sx = 1, sy = 1;
    double rotation = 0;
    double ox = 0, oy = 0;
    double lineWidth = 1;
    // While this is false the clip is the whole back buffer, whatever its size, so it follows a
    // driver that opens at another size. SetViewport sets it and only ResetDrawState clears it.
    bool viewportSet = false;
    int vx = 0, vy = 0, vw = 0, vh = 0;
    int clsR = 0, clsG = 0, clsB = 0;
    ImageFont* font = nullptr;
    double zoom = 1, fx = 0, fy = 0, screenRotation = 0;
};

State g_state;
int g_chosenDriver = DRIVER_OPENGL;
int g_openDriver = 0;
std::unique_ptr<DrawDriver> g_driver;
uint64_t g_generation = 0;  // bumped whenever a driver opens: older textures are gone
int g_autoFlags = 15;
bool g_autoMidHandle = false;
SDL_Window* g_window = nullptr;
// Means something only while g_haveLastFlip is true. OpenGraphics clears that flag so that the
// first Flip of a new driver is not paced against a time from the driver before it.
std::chrono::steady_clock::time_point g_lastFlip;
bool g_haveLastFlip = false;
std::chrono::steady_clock::duration g_refreshPeriod{};  // of the display, found when graphics open
// Running totals that only grow: releasing a texture takes nothing off. The bytes are counted as
// four per uploaded texel, border texels included and mipmap levels left out.
TextureUploads g_uploads;

// Exact values at the quarter turns keep straight pictures on whole pixels.
void SinCos(double degrees, double& s, double& c) {
    double q = degrees / 90.0;
    // The bound keeps the cast to long long below within range; larger angles take the ordinary
    // sine and cosine.
    if (q == std::floor(q) && std::fabs(q) < 1e9) {
        // The remainder of a negative number is negative in C++, hence the + 4 and the second % 4.
        // For -90 degrees q is -1, k becomes 3, and the tables give sine -1 and cosine 0.
        long long k = ((long long)q % 4 + 4) % 4;
        static const double S[4] = {0, 1, 0, -1}, C[4] = {1, 0, -1, 0};
        s = S[k];
        c = C[k];
        return;
    }
    double a = degrees * M_PI / 180.0;
    s = std::sin(a);
    c = std::cos(a);
}

// screen = t + M * local
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + b y + tx; y' = c x + d y + ty
    void apply(double x, double y, float& ox, float& oy) const {
        ox = float(a * x + b * y + tx);
        oy = float(c * x + d * y + ty);
    }
};

// The camera: screen = F + z * R(-phi) * p
Affine CameraAffine() {
    double s, c;
    // The focus is where world point (0, 0) lands on the screen, and zoom and turn work around it.
    // With zoom 2, no rotation and focus (400, 300), world point (10, 0) lands at (420, 300). The
    // origin of SetOrigin is not in here: callers add it to the world point first.
    SinCos(-g_state.screenRotation, s, c);
    Affine m;
    double z = g_state.zoom;
    m.a = z * c;
    m.b = -z * s;
    m.c = z * s;
    m.d = z * c;
    m.tx = g_state.fx;
    m.ty = g_state.fy;
    return m;
}

// Local (already handle-relative) coordinates at world point (px, py), turned by rotation and
// scaled, then through the camera.
Affine ObjectAffine(double px, double py, bool rotate, bool scale) {
    Affine cam = CameraAffine();
    double s = 0, c = 1;
    if (rotate) SinCos(g_state.rotation, s, c);
    double sx = scale ? g_state.sx : 1, sy = scale ? g_state.sy : 1;
    // R(theta) * diag(sx, sy)
    double ra = c * sx, rb = -s * sy, rc = s * sx, rd = c * sy;
    // The matrix is the camera's times the object's, so the object's own scale and turn come
    // first. With zoom 2 and scale 3, one local unit covers 6 pixels.
    Affine m;
    m.a = cam.a * ra + cam.b * rc;
    m.b = cam.a * rb + cam.b * rd;
    m.c = cam.c * ra + cam.d * rc;
    m.d = cam.c * rb + cam.d * rd;
    // The translation is the world point sent through the camera alone. Local (0, 0) therefore
    // stays on that point whatever the rotation and scale, which makes it the pivot of the
    // drawing.
    m.tx = cam.a * px + cam.b * py + cam.tx;
    m.ty = cam.c * px + cam.d * py + cam.ty;
    return m;
}

ScissorRect CurrentClip() {
    ScissorRect r;
    int W = g_driver ? g_driver->Width() : 0, H = g_driver ? g_driver->Height() : 0;
    if (!g_state.viewportSet) {
        r.w = W;
        r.h = H;
        return r;
    }
    // The viewport is in back-buffer pixels, and neither origin nor camera moves it. Both edges
    // are clamped and the width is taken from the clamped edges: x = -10 with width 100 gives x 0
    // and width 90, not 100. The sums use long long so that large values cannot overflow.
    int x0 = std::clamp(g_state.vx, 0, W), y0 = std::clamp(g_state.vy, 0, H);
    long long x1 = std::clamp<long long>((long long)g_state.vx + std::max(0, g_state.vw), 0, W);
    long long y1 = std::clamp<long long>((long long)g_state.vy + std::max(0, g_state.vh), 0, H);
    r.x = x0;
    r.y = y0;
    r.w = int(std::max<long long>(0, x1 - x0));
    r.h = int(std::max<long long>(0, y1 - y0));
    return r;
}

void CurrentColour(uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a) {
    // The casts to 8 bits lose nothing because SetColor has clamped the parts to 0-255 and
    // SetAlpha the alpha to 0-1. Alpha is rounded, so 0.5 (127.5) becomes 128.
    r = uint8_t(g_state.r);
    g = uint8_t(g_state.g);
    b = uint8_t(g_state.b);
    a = uint8_t(std::lround(g_state.alpha * 255.0));
}

// Each vertex takes the current colour and alpha. All vertices of one draw are made without a
// state change between them, and Submit relies on this when it looks at the first alpha only.
DrawVertex Vert(const Affine& m, double x, double y, double u, double v) {
    DrawVertex o;
    m.apply(x, y, o.x, o.y);
    o.u = float(u);
    o.v = float(v);
    CurrentColour(o.r, o.g, o.b, o.a);
    return o;
}

// Whether a draw whose vertices all carry alpha `a` (0-255) leaves every pixel as it was on every
// driver, whatever its texels hold. The drivers take the source alpha as a * texel alpha / 255^2
// (a plain shape as texel alpha 255).
// Alpha and additive blends: at a = 0 that is exactly 0 for every texel, so dst * 1 + src * 0 keeps
// dst; at a = 1 a texel of alpha 255 already moves a pixel whose colour differs from it by 128 or
// more. Mask blend: a texel is kept where that alpha reaches 0.5, which OpenGL may compare at
// 127/255 once it holds the reference in 8 bits; up to a = 126 no texel gets that far.
bool ChangesNoPixel(int blend, int a) {
    switch (blend) {
    case ALPHABLEND:
    case LIGHTBLEND: return a == 0;
    // With the rounding of CurrentColour, SetAlpha(0.49) gives 125 and the draw is dropped, while
    // 0.5 gives 128 and it is drawn.
    case MASKBLEND: return a <= 126;
    // Solid blending, and a mode not listed above, counts as changing pixels, so such a draw is
    // always passed on.
    default: return false;
    }
}

// Every shape and image drawn in this file reaches the driver through here. n counts vertices,
// three to a triangle. tex is nullptr for plain shapes. Draws made while no driver is open vanish
// without being counted as dropped.
void Submit(DrvTexture* tex, const DrawVertex* v, int n) {
    if (!g_driver || n <= 0) return;
    if (g_dropNoOpDraws && ChangesNoPixel(g_state.blend, v[0].a)) {
        ++g_droppedDraws;
        return;
    }
    ScissorRect clip = CurrentClip();
    if (clip.w <= 0 || clip.h <= 0) return;
    g_driver->Triangles(tex, v, n, g_state.blend, clip);
}

void SubmitQuad(DrvTexture* tex, const DrawVertex& p0, const DrawVertex& p1, const DrawVertex& p2, const DrawVertex& p3) {
    // Two triangles share the diagonal p0-p2, so the corners must come in order around the
    // outline; two of them swapped would give a crossed shape.
    DrawVertex v[6] = {p0, p1, p2, p0, p2, p3};
    Submit(tex, v, 6);
}

int TextureLimit() {
    // Without a driver 4096 stands in, so ImageCellSize has an answer before graphics open. The
    // floor of 4 keeps the cell size at 2 or more after the two border texels are taken off.
    int lim = g_driver ? g_driver->MaxTextureSize() : 4096;
    if (g_textureLimitOverride > 0) lim = std::min(lim, g_textureLimitOverride);
    return std::max(lim, 4);
}

// Needs an open driver, which EnsureTextures checks before it calls this. stride is the row length
// of the source in pixels, so a cell can be uploaded straight out of a larger picture without a
// copy.
DrvTexture* UploadCell(const uint32_t* pixels, int w, int h, int stride, bool filtered, bool mip) {
    ++g_uploads.textures;
    g_uploads.bytes += uint64_t(w) * uint64_t(h) * 4;
    return g_driver->CreateTexture(pixels, w, h, stride, filtered, mip);
}

void ReleaseTextures(FrameTextures& ft) {
    // Textures of an older generation went away with their driver, so their handles are only
    // forgotten. Handing them to the present driver would pass it pointers it never made.
    if (ft.generation == g_generation && g_driver)
        for (TexCell& c : ft.cells)
            if (c.tex) g_driver->DestroyTexture(c.tex);
    ft.cells.clear();
    ft.generation = 0;
}

// The bounding box of the texels of c's drawn region whose alpha is not 0 (ow = 0 when there are none).
void FindVisibleTexels(const Pixmap& pm, TexCell& c) {
    // The box starts inside out, so the first visible texel sets every edge and x1 < x0 afterwards
    // means none was found. In a cell at x 0 of width 8, visible texels in columns 2 to 5 give ox
    // 2 and ow 4. The box is in picture coordinates, not relative to the cell.
    int x0 = c.x + c.w, y0 = c.y + c.h, x1 = c.x - 1, y1 = c.y - 1;
    for (int y = c.y; y < c.y + c.h; ++y) {
        const uint32_t* row = &pm.pixels[size_t(y) * pm.width];
        for (int x = c.x; x < c.x + c.w; ++x) {
            if (PixelA(row[x]) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            // Rows are walked downwards, so the latest row with a visible texel is the lowest and
            // needs no max.
            y1 = y;
        }
    }
    if (x1 < x0) return;
    c.ox = x0;
    c.oy = y0;
    c.ow = x1 - x0 + 1;
    c.oh = y1 - y0 + 1;
}

// Uploads on first use and again after a driver change. nullptr means no driver or no such frame.
// The result points into img->textures, so it must not be kept across a resize of that vector.
FrameTextures* EnsureTextures(Image* img, int frame) {
    if (!g_driver || frame < 0 || frame >= int(img->frames.size())) return nullptr;
    if (img->textures.size() != img->frames.size()) img->textures.resize(img->frames.size());
    FrameTextures& ft = img->textures[frame];
    if (ft.generation == g_generation && !ft.cells.empty()) return &ft;
    // Cells still present here belong to an earlier generation, since a filled entry of the
    // present one has returned above. Dropping them without DestroyTexture is therefore right.
    ft.cells.clear();
    ft.generation = g_generation;
    const Pixmap& pm = img->frames[frame];
    // An empty frame gets an entry without cells, and drawing it loops over nothing.
    if (pm.width <= 0 || pm.height <= 0) return &ft;
    int lim = TextureLimit();
    bool filtered = img->flags & FILTEREDIMAGE, mip = img->flags & MIPMAPPEDIMAGE;
    if (pm.width <= lim && pm.height <= lim) {
        TexCell c;
        c.w = c.tw = pm.width;
        c.h = c.th = pm.height;
        c.tex = UploadCell(pm.pixels.data(), pm.width, pm.height, pm.width, filtered, mip);
        FindVisibleTexels(pm, c);
        ft.cells.push_back(c);
        return &ft;
    }
    // A picture over the limit is cut into cells, each uploaded with one extra texel of its
    // neighbours on every side that has one. Filtering at a seam then reads the true neighbour.
    // With cells of 512 and a picture 1300 wide, the second cell draws columns 512-1023 but
    // uploads 511-1024: tx 511, tw 514.
    int cs = ImageCellSize();
    for (int y = 0; y < pm.height; y += cs)
        for (int x = 0; x < pm.width; x += cs) {
            TexCell c;
            c.x = x;
            c.y = y;
            c.w = std::min(cs, pm.width - x);
            c.h = std::min(cs, pm.height - y);
            c.tx = std::max(0, x - 1);
            c.ty = std::max(0, y - 1);
            c.tw = std::min(pm.width, x + c.w + 1) - c.tx;
            c.th = std::min(pm.height, y + c.h + 1) - c.ty;
            // The pointer goes to the cell's first texel inside the full picture, and the
            // picture's width as stride steps from row to row.
            c.tex = UploadCell(&pm.pixels[size_t(c.ty) * pm.width + c.tx], c.tw, c.th, pm.width, filtered, mip);
            FindVisibleTexels(pm, c);
            ft.cells.push_back(c);
        }
    return &ft;
}

// Negative flags mean the automatic ones. Pixels start as zero, which is fully transparent.
// LoadImage and LoadAnimImage ask for 0 frames and move their decoded pixels in, so they must size
// textures to match frames themselves.
Image* NewImage(int w, int h, int frames, int flags) {
    Image* img = new Image;
    img->width = w;
    img->height = h;
    img->flags = flags < 0 ? g_autoFlags : flags;
    img->frames.resize(std::max(frames, 0));
    for (Pixmap& p : img->frames) {
        p.width = w;
        p.height = h;
        p.pixels.assign(size_t(w) * h, 0);
    }
    img->textures.resize(img->frames.size());
    // The automatic centre handle is applied only when an image is made; a later SetAutoMidHandle
    // leaves existing images as they are.
    if (g_autoMidHandle) {
        img->handleX = w / 2.0;
        img->handleY = h / 2.0;
    }
    return img;
}

void TryFallbackSize(int& w, int& h, int& depth, int& hz) {
    w = DesktopWidth();
    h = DesktopHeight();
    depth = DesktopDepth();
    // OpenPlatformWindow takes depth 0 as a request for an ordinary window, so an unknown desktop
    // depth becomes 32 to keep the fallback full screen. Width and height stay 0 when SDL's video
    // cannot start, and the caller tests for that.
    if (depth == 0) depth = 32;
    hz = DesktopHertz();
}

DrawDriver* MakeDriver(int kind) {
    switch (kind) {
    case DRIVER_OPENGL: return NewGLDriver();
    case DRIVER_SDLRENDER: return NewSDLRenderDriver();
    default: return NewSoftDriver();
    }
}

}  // namespace

// Two texels are kept back for the borders that EnsureTextures adds. A limit of 4096 gives 512, a
// limit of 100 gives 98, and the smallest limit, 4, gives 2.
int ImageCellSize() { return std::max(1, std::min(512, TextureLimit() - 2)); }
DrawDriver* ActiveDrawDriver() { return g_driver.get(); }
TextureUploads ImageTextureUploads() { return g_uploads; }

// ---------------------------------------------------------------- window

bool EnsureSDLVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // SDL reads this hint while it starts, so it must be set before SDL_InitSubSystem. It leaves
    // SIGINT and SIGTERM to the program instead of letting SDL turn them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    return true;
}

SDL_Window* PlatformWindow() { return g_window; }

// Depth 0 opens an ordinary window; another depth goes full screen in a listed mode. g_window
// changes only on success.
SDL_Window* OpenPlatformWindow(int width, int height, int depth, int hertz, Uint32 extraFlags) {
    if (!EnsureSDLVideo() || width <= 0 || height <= 0) return nullptr;
    SDL_DisplayMode mode{};
    if (depth != 0) {
        // Only a mode the display lists; the caller falls back to the desktop mode.
        SDL_DisplayMode want{};
        want.w = width;
        want.h = height;
        want.refresh_rate = hertz;
        // SDL may answer with a larger mode than the one asked for, so the size is compared and
        // anything but an exact match is refused. The refresh rate may differ: the nearest one is
        // accepted.
        if (!SDL_GetClosestDisplayMode(0, &want, &mode) || mode.w != width || mode.h != height) {
            std::fprintf(stderr, "graphics: no display mode %dx%d@%d\n", width, height, hertz);
            return nullptr;
        }
    }
    // A full-screen window stays hidden until its mode is set, so it is not seen as a plain window
    // first.
    Uint32 flags = extraFlags | (depth != 0 ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    SDL_Window* w = SDL_CreateWindow("Ravelsby", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w) {
        std::fprintf(stderr, "graphics: cannot open a %dx%d window: %s\n", width, height, SDL_GetError());
        return nullptr;
    }
    if (depth != 0) {
        if (SDL_SetWindowDisplayMode(w, &mode) != 0 || SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN) != 0) {
            std::fprintf(stderr, "graphics: cannot go full screen at %dx%d: %s\n", width, height, SDL_GetError());
            SDL_DestroyWindow(w);
            return nullptr;
        }
        SDL_ShowWindow(w);
    }
    g_window = w;
    return w;
}

void ClosePlatformWindow() {
    if (g_window) SDL_DestroyWindow(g_window);
    g_window = nullptr;
}

// ---------------------------------------------------------------- drivers and modes

int GLOdd2DDriver() { return DRIVER_OPENGL; }
int SDLRendererOdd2DDriver() { return DRIVER_SDLRENDER; }
int OffscreenDriver() { return DRIVER_OFFSCREEN; }
void SetGraphicsDriver(int driver, int) {
    // An unknown number becomes OpenGL. The choice takes effect at the next OpenGraphics; until
    // then GraphicsDriver goes on naming the driver that is open.
    g_chosenDriver = (driver == DRIVER_SDLRENDER || driver == DRIVER_OFFSCREEN) ? driver : DRIVER_OPENGL;
}
int GraphicsDriver() { return g_driver ? g_openDriver : g_chosenDriver; }
void ShareGLContexts() {}

std::vector<GraphicsMode> GraphicsModes() {
    std::vector<GraphicsMode> out;
    if (!EnsureSDLVideo()) return out;
    int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
        out.push_back({m.w, m.h, int(SDL_BITSPERPIXEL(m.format)), m.refresh_rate});
    }
    return out;
}
int CountGraphicsModes() { return int(GraphicsModes().size()); }

static bool DesktopMode(SDL_DisplayMode& m) { return EnsureSDLVideo() && SDL_GetDesktopDisplayMode(0, &m) == 0; }
int DesktopWidth() { SDL_DisplayMode m; return DesktopMode(m) ? m.w : 0; }
int DesktopHeight() { SDL_DisplayMode m; return DesktopMode(m) ? m.h : 0; }
int DesktopDepth() { SDL_DisplayMode m; return DesktopMode(m) ? int(SDL_BITSPERPIXEL(m.format)) : 0; }
int DesktopHertz() { SDL_DisplayMode m; return DesktopMode(m) ? m.refresh_rate : 0; }

bool OpenGraphics(int width, int height, int depth, int hertz, int) {
    // The old driver goes before the new one is tried, so a failed call leaves graphics closed
    // rather than as they were.
    EndGraphics();
    int order[2] = {g_chosenDriver, g_chosenDriver == DRIVER_OPENGL ? DRIVER_SDLRENDER
                                    : g_chosenDriver == DRIVER_SDLRENDER ? DRIVER_OPENGL : 0};
    for (int kind : order) {
        if (kind == 0) break;
        if (g_refuseDriversForTests & (1 << kind)) {
            std::fprintf(stderr, "graphics: driver %d cannot open\n", kind);
            continue;
        }
        std::unique_ptr<DrawDriver> d(MakeDriver(kind));
        bool ok = d->Open(width, height, depth, hertz);
        // The same driver gets a second try at the desktop's mode before the next driver is tried.
        // The buffer can therefore differ from the size asked for, and callers should use
        // GraphicsWidth and GraphicsHeight afterwards.
        if (!ok && kind != DRIVER_OFFSCREEN) {
            int w2, h2, d2, hz2;
            TryFallbackSize(w2, h2, d2, hz2);
            if (w2 > 0 && h2 > 0) {
                std::fprintf(stderr, "graphics: %dx%d failed, trying the desktop mode %dx%d\n", width, height, w2, h2);
                ok = d->Open(w2, h2, d2, hz2);
            }
        }
        if (ok) {
            // The driver becomes the current one only once it is open; one that failed is
            // destroyed with d at the end of its turn.
            g_driver = std::move(d);
            g_openDriver = kind;
            ++g_generation;
            g_haveLastFlip = false;
            int hz = DesktopHertz();
            if (hz <= 0) hz = 60;
            g_refreshPeriod = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(1.0 / hz));
            return true;
        }
        std::fprintf(stderr, "graphics: driver %d cannot open\n", kind);
    }
    return false;
}

void EndGraphics() {
    if (!g_driver) return;
    // Textures die with the driver; the CPU pixels stay and are uploaded again by the next one.
    g_driver->Close();
    g_driver.reset();
    // Makes every texture handle held by an image stale at once, without visiting the images.
    ++g_generation;
    g_openDriver = 0;
}

bool GraphicsOpen() { return bool(g_driver); }
int GraphicsWidth() { return g_driver ? g_driver->Width() : 0; }
int GraphicsHeight() { return g_driver ? g_driver->Height() : 0; }

void Flip(int sync) {
    if (!g_driver) return;
    if (sync < 0) sync = 1;
    bool waited = g_driver->Present(sync);
    auto now = std::chrono::steady_clock::now();
    // At 60 Hz the period is about 16.7 ms and the threshold 15 ms. If Present claims to have
    // waited but only 6 ms have passed since the last flip, the loop still sleeps out the rest of
    // the period. Sync 0 and the offscreen driver run unpaced.
    if (sync != 0 && g_openDriver != DRIVER_OFFSCREEN) {
        // Without a vertical sync that actually blocks, hold the loop to the refresh rate.
        if (g_haveLastFlip && (!waited || now - g_lastFlip < g_refreshPeriod * 9 / 10)) {
            auto due = g_lastFlip + g_refreshPeriod;
            if (due > now) {
                std::this_thread::sleep_until(due);
                // The due time, not the actual waking time, is recorded, so oversleeping does not
                // add up from frame to frame. A frame that is already late starts a new count from
                // its own time.
                now = due;
            }
        }
    }
    g_lastFlip = now;
    g_haveLastFlip = true;
    // Nothing else pumps the window's events during play.
    PollInput();
}

void Cls() {
    if (g_driver) g_driver->Clear(g_state.clsR, g_state.clsG, g_state.clsB);
}

bool ReadBackBuffer(int x, int y, int w, int h, Pixmap& out) {
    out.width = std::max(w, 0);
    out.height = std::max(h, 0);
    // The result always has the size asked for, and whatever lies outside the back buffer stays
    // opaque black.
    out.pixels.assign(size_t(out.width) * out.height, PackRGBA(0, 0, 0, 255));
    if (!g_driver || w <= 0 || h <= 0) return false;
    int W = g_driver->Width(), H = g_driver->Height();
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, W), y1 = std::min(y + h, H);
    // A rectangle wholly outside the buffer counts as read: all black, and true.
    if (x1 <= x0 || y1 <= y0) return true;
    Pixmap part;
    if (!g_driver->Read(x0, y0, x1 - x0, y1 - y0, part)) return false;
    for (int j = 0; j < part.height; ++j)
        for (int i = 0; i < part.width; ++i) out.at(x0 - x + i, y0 - y + j) = part.at(i, j) | 0xff000000u;
    return true;
}

// ---------------------------------------------------------------- state

void SetColor(int r, int g, int b) {
    g_state.r = std::clamp(r, 0, 255);
    g_state.g = std::clamp(g, 0, 255);
    g_state.b = std::clamp(b, 0, 255);
}
void GetColor(int& r, int& g, int& b) { r = g_state.r; g = g_state.g; b = g_state.b; }
// std::clamp would let a NaN through, and rounding it to a byte later has no defined result, so it
// becomes 0.
void SetAlpha(double a) { g_state.alpha = std::isnan(a) ? 0 : std::clamp(a, 0.0, 1.0); }
double GetAlpha() { return g_state.alpha; }
void SetBlend(int mode) {
    // A mode outside the range is ignored and the previous blend stays in force.
    if (mode >= MASKBLEND && mode <= LIGHTBLEND) g_state.blend = mode;
}
int GetBlend() { return g_state.blend; }
void SetScale(double sx, double sy) { g_state.sx = sx; g_state.sy = sy; }
void GetScale(double& sx, double& sy) { sx = g_state.sx; sy = g_state.sy; }
void SetRotation(double degrees) { g_state.rotation = degrees; }
double GetRotation() { return g_state.rotation; }
void SetOrigin(double x, double y) { g_state.ox = x; g_state.oy = y; }
void GetOrigin(double& x, double& y) { x = g_state.ox; y = g_state.oy; }
void SetLineWidth(double width) { g_state.lineWidth = width; }
double GetLineWidth() { return g_state.lineWidth; }
void SetViewport(int x, int y, int w, int h) {
    g_state.viewportSet = true;
    g_state.vx = x;
    g_state.vy = y;
    g_state.vw = w;
    g_state.vh = h;
}
void GetViewport(int& x, int& y, int& w, int& h) {
    if (!g_state.viewportSet) {
        x = y = 0;
        w = GraphicsWidth();
        h = GraphicsHeight();
        return;
    }
    x = g_state.vx;
    y = g_state.vy;
    w = g_state.vw;
    h = g_state.vh;
}
void SetClsColor(int r, int g, int b) {
    g_state.clsR = std::clamp(r, 0, 255);
    g_state.clsG = std::clamp(g, 0, 255);
    g_state.clsB = std::clamp(b, 0, 255);
}
void SetImageFont(ImageFont* font) { g_state.font = font; }
ImageFont* GetImageFont() { return g_state.font; }
void ResetDrawState() { g_state = State(); }

void SetZoom(double z) { g_state.zoom = z; }
double GetZoom() { return g_state.zoom; }
void SetScreenFocus(double x, double y) { g_state.fx = x; g_state.fy = y; }
// Takes the size of the open back buffer, so it belongs after OpenGraphics; without a driver the
// focus becomes (0, 0). The halves are whole numbers: a width of 1025 gives 512.
void SetMidFocus() { SetScreenFocus(GraphicsWidth() / 2, GraphicsHeight() / 2); }
void SetScreenRotation(double degrees) { g_state.screenRotation = degrees; }

// ---------------------------------------------------------------- images

void SetAutoImageFlags(int flags) { g_autoFlags = flags < 0 ? 15 : flags; }
void SetAutoMidHandle(bool on) { g_autoMidHandle = on; }

Image* ImageFromPixmap(const Pixmap& pm, int flags) {
    if (pm.width <= 0 || pm.height <= 0 || pm.pixels.size() != size_t(pm.width) * pm.height) return nullptr;
    Image* img = NewImage(pm.width, pm.height, 1, flags);
    img->frames[0] = pm;
    // The mask is applied to the image's own copy, so the caller's pixmap keeps its pixels.
    if (img->flags & MASKEDIMAGE) ApplyMask(img->frames[0]);
    return img;
}

Image* LoadImage(const std::string& url, int flags) {
    std::unique_ptr<Pixmap> pm(LoadPixmap(url));
    if (!pm || pm->width <= 0 || pm->height <= 0 || pm->pixels.size() != size_t(pm->width) * pm->height) return nullptr;
    // As ImageFromPixmap, but the decoded pixels move in instead of being copied.
    Image* img = NewImage(pm->width, pm->height, 0, flags);
    img->frames.push_back(std::move(*pm));
    img->textures.resize(1);
    if (img->flags & MASKEDIMAGE) ApplyMask(img->frames[0]);
    return img;
}

Image* LoadAnimImage(const std::string& url, int cellWidth, int cellHeight, int firstCell, int cellCount, int flags) {
    if (cellWidth <= 0 || cellHeight <= 0 || cellCount <= 0 || firstCell < 0) return nullptr;
    std::vector<Pixmap> frames;
    bool ok = false;
    // False means nobody decoded this strip ahead, so it is loaded and cut here. True with ok
    // false means it was tried and could not be cut, and the load fails without decoding it again.
    if (!TakeDecodedCells(url, cellWidth, cellHeight, firstCell, cellCount, ok, frames)) {
        std::unique_ptr<Pixmap> pm(LoadPixmap(url));
        ok = pm && CutIntoCells(*pm, cellWidth, cellHeight, firstCell, cellCount, frames);
    }
    if (!ok) return nullptr;
    Image* img = NewImage(cellWidth, cellHeight, 0, flags);
    img->frames = std::move(frames);
    img->textures.resize(img->frames.size());
    if (img->flags & MASKEDIMAGE)
        for (Pixmap& f : img->frames) ApplyMask(f);
    return img;
}

Image* CreateImage(int width, int height, int frames, int flags) {
    if (width <= 0 || height <= 0 || frames <= 0) return nullptr;
    return NewImage(width, height, frames, flags);
}

int ImageWidth(Image* img) { return img ? img->width : 0; }
int ImageHeight(Image* img) { return img ? img->height : 0; }
int ImageFrames(Image* img) { return img ? int(img->frames.size()) : 0; }
int ImageFlags(Image* img) { return img ? img->flags : 0; }
void SetImageHandle(Image* img, double x, double y) {
    if (!img) return;
    img->handleX = x;
    img->handleY = y;
}
void MidHandleImage(Image* img) { SetImageHandle(img, img ? img->width / 2.0 : 0, img ? img->height / 2.0 : 0); }
void GetImageHandle(Image* img, double& x, double& y) {
    x = img ? img->handleX : 0;
    y = img ? img->handleY : 0;
}
// Points at the image's own pixels. Textures are copies of them, so after changing pixels call
// InvalidateImage, or an already uploaded frame keeps its old look.
Pixmap* ImagePixmap(Image* img, int frame) {
    if (!img || frame < 0 || frame >= int(img->frames.size())) return nullptr;
    return &img->frames[frame];
}
void InvalidateImage(Image* img) {
    if (!img) return;
    for (FrameTextures& ft : img->textures) ReleaseTextures(ft);
}

void GrabImage(Image* img, int x, int y, int frame) {
    if (!img || frame < 0 || frame >= int(img->frames.size())) return;
    Pixmap grab;
    // The outcome is not checked: with no driver open the frame turns opaque black before any
    // masking. The texture is released afterwards so that the next draw uploads the new pixels.
    ReadBackBuffer(x, y, img->width, img->height, grab);
    if (img->flags & MASKEDIMAGE) ApplyMask(grab);
    img->frames[frame] = std::move(grab);
    if (size_t(frame) < img->textures.size()) ReleaseTextures(img->textures[frame]);
}

// ---------------------------------------------------------------- primitives

void DrawImageRegion(Image* img, int frame, double rx, double ry, double rw, double rh,
                     double x, double y, double lx, double ly, bool rotate) {
    if (!img || !g_driver) return;
    FrameTextures* ft = EnsureTextures(img, frame);
    if (!ft) return;
    // (rx, ry, rw, rh) is the part of the picture in texels, and (lx, ly) is where its top-left
    // corner lies relative to the pivot at (x, y). Rotation can be left out, scale cannot.
    Affine m = ObjectAffine(g_state.ox + x, g_state.oy + y, rotate, true);
    ScissorRect clip = CurrentClip();
    // Fully transparent texels change nothing in the mask, alpha and additive blends, so the quad
    // leaves out a picture's transparent margins. It keeps a border of texels around the visible
    // ones as wide as bilinear filtering and the mipmaps can reach at this scale.
    const bool trim = g_state.blend != SOLIDBLEND;
    // The object's transform is a rotation times a scale, so these are its two scale factors.
    const double scale = std::min({1.0, std::hypot(m.a, m.c), std::hypot(m.b, m.d)});
    // At full size or larger the border is 5 texels, at half size 9, at quarter size 17. At a
    // scale near zero it is so wide that nothing is trimmed.
    const double border = scale > 1e-3 ? std::ceil(4 / scale) + 1 : 1e9;
    for (const TexCell& c : ft->cells) {
        if (!c.tex) continue;
        if (trim && c.ow <= 0) continue;
        // The part of the region that falls in this cell, in picture texels; cells outside the
        // region come out empty and are skipped below.
        double x0 = std::max<double>(rx, c.x), y0 = std::max<double>(ry, c.y);
        double x1 = std::min<double>(rx + rw, c.x + c.w), y1 = std::min<double>(ry + rh, c.y + c.h);
        if (trim) {
            x0 = std::max(x0, c.ox - border);
            y0 = std::max(y0, c.oy - border);
            x1 = std::min(x1, c.ox + c.ow + border);
            y1 = std::min(y1, c.oy + c.oh + border);
        }
        if (x1 <= x0 || y1 <= y0) continue;
        // local coordinates of the texel rectangle, and its place in the uploaded texture
        double L0 = lx + (x0 - rx), T0 = ly + (y0 - ry), L1 = lx + (x1 - rx), T1 = ly + (y1 - ry);
        // Texture coordinates count from the uploaded corner, border included. A cell at x 512
        // with tx 511 and tw 514 starts at u = 1/514, not 0.
        double u0 = (x0 - c.tx) / c.tw, v0 = (y0 - c.ty) / c.th, u1 = (x1 - c.tx) / c.tw, v1 = (y1 - c.ty) / c.th;
        DrawVertex q0 = Vert(m, L0, T0, u0, v0), q1 = Vert(m, L1, T0, u1, v0), q2 = Vert(m, L1, T1, u1, v1),
                   q3 = Vert(m, L0, T1, u0, v1);
        // Cells of a long picture that are off the screen cost nothing.
        float minx = std::min({q0.x, q1.x, q2.x, q3.x}), maxx = std::max({q0.x, q1.x, q2.x, q3.x});
        float miny = std::min({q0.y, q1.y, q2.y, q3.y}), maxy = std::max({q0.y, q1.y, q2.y, q3.y});
        // The test uses the quad's bounding box, so a turned cell near a corner may still be sent;
        // the clip rectangle takes care of it.
        if (maxx < clip.x || minx > clip.x + clip.w || maxy < clip.y || miny > clip.y + clip.h) continue;
        SubmitQuad(c.tex, q0, q1, q2, q3);
    }
}

void DrawImage(Image* img, double x, double y, int frame) {
    if (!img) return;
    // The negated handle puts the handle's point at (x, y), so the image turns and scales around
    // it.
    DrawImageRegion(img, frame, 0, 0, img->width, img->height, x, y, -img->handleX, -img->handleY, true);
}

void DrawRect(double x, double y, double w, double h) {
    // Shapes have no handle: local (0, 0) is the top-left corner, and a rotated rectangle turns
    // around that corner.
    Affine m = ObjectAffine(g_state.ox + x, g_state.oy + y, true, true);
    SubmitQuad(nullptr, Vert(m, 0, 0, 0, 0), Vert(m, w, 0, 0, 0), Vert(m, w, h, 0, 0), Vert(m, 0, h, 0, 0));
}

static void FillEllipse(const Affine& m, double cx, double cy, double rx, double ry) {
    // enough segments that the outline stays round on screen
    double extent = std::max(std::fabs(rx), std::fabs(ry)) * std::max(std::hypot(m.a, m.c), std::hypot(m.b, m.d));
    // The count grows with the radius on screen: 100 pixels give 87 segments. It stays between 12
    // and 720, and a size that is not finite gets 12 so that the conversion to int is defined.
    int n = int(std::clamp(std::isfinite(extent) ? extent * 0.75 + 12 : 12.0, 12.0, 720.0));
    std::vector<DrawVertex> v;
    v.reserve(size_t(n) * 3);
    DrawVertex centre = Vert(m, cx, cy, 0, 0);
    DrawVertex prev = Vert(m, cx + rx, cy, 0, 0);
    for (int i = 1; i <= n; ++i) {
        double a = 2 * M_PI * i / n;
        DrawVertex cur = Vert(m, cx + rx * std::cos(a), cy + ry * std::sin(a), 0, 0);
        v.push_back(centre);
        v.push_back(prev);
        v.push_back(cur);
        prev = cur;
    }
    Submit(nullptr, v.data(), int(v.size()));
}

void DrawOval(double x, double y, double w, double h) {
    Affine m = ObjectAffine(g_state.ox + x, g_state.oy + y, true, true);
    FillEllipse(m, w / 2, h / 2, w / 2, h / 2);
}

// A line of screen width `lw` between screen points, ends extended by half the width.
static void ScreenLine(float ax, float ay, float bx, float by, bool extendEnd) {
    double lw = g_state.lineWidth;
    // Written this way round so that a NaN width also draws nothing.
    if (!(lw > 0)) return;
    // Through pixel centres, so a line at whole coordinates covers the pixels it names.
    ax += 0.5f;
    ay += 0.5f;
    bx += 0.5f;
    by += 0.5f;
    double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
    // A line of no length keeps this direction, so with its end extended it becomes a square as
    // wide as the line.
    double ux = 1, uy = 0;
    if (len > 1e-9) {
        ux = dx / len;
        uy = dy / len;
    }
    double hw = lw / 2, nx = -uy * hw, ny = ux * hw;
    // With width 1, a line from x 10 to 20 at y 5 fills x 10 to 21 and y 5 to 6; with extendEnd
    // false it stops at x 20.5.
    double sx0 = ax - ux * hw, sy0 = ay - uy * hw;
    double ex = bx + (extendEnd ? ux * hw : 0), ey = by + (extendEnd ? uy * hw : 0);
    // The points are on the screen already, so the camera must not be applied a second time.
    Affine id;
    SubmitQuad(nullptr, Vert(id, sx0 + nx, sy0 + ny, 0, 0), Vert(id, ex + nx, ey + ny, 0, 0),
               Vert(id, ex - nx, ey - ny, 0, 0), Vert(id, sx0 - nx, sy0 - ny, 0, 0));
}

void DrawLine(double x1, double y1, double x2, double y2, bool drawLastPixel) {
    // Only origin and camera act on a line: SetRotation and SetScale do not, and the width stays
    // in screen pixels at any zoom.
    Affine cam = CameraAffine();
    float ax, ay, bx, by;
    cam.apply(g_state.ox + x1, g_state.oy + y1, ax, ay);
    cam.apply(g_state.ox + x2, g_state.oy + y2, bx, by);
    ScreenLine(ax, ay, bx, by, drawLastPixel);
}

void DrawCircle(double x, double y, double radius, bool filled) {
    double cx = g_state.ox + x, cy = g_state.oy + y;
    if (filled) {
        FillEllipse(CameraAffine(), cx, cy, radius, radius);
        return;
    }
    Affine cam = CameraAffine();
    // Thirty-six pieces of 10 degrees. Their ends are not extended, because the next piece starts
    // half a line width early and covers the joint.
    for (int i = 0; i < 36; ++i) {
        double a0 = 2 * M_PI * i / 36, a1 = 2 * M_PI * (i + 1) / 36;
        float ax, ay, bx, by;
        cam.apply(cx + radius * std::cos(a0), cy + radius * std::sin(a0), ax, ay);
        cam.apply(cx + radius * std::cos(a1), cy + radius * std::sin(a1), bx, by);
        ScreenLine(ax, ay, bx, by, false);
    }
}

void DrawFontText(const std::string& text, double x, double y) { FontDrawText(g_state.font, text, x, y); }
int TextWidth(const std::string& text) { return FontTextWidth(g_state.font, text); }
// The text is ignored: a font has one height for everything, even an empty string.
int TextHeight(const std::string&) { return FontHeight(g_state.font); }
