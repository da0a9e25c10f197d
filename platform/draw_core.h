// Inside the graphics module: the small interface every driver implements, and the image record.
// The shared code turns every draw into screen-space triangles so the drivers only rasterise.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/draw.h"

struct DrawVertex {
    float x, y;        // screen pixels, y down
    float u, v;        // 0-1 across the texture
    uint8_t r, g, b, a;
};

struct ScissorRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ScissorRect&) const = default;
};

// A driver's texture; each driver derives its own.
struct DrvTexture {
    virtual ~DrvTexture() = default;
    int w = 0, h = 0;
};

class DrawDriver {
public:
    virtual ~DrawDriver() = default;
    virtual bool Open(int width, int height, int depth, int hertz) = 0;
    virtual void Close() = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int MaxTextureSize() const = 0;
    // Pixels row-major RGBA with `stride` pixels per row; filtered = bilinear with clamped edges.
    virtual DrvTexture* CreateTexture(const uint32_t* pixels, int w, int h, int stride, bool filtered, bool mipmapped) = 0;
    virtual void DestroyTexture(DrvTexture* t) = 0;
    // A run of triangles (3 vertices each); tex may be null (plain colour).
    virtual void Triangles(DrvTexture* tex, const DrawVertex* v, int count, int blend, const ScissorRect& clip) = 0;
    virtual void Clear(int r, int g, int b) = 0;
    virtual bool Read(int x, int y, int w, int h, Pixmap& out) = 0;  // inside the screen only
    // Shows the frame; returns true when the present waited for vertical sync.
    virtual bool Present(int sync) = 0;
    virtual void Finish() {}       // wait until everything submitted is drawn (benchmarks)
    virtual void ForgetState() {}  // the device state was changed behind the driver's back
};

DrawDriver* NewSoftDriver();
DrawDriver* NewGLDriver();
DrawDriver* NewSDLRenderDriver();
DrawDriver* ActiveDrawDriver();  // nullptr when nothing is open

// One texture cell of a frame: the drawn part [x, x+w) x [y, y+h) of the frame, uploaded with a
// border of up to one neighbouring texel so filtering joins cells without a seam.
struct TexCell {
    int x = 0, y = 0, w = 0, h = 0;     // drawn region in frame pixels
    int tx = 0, ty = 0, tw = 0, th = 0; // uploaded region (region plus border)
    int ox = 0, oy = 0, ow = 0, oh = 0; // the texels of the drawn region that are not fully transparent
    DrvTexture* tex = nullptr;
};

struct FrameTextures {
    uint64_t generation = 0;  // driver generation the cells belong to
    std::vector<TexCell> cells;
};

struct Image {
    int width = 0, height = 0;
    int flags = 0;
    double handleX = 0, handleY = 0;
    std::vector<Pixmap> frames;
    std::vector<FrameTextures> textures;
};

// Image pixels handed to the driver as textures since the process began: counted where an image's
// frame becomes textures, read by tests and benchmarks that check a picture is uploaded once and
// not every frame it is drawn.
struct TextureUploads {
    uint64_t textures = 0;
    uint64_t bytes = 0;
};
TextureUploads ImageTextureUploads();

// The largest texture side used for images; 0 = the driver's own limit. Tests lower it to make
// small pictures split into cells.
extern int g_textureLimitOverride;
// Drivers that refuse to open (a bit per DRIVER_ value), so tests can see the other one tried.
extern int g_refuseDriversForTests;
// Draws that cannot change a pixel (a faint smoke puff's alpha that rounds to 0) are not handed to
// the driver; tests and benchmarks turn this off to compare frames drawn with them and without.
extern bool g_dropNoOpDraws;
extern uint64_t g_droppedDraws;  // draws left out so far, for tests and benchmarks
// The cell size of split pictures (at most 512).
int ImageCellSize();

// Draws the texel rectangle [rx, rx+rw) x [ry, ry+rh) of a frame with its top-left at local
// (lx, ly), placed at origin + (x, y) through scale, rotation (when `rotate`) and the camera.
void DrawImageRegion(Image* img, int frame, double rx, double ry, double rw, double rh,
                     double x, double y, double lx, double ly, bool rotate);

// Text with an image font (nullptr: the built-in font); top-left at origin + (x, y).
void FontDrawText(ImageFont* font, const std::string& text, double x, double y);
