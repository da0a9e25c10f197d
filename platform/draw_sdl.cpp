// The driver on SDL's own renderer (accelerated where it can be, software otherwise). Triangles go
// through SDL_RenderGeometry. The renderer has no alpha test, so a mask draw uses a copy of the
// texture whose alpha is already cut to 0 or 255 at the current alpha, drawn with alpha blending.
// SDL's software renderer neither filters nor maps small turned textures accurately, so when only
// it is available the picture is drawn by our own rasteriser and SDL just shows it.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

#include "platform/draw_core.h"
#include "platform/draw_window.h"

namespace {

// Draws along one of two paths, chosen in Open: directly through SDL_RenderGeometry, or, when SDL
// offers just its software renderer, through an inner software driver whose picture Present copies
// to the window. While the inner driver exists, texture, triangle, clear and read calls are
// forwarded to it, so the handles callers hold are its own and textures_ stays empty. On the
// direct path CreateTexture keeps a copy of the pixels, from which Triangles has mask textures cut
// when a mask draw needs them. Clip and sync state are cached to avoid repeated SDL calls, and
// Close releases everything in dependency order.
struct SDLTexture : DrvTexture {
    SDL_Texture* tex = nullptr;
    SDL_Texture* mask = nullptr;  // alpha cut at maskAlpha
    int maskAlpha = -1;
    bool filtered = false;
    std::vector<uint32_t> px;  // kept to cut mask copies
};

class SDLRenderDriver final : public DrawDriver {
public:
    bool Open(int width, int height, int depth, int hertz) override {
        if (!EnsureSDLVideo()) return false;
        win_ = OpenPlatformWindow(width, height, depth, hertz, 0);
        if (!win_) return false;
        // An accelerated renderer with vertical sync is tried first, and the software one only if
        // that fails. vsync_ starts from what was asked for and is corrected below from the flags
        // the renderer reports.
        ren_ = SDL_CreateRenderer(win_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        vsync_ = 1;
        if (!ren_) {
            ren_ = SDL_CreateRenderer(win_, -1, SDL_RENDERER_SOFTWARE);
            vsync_ = 0;
        }
        if (!ren_) {
            std::fprintf(stderr, "graphics: no SDL renderer: %s\n", SDL_GetError());
            ClosePlatformWindow();
            win_ = nullptr;
            return false;
        }
        SDL_RendererInfo info;
        bool software = false;
        if (SDL_GetRendererInfo(ren_, &info) == 0) {
            maxTex_ = std::min(info.max_texture_width, info.max_texture_height);
            // Some renderers report 0 for the texture size, meaning no stated limit; 4096 then
            // stands in so that callers get a usable number.
            if (maxTex_ <= 0) maxTex_ = 4096;
            if (!(info.flags & SDL_RENDERER_PRESENTVSYNC)) vsync_ = 0;
            software = info.flags & SDL_RENDERER_SOFTWARE;
        }
        if (SDL_GetRendererOutputSize(ren_, &w_, &h_) != 0) SDL_GetWindowSize(win_, &w_, &h_);
        clipValid_ = false;
        // The flag is tested on the renderer actually obtained, whichever of the two calls created
        // it.
        if (software) {
            soft_.reset(NewSoftDriver());
            frame_ = SDL_CreateTexture(ren_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, w_, h_);
            // The inner driver takes the renderer's output size, so its picture maps one to one
            // onto frame_. If either step fails, Close undoes the renderer and the window too, and
            // leaves the driver ready for another Open.
            if (!frame_ || !soft_->Open(w_, h_, 0, 0)) {
                Close();
                return false;
            }
        }
        return true;
    }
    void Close() override {
        if (soft_) soft_->Close();
        // Resetting soft_ also switches the other methods back to the direct path, so a later Open
        // can choose afresh.
        soft_.reset();
        softFrame_ = Pixmap();
        frame_ = nullptr;  // freed with the renderer
        for (SDLTexture* t : textures_) delete t;  // the renderer frees its textures itself
        textures_.clear();
        // The renderer goes before its window, and the texture records before it hold pointers
        // that are not used again.
        if (ren_) SDL_DestroyRenderer(ren_);
        ren_ = nullptr;
        if (win_) ClosePlatformWindow();
        win_ = nullptr;
    }
    ~SDLRenderDriver() override { Close(); }
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    // The limit has to come from whichever side will store the textures.
    int MaxTextureSize() const override { return soft_ ? soft_->MaxTextureSize() : maxTex_; }

    DrvTexture* CreateTexture(const uint32_t* pixels, int w, int h, int stride, bool filtered, bool mipmapped) override {
        if (soft_) return soft_->CreateTexture(pixels, w, h, stride, filtered, mipmapped);
        SDLTexture* t = new SDLTexture;
        t->w = w;
        t->h = h;
        t->filtered = filtered;
        t->px.resize(size_t(w) * h);
        // Removes the stride: rows of w pixels are packed end to end, so Upload and MaskTexture
        // can use a pitch of w * 4 bytes.
        for (int y = 0; y < h; ++y) std::copy_n(pixels + size_t(y) * stride, w, &t->px[size_t(y) * w]);
        t->tex = Upload(t->px.data(), w, h, filtered);
        textures_.insert(t);
        return t;
    }
    void DestroyTexture(DrvTexture* dt) override {
        // In this mode the handle came from the inner driver and is not an SDLTexture, so it must
        // not reach the cast below.
        if (soft_) return soft_->DestroyTexture(dt);
        SDLTexture* t = static_cast<SDLTexture*>(dt);
        if (!textures_.erase(t)) return;
        if (t->tex) SDL_DestroyTexture(t->tex);
        if (t->mask) SDL_DestroyTexture(t->mask);
        delete t;
    }

    void Triangles(DrvTexture* dt, const DrawVertex* v, int count, int blend, const ScissorRect& clip) override {
        if (soft_) return soft_->Triangles(dt, v, count, blend, clip);
        if (count <= 0) return;
        SDLTexture* t = static_cast<SDLTexture*>(dt);
        SetClip(clip);
        // The first vertex's alpha decides the mask for the whole run, so a mask run is expected
        // to have one alpha throughout.
        int a = v[0].a;
        SDL_Texture* tex = t ? t->tex : nullptr;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        bool opaqueAlpha = false;
        switch (blend) {
        case MASKBLEND:
            if (!t) {
                // Without a texture the mask test has one answer for the whole run: alpha 127
                // gives 254 and draws nothing, 128 gives 256 and draws solid.
                if (a * 2 < 255) return;
                mode = SDL_BLENDMODE_NONE;
            } else {
                if (a == 0) return;
                tex = MaskTexture(t, a);
                mode = SDL_BLENDMODE_BLEND;
                opaqueAlpha = true;
            }
            break;
        case SOLIDBLEND: mode = SDL_BLENDMODE_NONE; break;
        case LIGHTBLEND: mode = SDL_BLENDMODE_ADD; break;
        default: mode = SDL_BLENDMODE_BLEND; break;
        }
        // SDL_RenderGeometry takes the blend mode from the texture when there is one and from the
        // renderer's draw state otherwise, so the mode is set on the matching object.
        if (tex) SDL_SetTextureBlendMode(tex, mode);
        else SDL_SetRenderDrawBlendMode(ren_, mode);
        verts_.resize(count);
        for (int i = 0; i < count; ++i) {
            SDL_Vertex& o = verts_[i];
            o.position = {v[i].x, v[i].y};
            // The mask copy already has the draw alpha worked into its cut. Passing the vertex
            // alpha as well would make the kept texels translucent.
            o.color = {v[i].r, v[i].g, v[i].b, opaqueAlpha ? Uint8(255) : v[i].a};
            o.tex_coord = {v[i].u, v[i].v};
        }
        SDL_RenderGeometry(ren_, tex, verts_.data(), count, nullptr, 0);
    }

    void Clear(int r, int g, int b) override {
        if (soft_) return soft_->Clear(r, g, b);
        SDL_RenderSetClipRect(ren_, nullptr);
        // The clip was just removed from the renderer, so the cached one no longer matches; the
        // next SetClip must send its rectangle even if it equals the old one.
        clipValid_ = false;
        SDL_SetRenderDrawBlendMode(ren_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(ren_, Uint8(r), Uint8(g), Uint8(b), 255);
        SDL_RenderClear(ren_);
    }

    bool Read(int x, int y, int w, int h, Pixmap& out) override {
        if (soft_) return soft_->Read(x, y, w, h, out);
        out.width = w;
        out.height = h;
        out.pixels.resize(size_t(w) * h);
        SDL_Rect r{x, y, w, h};
        return SDL_RenderReadPixels(ren_, &r, SDL_PIXELFORMAT_ABGR8888, out.pixels.data(), w * 4) == 0;
    }

    bool Present(int sync) override {
        int want = sync != 0 ? 1 : 0;
        if (want != vsync_) vsync_ = SDL_RenderSetVSync(ren_, want) == 0 ? want : 0;
        if (soft_) {
            // The finished picture travels from the inner driver to softFrame_, then to frame_,
            // then over the whole window. The clip is lifted first so that the copy is not cut.
            soft_->Read(0, 0, w_, h_, softFrame_);
            SDL_UpdateTexture(frame_, nullptr, softFrame_.pixels.data(), w_ * 4);
            SDL_RenderSetClipRect(ren_, nullptr);
            clipValid_ = false;
            SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(ren_, frame_, nullptr, nullptr);
        }
        SDL_RenderPresent(ren_);
        return vsync_ == 1;
    }
    void Finish() override {
        // The inner driver rasterises inside each Triangles call, so nothing is outstanding here.
        if (soft_) return;
        SDL_RenderFlush(ren_);
        Pixmap p;
        Read(0, 0, 1, 1, p);  // a read waits for the drawing before it
    }

private:
    SDL_Texture* Upload(const uint32_t* px, int w, int h, bool filtered) {
        SDL_Texture* tex = SDL_CreateTexture(ren_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!tex) return nullptr;
        SDL_UpdateTexture(tex, nullptr, px, w * 4);
        SDL_SetTextureScaleMode(tex, filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        return tex;
    }
    // Returns the texture's mask copy for alpha a, cutting a new one when the alpha differs from
    // the last. One copy is kept per texture, so alternating between two alphas rebuilds and
    // uploads it at each change.
    SDL_Texture* MaskTexture(SDLTexture* t, int a) {
        if (t->mask && t->maskAlpha == a) return t->mask;
        if (t->mask) SDL_DestroyTexture(t->mask);
        std::vector<uint32_t> cut(t->px);
        // Keeps a texel when its alpha times a reaches half of 255 * 255. With a = 255 texel alpha
        // 128 is kept and 127 cut; with a = 200 the limit rises to 163; with a = 127 nothing
        // passes, as 255 * 127 * 2 = 64770 is below 65025.
        for (uint32_t& p : cut) p = (p & 0x00ffffffu) | (PixelA(p) * a * 2 >= 255 * 255 ? 0xff000000u : 0u);
        t->mask = Upload(cut.data(), t->w, t->h, t->filtered);
        t->maskAlpha = a;
        return t->mask;
    }
    void SetClip(const ScissorRect& c) {
        if (clipValid_ && c == clip_) return;
        SDL_Rect r{c.x, c.y, c.w, c.h};
        SDL_RenderSetClipRect(ren_, &r);
        clip_ = c;
        clipValid_ = true;
    }

    SDL_Window* win_ = nullptr;
    SDL_Renderer* ren_ = nullptr;
    int w_ = 0, h_ = 0, maxTex_ = 4096, vsync_ = 0;
    ScissorRect clip_;
    bool clipValid_ = false;
    std::vector<SDL_Vertex> verts_;
    std::set<SDLTexture*> textures_;
    std::unique_ptr<DrawDriver> soft_;  // draws when the renderer is SDL's software one
    SDL_Texture* frame_ = nullptr;
    Pixmap softFrame_;  // the rasteriser's picture on its way to frame_, kept so no frame allocates
};

}  // namespace

DrawDriver* NewSDLRenderDriver() { return new SDLRenderDriver; }
