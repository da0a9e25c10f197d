// The off-screen driver: a CPU rasteriser on a memory buffer. It needs no display and follows the
// same rules as the hardware drivers (pixel centres at +0.5, top-left fill, clamped texels), so its
// pixels are the reference the others are compared with.
#include <algorithm>
#include <cmath>
#include <set>

#include "platform/draw_core.h"

namespace {

struct SoftTexture : DrvTexture {
    bool filtered = false;
    std::vector<uint32_t> px;
};

inline int Mul255(int a, int b) { return (a * b + 127) / 255; }

class SoftDriver final : public DrawDriver {
public:
    bool Open(int width, int height, int, int) override {
        if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
        w_ = width;
        h_ = height;
        buf_.assign(size_t(w_) * h_, PackRGBA(0, 0, 0, 255));
        return true;
    }
    void Close() override {
        for (DrvTexture* t : textures_) delete t;
        textures_.clear();
        buf_.clear();
        w_ = h_ = 0;
    }
    ~SoftDriver() override { Close(); }
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    int MaxTextureSize() const override { return 8192; }

    DrvTexture* CreateTexture(const uint32_t* pixels, int w, int h, int stride, bool filtered, bool) override {
        SoftTexture* t = new SoftTexture;
        t->w = w;
        t->h = h;
        t->filtered = filtered;
        t->px.resize(size_t(w) * h);
        for (int y = 0; y < h; ++y) std::copy_n(pixels + size_t(y) * stride, w, &t->px[size_t(y) * w]);
        textures_.insert(t);
        return t;
    }
    void DestroyTexture(DrvTexture* t) override {
        if (textures_.erase(t)) delete t;
    }

    void Triangles(DrvTexture* tex, const DrawVertex* v, int count, int blend, const ScissorRect& clip) override {
        for (int i = 0; i + 2 < count; i += 3) Triangle(static_cast<SoftTexture*>(tex), v[i], v[i + 1], v[i + 2], blend, clip);
    }

    void Clear(int r, int g, int b) override { std::fill(buf_.begin(), buf_.end(), PackRGBA(r, g, b, 255)); }

    bool Read(int x, int y, int w, int h, Pixmap& out) override {
        out.width = w;
        out.height = h;
        out.pixels.resize(size_t(w) * h);
        for (int j = 0; j < h; ++j) std::copy_n(&buf_[size_t(y + j) * w_ + x], w, &out.pixels[size_t(j) * w]);
        return true;
    }
    bool Present(int) override { return true; }

private:
    uint32_t Sample(const SoftTexture* t, double u, double v) const {
        double tu = std::isfinite(u) ? std::clamp(u, -1.0, 2.0) * t->w : 0;
        double tv = std::isfinite(v) ? std::clamp(v, -1.0, 2.0) * t->h : 0;
        if (!t->filtered) {
            int ix = std::clamp(int(std::floor(tu)), 0, t->w - 1), iy = std::clamp(int(std::floor(tv)), 0, t->h - 1);
            return t->px[size_t(iy) * t->w + ix];
        }
        double fx = tu - 0.5, fy = tv - 0.5;
        int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
        double ax = fx - x0, ay = fy - y0;
        int xa = std::clamp(x0, 0, t->w - 1), xb = std::clamp(x0 + 1, 0, t->w - 1);
        int ya = std::clamp(y0, 0, t->h - 1), yb = std::clamp(y0 + 1, 0, t->h - 1);
        uint32_t p00 = t->px[size_t(ya) * t->w + xa], p10 = t->px[size_t(ya) * t->w + xb];
        uint32_t p01 = t->px[size_t(yb) * t->w + xa], p11 = t->px[size_t(yb) * t->w + xb];
        uint32_t out = 0;
        for (int sh = 0; sh < 32; sh += 8) {
            double c00 = (p00 >> sh) & 255, c10 = (p10 >> sh) & 255, c01 = (p01 >> sh) & 255, c11 = (p11 >> sh) & 255;
            double c = (c00 * (1 - ax) + c10 * ax) * (1 - ay) + (c01 * (1 - ax) + c11 * ax) * ay;
            out |= uint32_t(std::clamp(int(std::lround(c)), 0, 255)) << sh;
        }
        return out;
    }

    static double Edge(const DrawVertex& a, const DrawVertex& b, double px, double py) {
        return (double(b.x) - a.x) * (py - a.y) - (double(b.y) - a.y) * (px - a.x);
    }
    // Pixels exactly on an edge belong to the triangle only on its top and left edges, so two
    // triangles sharing an edge never both draw a pixel.
    static bool TopLeft(const DrawVertex& a, const DrawVertex& b) {
        double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        return (dy == 0 && dx > 0) || dy < 0;
    }

    void Triangle(const SoftTexture* tex, DrawVertex a, DrawVertex b, DrawVertex c, int blend, const ScissorRect& clip) {
        double area = Edge(a, b, c.x, c.y);
        if (area == 0 || !std::isfinite(area)) return;
        if (area < 0) {
            std::swap(b, c);
            area = -area;
        }
        double minx = std::min({a.x, b.x, c.x}), maxx = std::max({a.x, b.x, c.x});
        double miny = std::min({a.y, b.y, c.y}), maxy = std::max({a.y, b.y, c.y});
        auto pixel = [](double v) { return int(std::clamp(v, -2.0, 1e6)); };
        int x0 = std::max(clip.x, pixel(std::floor(minx - 0.5)));
        int x1 = std::min(clip.x + clip.w - 1, pixel(std::ceil(maxx)));
        int y0 = std::max(clip.y, pixel(std::floor(miny - 0.5)));
        int y1 = std::min(clip.y + clip.h - 1, pixel(std::ceil(maxy)));
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, w_ - 1);
        y1 = std::min(y1, h_ - 1);
        if (x0 > x1 || y0 > y1) return;
        bool tl0 = TopLeft(b, c), tl1 = TopLeft(c, a), tl2 = TopLeft(a, b);
        int cr = a.r, cg = a.g, cb = a.b, ca = a.a;
        if (blend == MASKBLEND && !tex && ca * 2 < 255) return;
        for (int y = y0; y <= y1; ++y) {
            double py = y + 0.5;
            uint32_t* row = &buf_[size_t(y) * w_];
            for (int x = x0; x <= x1; ++x) {
                double px = x + 0.5;
                double w0 = Edge(b, c, px, py), w1 = Edge(c, a, px, py), w2 = Edge(a, b, px, py);
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                if ((w0 == 0 && !tl0) || (w1 == 0 && !tl1) || (w2 == 0 && !tl2)) continue;
                int sr = cr, sg = cg, sb = cb, sa = ca, ta = 255;
                if (tex) {
                    double u = (w0 * a.u + w1 * b.u + w2 * c.u) / area;
                    double v = (w0 * a.v + w1 * b.v + w2 * c.v) / area;
                    uint32_t t = Sample(tex, u, v);
                    sr = Mul255(PixelR(t), cr);
                    sg = Mul255(PixelG(t), cg);
                    sb = Mul255(PixelB(t), cb);
                    ta = PixelA(t);
                    sa = Mul255(ta, ca);
                }
                uint32_t& d = row[x];
                int dr = PixelR(d), dg = PixelG(d), db = PixelB(d);
                switch (blend) {
                case MASKBLEND:
                    if (ta * ca * 2 < 255 * 255) continue;
                    d = PackRGBA(sr, sg, sb, 255);
                    break;
                case SOLIDBLEND: d = PackRGBA(sr, sg, sb, 255); break;
                case LIGHTBLEND:
                    d = PackRGBA(std::min(255, dr + Mul255(sr, sa)), std::min(255, dg + Mul255(sg, sa)),
                                 std::min(255, db + Mul255(sb, sa)), 255);
                    break;
                default:
                    d = PackRGBA((sr * sa + dr * (255 - sa) + 127) / 255, (sg * sa + dg * (255 - sa) + 127) / 255,
                                 (sb * sa + db * (255 - sa) + 127) / 255, 255);
                    break;
                }
            }
        }
    }

    int w_ = 0, h_ = 0;
    std::vector<uint32_t> buf_;
    std::set<DrvTexture*> textures_;
};

}  // namespace

DrawDriver* NewSoftDriver() { return new SoftDriver; }
