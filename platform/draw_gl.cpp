// The OpenGL driver: a 2D orthographic pipeline on an SDL2 GL context. Triangles are batched and
// flushed whenever texture, blend or scissor change, so call order is kept.
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/draw_core.h"
#include "platform/draw_window.h"

namespace {

// Collects screen-space triangles in a CPU-side batch and hands them to fixed-function OpenGL as
// one vertex-array draw. Triangles keeps appending while texture, blend and clip stay the same; a
// change of state, a clear, a read or a present goes through Flush first, which keeps the drawing
// in call order. Flush compares the state the batch wants with a record of what was last sent to
// GL and issues just the differences, or the full state when that record is marked invalid. Open
// has to succeed before the other GL calls, and Close ends the context together with the texture
// records.
struct GLTexture : DrvTexture {
    GLuint id = 0;
};

class GLDriver final : public DrawDriver {
public:
    bool Open(int width, int height, int depth, int hertz) override {
        if (!EnsureSDLVideo()) return false;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        // The GL attributes are set before this call because SDL reads them when it creates the
        // window and the context; set later, they would not affect this window's pixel format.
        win_ = OpenPlatformWindow(width, height, depth, hertz, SDL_WINDOW_OPENGL);
        if (!win_) return false;
        ctx_ = SDL_GL_CreateContext(win_);
        if (!ctx_) {
            std::fprintf(stderr, "graphics: no OpenGL context: %s\n", SDL_GetError());
            ClosePlatformWindow();
            win_ = nullptr;
            return false;
        }
        SDL_GL_MakeCurrent(win_, ctx_);
        SDL_GL_GetDrawableSize(win_, &w_, &h_);
        // With depth 0 the size comes from the drawable, which can differ from the requested size
        // on high-density displays. With another depth the requested size is used for the
        // viewport, the projection and the y flips.
        if (depth != 0) {
            w_ = width;
            h_ = height;
        }
        // interval_ holds what SDL accepted, not what was asked for, because Present reports it as
        // the vertical sync result.
        interval_ = SDL_GL_SetSwapInterval(1) == 0 ? 1 : 0;
        GLint maxTex = 2048;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
        maxTex_ = maxTex;
        glViewport(0, 0, w_, h_);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Top and bottom are swapped so that y grows downwards, as in DrawVertex: y = 0 lands on
        // the top row and y = h_ on the bottom edge.
        glOrtho(0, w_, h_, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DITHER);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        // Together with the alpha test this makes mask draws: texture alpha times vertex alpha
        // must reach 0.5 or the fragment is dropped.
        glAlphaFunc(GL_GEQUAL, 0.5f);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnable(GL_SCISSOR_TEST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        appliedValid_ = false;
        return true;
    }

    void Close() override {
        if (ctx_) {
            for (GLTexture* t : textures_) delete t;  // the context takes the GL names with it
            // Emptying the set matters as well as deleting: DestroyTexture looks a pointer up here
            // first, so a handle passed in after Close is ignored and not dereferenced.
            textures_.clear();
            SDL_GL_DeleteContext(ctx_);
        }
        ctx_ = nullptr;
        if (win_) ClosePlatformWindow();
        win_ = nullptr;
        // Triangles still waiting are dropped, not drawn. Left in place, they would be sent by a
        // later Flush with a texture that no longer exists.
        batch_.clear();
    }
    ~GLDriver() override { Close(); }
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    int MaxTextureSize() const override { return maxTex_; }

    DrvTexture* CreateTexture(const uint32_t* pixels, int w, int h, int stride, bool filtered, bool mipmapped) override {
        Flush();
        GLTexture* t = new GLTexture;
        t->w = w;
        t->h = h;
        glGenTextures(1, &t->id);
        glBindTexture(GL_TEXTURE_2D, t->id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
        // Bilinear within the nearest mipmap level: the blend of two levels costs Mesa's software
        // rasteriser about a third of the close-up view's time, for a difference hardly seen at the
        // few fixed scales the game draws at.
        GLint minf = filtered ? (mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR)
                              : (mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minf);
        // Must be set before the upload below, since GL builds the smaller levels at the moment
        // level 0 is specified. Without those levels a mipmap filter leaves the texture
        // incomplete.
        if (mipmapped) glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        // Lets a cell be uploaded straight out of a wider picture: with w = 100 and stride = 512,
        // GL reads 100 pixels and then skips 412 to reach the next row. It is set back to 0
        // afterwards because the setting is global to the context.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, stride);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        boundTex_ = t->id;
        textures_.insert(t);
        return t;
    }
    void DestroyTexture(DrvTexture* dt) override {
        GLTexture* t = static_cast<GLTexture*>(dt);
        // The lookup compares pointers only, so null, an unknown handle or one already destroyed
        // returns here without being read.
        if (!textures_.erase(t)) return;
        // Waiting triangles still need this texture's GL name, so they are drawn before it is
        // deleted.
        if (t == curTex_) Flush();
        // GL unbinds a deleted texture and may give its name to a new one, so a stale record here
        // could make Flush skip a bind it needs.
        if (boundTex_ == t->id) boundTex_ = 0;
        glDeleteTextures(1, &t->id);
        delete t;
    }

    void Triangles(DrvTexture* tex, const DrawVertex* v, int count, int blend, const ScissorRect& clip) override {
        GLTexture* t = static_cast<GLTexture*>(tex);
        if (t != curTex_ || blend != curBlend_ || clip != curClip_) {
            Flush();
            curTex_ = t;
            curBlend_ = blend;
            curClip_ = clip;
        }
        // The vertices are copied, so the caller may reuse its array at once. Ten calls with equal
        // texture, blend and clip become a single glDrawArrays.
        batch_.insert(batch_.end(), v, v + count);
    }

    void Clear(int r, int g, int b) override {
        Flush();
        // glClear respects the scissor box, so with the test left on only the last clip area would
        // be cleared.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(r / 255.f, g / 255.f, b / 255.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        appliedValid_ = false;
    }

    bool Read(int x, int y, int w, int h, Pixmap& out) override {
        Flush();
        out.width = w;
        out.height = h;
        out.pixels.resize(size_t(w) * h);
        std::vector<uint32_t> tmp(size_t(w) * h);
        glReadBuffer(GL_BACK);
        // GL counts rows from the bottom. With h_ = 600, y = 10 and h = 20 the read starts at GL
        // row 570, and the copy below reverses the rows so that the top one comes first.
        glReadPixels(x, h_ - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, tmp.data());
        for (int j = 0; j < h; ++j) std::copy_n(&tmp[size_t(h - 1 - j) * w], w, &out.pixels[size_t(j) * w]);
        return glGetError() == GL_NO_ERROR;
    }

    bool Present(int sync) override {
        Flush();
        int want = sync != 0 ? 1 : 0;
        // A refused request leaves 0 in interval_, so a wish for vertical sync is tried again at
        // the next present.
        if (want != interval_) interval_ = SDL_GL_SetSwapInterval(want) == 0 ? want : 0;
        SDL_GL_SwapWindow(win_);
        appliedValid_ = false;
        return interval_ == 1;
    }
    void Finish() override {
        Flush();
        glFinish();
    }
    void ForgetState() override {
        Flush();
        appliedValid_ = false;
    }

private:
    // Draws the waiting batch and empties it. An empty batch returns before any state is sent, so
    // changed cur fields cost nothing until there is something to draw with them.
    void Flush() {
        if (batch_.empty()) return;
        if (!appliedValid_) {
            glEnable(GL_SCISSOR_TEST);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glAlphaFunc(GL_GEQUAL, 0.5f);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        }
        if (!appliedValid_ || curBlend_ != appBlend_) {
            switch (curBlend_) {
            case MASKBLEND:
                glDisable(GL_BLEND);
                glEnable(GL_ALPHA_TEST);
                break;
            case SOLIDBLEND:
                glDisable(GL_BLEND);
                glDisable(GL_ALPHA_TEST);
                break;
            case LIGHTBLEND:
                glEnable(GL_BLEND);
                glDisable(GL_ALPHA_TEST);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                break;
            default:
                glEnable(GL_BLEND);
                glDisable(GL_ALPHA_TEST);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                break;
            }
            appBlend_ = curBlend_;
        }
        if (!appliedValid_ || curClip_ != appClip_) {
            // The clip counts from the top and glScissor from the bottom: with h_ = 480, a clip at
            // y = 100 with h = 50 starts at GL row 330.
            glScissor(curClip_.x, h_ - curClip_.y - curClip_.h, curClip_.w, curClip_.h);
            appClip_ = curClip_;
        }
        if (curTex_) {
            if (!appliedValid_ || !appTexOn_) glEnable(GL_TEXTURE_2D);
            appTexOn_ = true;
            if (!appliedValid_ || boundTex_ != curTex_->id) {
                glBindTexture(GL_TEXTURE_2D, curTex_->id);
                boundTex_ = curTex_->id;
            }
        } else {
            if (!appliedValid_ || appTexOn_) glDisable(GL_TEXTURE_2D);
            appTexOn_ = false;
        }
        appliedValid_ = true;
        const DrawVertex* v = batch_.data();
        // The pointers lead straight into batch_, which may move when it grows, so they are set
        // again for each draw. glDrawArrays has read the client memory by the time it returns, so
        // the batch can be cleared right after.
        glVertexPointer(2, GL_FLOAT, sizeof(DrawVertex), &v->x);
        glTexCoordPointer(2, GL_FLOAT, sizeof(DrawVertex), &v->u);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(DrawVertex), &v->r);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(batch_.size()));
        batch_.clear();
    }

    SDL_Window* win_ = nullptr;
    SDL_GLContext ctx_ = nullptr;
    int w_ = 0, h_ = 0, maxTex_ = 2048, interval_ = 0;
    std::vector<DrawVertex> batch_;
    // The cur fields describe the triangles waiting in batch_. They may change only after a Flush,
    // or queued triangles would be drawn with the wrong state.
    GLTexture* curTex_ = nullptr;
    int curBlend_ = 0;
    ScissorRect curClip_;
    // The app fields and boundTex_ record what GL was last given. While appliedValid_ is false
    // they are not relied on, and the next Flush sends everything again.
    bool appliedValid_ = false, appTexOn_ = false;
    int appBlend_ = 0;
    ScissorRect appClip_;
    GLuint boundTex_ = 0;
    std::set<GLTexture*> textures_;
};

}  // namespace

DrawDriver* NewGLDriver() { return new GLDriver; }
