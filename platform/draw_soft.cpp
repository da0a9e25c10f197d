// The off-screen driver: a CPU rasteriser on a memory buffer. It needs no display and follows the
// same rules as the hardware drivers (pixel centres at +0.5, top-left fill, clamped texels), so its
// pixels are the reference the others are compared with.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "platform/draw_core.h"

namespace {

// Rasterises triangles into a memory buffer, one row at a time. Triangles splits a run into
// threes; Triangle snaps the corners to a fixed-point grid, solves from three edge functions which
// pixels of each row are covered, and passes that run to a Span function picked once per triangle
// for its texture, filter and blend. Span steps through the texture in fixed point, samples it,
// and writes to buf_. Drawing is finished when the call returns, so Read can copy rows straight
// out of the buffer. The driver owns its textures and frees those left at Close.
struct SoftTexture : DrvTexture {
    bool filtered = false;
    std::vector<uint32_t> px;
};

// Multiplies two 0-255 values as fractions of 255, rounded to nearest: 255 and 255 give 255, 128
// and 128 give 64.
inline int Mul255(int a, int b) { return (a * b + 127) / 255; }

class SoftDriver final : public DrawDriver {
public:
    bool Open(int width, int height, int, int) override {
        // Refuses a size before touching any member. The upper limit also bounds the fixed-point
        // sums in Triangle, which grow with the distance from the left edge.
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
        // Only a pointer still in the set is deleted, so null or a handle already freed by Close
        // has no effect.
        if (textures_.erase(t)) delete t;
    }

    void Triangles(DrvTexture* tex, const DrawVertex* v, int count, int blend, const ScissorRect& clip) override {
        // One or two vertices left over at the end are ignored: a count of 7 draws two triangles.
        for (int i = 0; i + 2 < count; i += 3) Triangle(static_cast<SoftTexture*>(tex), v[i], v[i + 1], v[i + 2], blend, clip);
    }

    void Clear(int r, int g, int b) override { std::fill(buf_.begin(), buf_.end(), PackRGBA(r, g, b, 255)); }

    bool Read(int x, int y, int w, int h, Pixmap& out) override {
        out.width = w;
        out.height = h;
        out.pixels.resize(size_t(w) * h);
        // Rows are indexed directly in buf_, so the rectangle must lie within the screen.
        for (int j = 0; j < h; ++j) std::copy_n(&buf_[size_t(y + j) * w_ + x], w, &out.pixels[size_t(j) * w]);
        return true;
    }
    bool Present(int) override { return true; }

private:
    // U, V: texel coordinates in 1/65536 texel.
    static inline __attribute__((always_inline)) uint32_t SampleNearest(const SoftTexture* t, int64_t U, int64_t V) {
        // The shift rounds down for negative values too, so a coordinate just left of the texture
        // becomes -1 and is clamped to texel 0. U = 180224 is 2.75 texels and picks texel 2.
        int ix = int(std::clamp<int64_t>(U >> 16, 0, t->w - 1)), iy = int(std::clamp<int64_t>(V >> 16, 0, t->h - 1));
        return t->px[size_t(iy) * t->w + ix];
    }
    static inline __attribute__((always_inline)) uint32_t SampleFiltered(const SoftTexture* t, int64_t U, int64_t V) {
        // bilinear in 1/256 texel steps, edges clamped
        int64_t fu = (U >> 8) - 128, fv = (V >> 8) - 128;
        // Half a texel (128) was taken off because texel centres lie at .5. For 2.75 texels fu is
        // 704 - 128 = 576, giving x0 = 2 and ax = 64: a quarter of the way from texel 2 to texel
        // 3. At U = 0 x0 is -1, and both neighbours clamp to texel 0.
        int64_t x0 = fu >> 8, y0 = fv >> 8;
        int ax = int(fu & 255), ay = int(fv & 255);
        int xa = int(std::clamp<int64_t>(x0, 0, t->w - 1)), xb = int(std::clamp<int64_t>(x0 + 1, 0, t->w - 1));
        int ya = int(std::clamp<int64_t>(y0, 0, t->h - 1)), yb = int(std::clamp<int64_t>(y0 + 1, 0, t->h - 1));
        uint32_t p00 = t->px[size_t(ya) * t->w + xa], p10 = t->px[size_t(ya) * t->w + xb];
        uint32_t p01 = t->px[size_t(yb) * t->w + xa], p11 = t->px[size_t(yb) * t->w + xb];
        // four channels at once, one per 16-bit lane
        auto spread = [](uint32_t p) { return uint64_t(p & 0x00ff00ffu) | uint64_t((p >> 8) & 0x00ff00ffu) << 32; };
        const uint64_t mask = 0x00ff00ff00ff00ffull;
        // The two weights add up to 256, so a lane reaches at most 255 * 256 = 65280, or 65408
        // with the rounding term, and does not carry into the next lane. The mask after each shift
        // removes bits that slid down from the lane above.
        uint64_t wx = uint64_t(256 - ax), wy = uint64_t(256 - ay);
        uint64_t top = ((spread(p00) * wx + spread(p10) * uint64_t(ax)) >> 8) & mask;
        uint64_t bottom = ((spread(p01) * wx + spread(p11) * uint64_t(ax)) >> 8) & mask;
        uint64_t m = ((top * wy + bottom * uint64_t(ay) + 0x0080008000800080ull) >> 8) & mask;
        return uint32_t(m & 0x00ff00ffu) | uint32_t((m >> 32) & 0x00ff00ffu) << 8;
    }
    // Turns a 0-1 coordinate into 1/65536 texels: 0.5 on a 64-texel side gives 32 * 65536 =
    // 2097152. The clamp to -1..2 bounds the result while leaving room outside the texture for the
    // samplers' edge clamp; a value that is not finite becomes 0.
    static int64_t TexelFixed(double u, int size) {
        return std::isfinite(u) ? std::llround(std::clamp(u, -1.0, 2.0) * size * 65536.0) : 0;
    }
    static int64_t StepFixed(double du, int size) {
        return std::isfinite(du) ? std::llround(std::clamp(du * size, -1e6, 1e6) * 65536.0) : 0;
    }

    // Vertices in 1/256 pixel, so edge tests are exact and two triangles sharing an edge agree.
    struct FixedPoint {
        int64_t x, y;
    };
    static FixedPoint Fix(const DrawVertex& v) {
        // The clamp to a million pixels keeps the products in Edge well within 64 bits:
        // coordinates stay below 2.6e8 in size, so each product is under about 2.7e17.
        return {std::llround(std::clamp(double(v.x), -1e6, 1e6) * 256), std::llround(std::clamp(double(v.y), -1e6, 1e6) * 256)};
    }
    // The cross product of a-b and a-p: its sign tells the side of the edge p lies on, and for the
    // third corner it is twice the triangle's area in fixed-point units.
    static int64_t Edge(FixedPoint a, FixedPoint b, int64_t px, int64_t py) {
        return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
    }
    // Pixels exactly on an edge belong to the triangle only on its top and left edges, so two
    // triangles sharing an edge never both draw a pixel.
    static bool TopLeft(FixedPoint a, FixedPoint b) {
        int64_t dx = b.x - a.x, dy = b.y - a.y;
        return (dy == 0 && dx > 0) || dy < 0;
    }
    // Division that rounds down, where C++ rounds towards zero: -3 by 2 gives -2 and not -1. The
    // span limits need this for pixels on the negative side.
    static int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

    void Triangle(const SoftTexture* tex, DrawVertex a, DrawVertex b, DrawVertex c, int blend, const ScissorRect& clip) {
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y) ||
            !std::isfinite(c.x) || !std::isfinite(c.y))
            return;
        FixedPoint A = Fix(a), B = Fix(b), C = Fix(c);
        int64_t area = Edge(A, B, C.x, C.y);
        if (area == 0) return;
        // Both windings are drawn. Swapping two corners makes the area positive, so the inside has
        // positive edge values; the vertices are swapped along with the points to keep their
        // texture coordinates matched.
        if (area < 0) {
            std::swap(b, c);
            std::swap(B, C);
            area = -area;
        }
        int64_t minx = std::min({A.x, B.x, C.x}), maxx = std::max({A.x, B.x, C.x});
        int64_t miny = std::min({A.y, B.y, C.y}), maxy = std::max({A.y, B.y, C.y});
        // The box is widened by a pixel on each side because it only limits the search; the edge
        // functions decide the exact coverage. An empty clip gives x1 < x0 and returns below.
        int x0 = int(std::max<int64_t>({clip.x, 0, FloorDiv(minx, 256) - 1}));
        int x1 = int(std::min<int64_t>({clip.x + clip.w - 1, w_ - 1, FloorDiv(maxx, 256) + 1}));
        int y0 = int(std::max<int64_t>({clip.y, 0, FloorDiv(miny, 256) - 1}));
        int y1 = int(std::min<int64_t>({clip.y + clip.h - 1, h_ - 1, FloorDiv(maxy, 256) + 1}));
        if (x0 > x1 || y0 > y1) return;
        // The triangle has one flat colour, taken from the first vertex. The swap above leaves a
        // in place, so the winding does not alter it.
        int cr = a.r, cg = a.g, cb = a.b, ca = a.a;
        if (blend == MASKBLEND && !tex && ca * 2 < 255) return;
        // edge k: w_k(x) = rowValue + x * step; drawn where w_k >= bias (1 off the top-left edges)
        const FixedPoint E[3][2] = {{B, C}, {C, A}, {A, B}};
        int64_t step[3], bias[3];
        for (int k = 0; k < 3; ++k) {
            // Moving one pixel right adds 256 to px, and Edge changes by minus the edge's height
            // times that.
            step[k] = -(E[k][1].y - E[k][0].y) * 256;
            bias[k] = TopLeft(E[k][0], E[k][1]) ? 0 : 1;
        }
        double inv = 1.0 / double(area);
        // Edge k lies opposite corner k, so w_k / area is that corner's weight and the three
        // weights add up to 1. The same sums on the steps give the change of u and v per pixel,
        // constant over the triangle.
        double dudx = (step[0] * double(a.u) + step[1] * double(b.u) + step[2] * double(c.u)) * inv;
        double dvdx = (step[0] * double(a.v) + step[1] * double(b.v) + step[2] * double(c.v)) * inv;
        const SpanFn fn = PickSpan(tex != nullptr, tex && tex->filtered, blend);
        for (int y = y0; y <= y1; ++y) {
            int64_t py = int64_t(y) * 256 + 128, px0 = int64_t(x0) * 256 + 128;
            int64_t w[3];
            int64_t lo = x0, hi = x1;
            for (int k = 0; k < 3; ++k) {
                w[k] = Edge(E[k][0], E[k][1], px0, py);
                int64_t need = bias[k] - w[k];  // k * step >= need
                // Solves each edge for the covered pixels instead of testing them one by one. With
                // step 512, w = -700 and bias 1, need is 701 and the quotient rounded up is 2:
                // pixel 1 has -188, pixel 2 has 324. A negative step bounds hi in the same way,
                // and a zero step empties the row if it lies outside.
                if (step[k] > 0) lo = std::max(lo, x0 + FloorDiv(need + step[k] - 1, step[k]));
                else if (step[k] < 0) hi = std::min(hi, x0 + FloorDiv(-need, -step[k]));
                else if (need > 0) hi = lo - 1;
            }
            if (lo > hi) continue;
            // The edge values were taken at x0, so they are moved to lo before the starting u and
            // v are computed. Starting from exact edge values on each row keeps rounding in dU and
            // dV from building up down the triangle.
            int64_t off = lo - x0;
            double u = tex ? ((w[0] + off * step[0]) * double(a.u) + (w[1] + off * step[1]) * double(b.u) +
                              (w[2] + off * step[2]) * double(c.u)) * inv : 0;
            double v = tex ? ((w[0] + off * step[0]) * double(a.v) + (w[1] + off * step[1]) * double(b.v) +
                              (w[2] + off * step[2]) * double(c.v)) * inv : 0;
            uint32_t* row = &buf_[size_t(y) * w_];
            int64_t U = 0, V = 0, dU = 0, dV = 0;
            if (tex) {
                U = TexelFixed(u, tex->w);
                V = TexelFixed(v, tex->h);
                dU = StepFixed(dudx, tex->w);
                dV = StepFixed(dvdx, tex->h);
            }
            fn(row, lo, hi, tex, U, V, dU, dV, cr, cg, cb, ca);
        }
    }

    using SpanFn = void (*)(uint32_t*, int64_t, int64_t, const SoftTexture*, int64_t, int64_t, int64_t, int64_t, int,
                            int, int, int);

    // One run of pixels on a row, specialised so the inner loop carries no decisions.
    template <bool Tex, bool Filt, int Blend>
    static void Span(uint32_t* row, int64_t lo, int64_t hi, const SoftTexture* tex, int64_t U, int64_t V, int64_t dU,
                     int64_t dV, int cr, int cg, int cb, int ca) {
        for (int64_t x = lo; x <= hi; ++x, U += dU, V += dV) {
            // Plain triangles use these values as they are. With a texture, each is replaced by
            // its product with the texel.
            int sr = cr, sg = cg, sb = cb, sa = ca, ta = 255;
            if constexpr (Tex) {
                uint32_t t = Filt ? SampleFiltered(tex, U, V) : SampleNearest(tex, U, V);
                ta = PixelA(t);
                if constexpr (Blend == MASKBLEND) {
                    // The same threshold as in the SDL driver's mask copies, compared in whole
                    // numbers without rounding. An untextured mask needs no test here, because
                    // Triangle has already rejected low alpha.
                    if (ta * ca * 2 < 255 * 255) continue;
                } else if constexpr (Blend != SOLIDBLEND) {
                    if (ta == 0) continue;
                }
                sr = Mul255(PixelR(t), cr);
                sg = Mul255(PixelG(t), cg);
                sb = Mul255(PixelB(t), cb);
                sa = Mul255(ta, ca);
            }
            uint32_t& d = row[x];
            if constexpr (Blend == MASKBLEND || Blend == SOLIDBLEND) {
                // Mask and solid draws replace the pixel outright. Every branch writes alpha 255,
                // so the buffer stays opaque.
                d = PackRGBA(sr, sg, sb, 255);
            } else {
                int dr = PixelR(d), dg = PixelG(d), db = PixelB(d);
                // Light adds the colour scaled by alpha and stops at 255: 200 at alpha 128 adds
                // 100, so a background of 200 becomes 255. Otherwise the two are mixed: 200 at
                // alpha 128 over 100 gives 150.
                if constexpr (Blend == LIGHTBLEND)
                    d = PackRGBA(std::min(255, dr + Mul255(sr, sa)), std::min(255, dg + Mul255(sg, sa)),
                                 std::min(255, db + Mul255(sb, sa)), 255);
                else
                    d = PackRGBA((sr * sa + dr * (255 - sa) + 127) / 255, (sg * sa + dg * (255 - sa) + 127) / 255,
                                 (sb * sa + db * (255 - sa) + 127) / 255, 255);
            }
        }
    }
    template <bool Tex, bool Filt>
    static SpanFn PickBlend(int blend) {
        switch (blend) {
        case MASKBLEND: return &Span<Tex, Filt, MASKBLEND>;
        case SOLIDBLEND: return &Span<Tex, Filt, SOLIDBLEND>;
        case LIGHTBLEND: return &Span<Tex, Filt, LIGHTBLEND>;
        // A blend value other than the three above is drawn as alpha blending, as in the other two
        // drivers.
        default: return &Span<Tex, Filt, ALPHABLEND>;
        }
    }
    static SpanFn PickSpan(bool tex, bool filtered, int blend) {
        // Without a texture the filter flag has no meaning, so one set of spans serves both cases.
        if (!tex) return PickBlend<false, false>(blend);
        return filtered ? PickBlend<true, true>(blend) : PickBlend<true, false>(blend);
    }

    int w_ = 0, h_ = 0;
    std::vector<uint32_t> buf_;
    std::set<DrvTexture*> textures_;
};

}  // namespace

DrawDriver* NewSoftDriver() { return new SoftDriver; }
