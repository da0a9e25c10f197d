// How well a gadget's caption reads, measured from a window's pixels: the window is drawn with the
// caption and again without it; the pixels that change are the text, what they show without it is
// the background. The ratio is the WCAG one, between the background and the text's strongest pixel
// (a stem that the type covers fully, so the colour the caption is drawn in).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include <gtk/gtk.h>

#include "platform/gui.h"
#include "platform/image.h"

inline double channelLight(int c) {
    double s = c / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

inline double relativeLuminance(uint32_t p) {
    return 0.2126 * channelLight(PixelR(p)) + 0.7152 * channelLight(PixelG(p)) + 0.0722 * channelLight(PixelB(p));
}

inline double contrastRatio(uint32_t a, uint32_t b) {
    double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct CaptionContrast {
    int textPixels = 0;  // 0: nothing of the caption was found
    uint32_t text = 0, background = 0;
    double ratio = 0;
};

inline std::string describe(const CaptionContrast& c) {
    auto rgb = [](uint32_t p) {
        return std::to_string(PixelR(p)) + "," + std::to_string(PixelG(p)) + "," + std::to_string(PixelB(p));
    };
    char ratio[32];
    std::snprintf(ratio, sizeof ratio, "%.2f", c.ratio);
    return std::string(ratio) + " : 1 (text " + rgb(c.text) + " on " + rgb(c.background) + ", " +
           std::to_string(c.textPixels) + " pixels)";
}

// The caption of a label or button as the window shows it now; the caption is put back afterwards.
inline CaptionContrast measureCaption(Gadget* window, Gadget* g) {
    CaptionContrast out;
    Pixmap with, without;
    const std::string caption = GadgetText(g);
    if (!GuiSnapshot(window, with)) return out;
    SetGadgetText(g, "");
    bool blank = GuiSnapshot(window, without);
    SetGadgetText(g, caption);
    GuiProcessPending();
    if (!blank || with.width != without.width || with.height != without.height) return out;
    std::map<uint32_t, int> behind;
    for (size_t i = 0; i < with.pixels.size(); ++i)
        if (with.pixels[i] != without.pixels[i]) ++behind[without.pixels[i]];
    if (behind.empty()) return out;
    out.background = std::max_element(behind.begin(), behind.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    for (size_t i = 0; i < with.pixels.size(); ++i) {
        if (with.pixels[i] == without.pixels[i] || without.pixels[i] != out.background) continue;
        ++out.textPixels;
        double r = contrastRatio(with.pixels[i], out.background);
        if (r > out.ratio) {
            out.ratio = r;
            out.text = with.pixels[i];
        }
    }
    return out;
}

// Draws the open windows as the theme draws windows that have lost the focus to another program
// (the state a window manager's focus change puts them in).
inline void showWindowsUnfocused() {
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) gtk_widget_set_state_flags(GTK_WIDGET(w->data), GTK_STATE_FLAG_BACKDROP, FALSE);
    g_list_free(windows);
    GuiProcessPending();
}
