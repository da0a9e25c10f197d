// Graphics: display modes, the full-screen window, the global 2D drawing state, images, camera.
//
// Three drivers draw the same picture: OpenGL on an SDL2 GL context, SDL's own renderer, and an
// off-screen driver (a memory surface) for tests. The drawing state is global and persists across
// frames, runs and EndGraphics. Images keep their pixels on the CPU and are uploaded per driver, so
// they survive EndGraphics and a change of driver. Pictures wider than the texture limit are kept in
// cells of at most 512 pixels, clamped at their edges so no seam shows.
//
// An image texel u (handle h) drawn at (x, y) lands at
//   p = origin + (x, y) + R(rotation) * (sx * (u - h))
//   screen = focus + zoom * R(-screenRotation) * p
// on y-down axes: a positive angle turns clockwise on screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/image.h"

struct ImageFont;

// Drivers, chosen before OpenGraphics.
enum { DRIVER_OPENGL = 1, DRIVER_SDLRENDER = 2, DRIVER_OFFSCREEN = 3 };
int GLOdd2DDriver();            // the camera layer over OpenGL
int SDLRendererOdd2DDriver();   // SDL's own renderer (the " DirectX" choice of the full-screen dialog)
int OffscreenDriver();          // memory surface, no display
void SetGraphicsDriver(int driver, int flags = 0);
int GraphicsDriver();
void ShareGLContexts();         // nothing to do here; kept so the start of a run reads as written

struct GraphicsMode { int width = 0, height = 0, depth = 0, hertz = 0; };
std::vector<GraphicsMode> GraphicsModes();  // as SDL lists them for the primary display
int CountGraphicsModes();
int DesktopWidth();
int DesktopHeight();
int DesktopDepth();
int DesktopHertz();             // 0 when unknown

// Full screen at that mode (depth 0: a window); falls back to the desktop mode; false if both fail.
bool OpenGraphics(int width, int height, int depth = 0, int hertz = 0, int flags = 0);
void EndGraphics();             // harmless when nothing is open
bool GraphicsOpen();
int GraphicsWidth();
int GraphicsHeight();
void Flip(int sync = -1);       // 1: vertical sync; -1 default; paced to the refresh rate when vsync is off
void Cls();                     // the whole back buffer, whatever the viewport
bool ReadBackBuffer(int x, int y, int w, int h, Pixmap& out);  // screen pixels (for grabs and tests)

// Drawing state.
void SetColor(int r, int g, int b);   // each clamped to 0-255
void GetColor(int& r, int& g, int& b);
void SetAlpha(double a);              // clamped to 0-1
double GetAlpha();
enum { MASKBLEND = 1, SOLIDBLEND = 2, ALPHABLEND = 3, LIGHTBLEND = 4 };
void SetBlend(int mode);
int GetBlend();
void SetScale(double sx, double sy);
void GetScale(double& sx, double& sy);
void SetRotation(double degrees);
double GetRotation();
void SetOrigin(double x, double y);
void GetOrigin(double& x, double& y);
void SetLineWidth(double width);      // screen pixels; not multiplied by the zoom
double GetLineWidth();
void SetViewport(int x, int y, int w, int h);  // scissor in screen pixels, clamped to the screen
void GetViewport(int& x, int& y, int& w, int& h);
void SetClsColor(int r, int g, int b);
void SetImageFont(ImageFont* font);   // nullptr: the built-in font
ImageFont* GetImageFont();
void ResetDrawState();                // everything to its start value (tests)

// Camera.
void SetZoom(double z);
double GetZoom();
void SetScreenFocus(double x, double y);
void SetMidFocus();                   // (W/2, H/2) in whole pixels
void SetScreenRotation(double degrees);

// Images.
enum { MASKEDIMAGE = 1, FILTEREDIMAGE = 2, MIPMAPPEDIMAGE = 4, DYNAMICIMAGE = 8 };
struct Image;                         // lives until the process ends
void SetAutoImageFlags(int flags);    // the flags of loads with flags -1 (start: 15)
void SetAutoMidHandle(bool on);       // new images get their handle at the centre of the cell
Image* LoadImage(const std::string& url, int flags = -1);   // nullptr on failure
Image* LoadAnimImage(const std::string& url, int cellWidth, int cellHeight, int firstCell, int cellCount, int flags = -1);
Image* CreateImage(int width, int height, int frames = 1, int flags = -1);
Image* ImageFromPixmap(const Pixmap& pm, int flags = -1);
int ImageWidth(Image* img);
int ImageHeight(Image* img);
int ImageFrames(Image* img);
int ImageFlags(Image* img);
void SetImageHandle(Image* img, double x, double y);
void MidHandleImage(Image* img);
void GetImageHandle(Image* img, double& x, double& y);
Pixmap* ImagePixmap(Image* img, int frame = 0);  // the CPU copy (changes need InvalidateImage)
void InvalidateImage(Image* img);               // re-upload after the pixels changed
void GrabImage(Image* img, int x, int y, int frame = 0);  // back buffer -> frame, then the image's mask

// Primitives.
void DrawImage(Image* img, double x, double y, int frame = 0);
void DrawRect(double x, double y, double w, double h);
void DrawOval(double x, double y, double w, double h);
void DrawLine(double x1, double y1, double x2, double y2, bool drawLastPixel = true);
void DrawCircle(double x, double y, double radius, bool filled);  // filled disc, or 36 segments
void DrawFontText(const std::string& text, double x, double y);  // top-left at origin + (x, y)
int TextWidth(const std::string& text);    // with the current font, unscaled
int TextHeight(const std::string& text);
