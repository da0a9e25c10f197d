/*
 * Builds the sorted list of full-screen modes and the default size and depth, or turns the player
 * away. listDisplayModes filters the modes into the global arrays, sorts them and fills the
 * defaults; buildDisplayModeList feeds it the real display and opens the message window when it
 * returns false. modeCount is the last valid index, not the number of modes.
 */
#include "core/display_modes.h"

#include <algorithm>
#include <numeric>

#include "core/run_state.h"
#include "core/startup.h"
#include "platform/gui.h"

namespace {

constexpr int kMinScreenWidth = 1020;  // the message says 1024; the test has always been 1020

// The bounds are strict: widths 1001 to 1999 and depths from 21 pass, so 1920 is kept and 2560
// refused.
bool acceptable(const GraphicsMode& m) { return m.width > 1000 && m.width < 2000 && m.depth > 20; }

}  // namespace

bool listDisplayModes(const std::vector<GraphicsMode>& modes, const GraphicsMode& desktop) {
    if (desktop.width < kMinScreenWidth) return false;

    // One element per listed mode, and room for the desktop mode when none is accepted.
    const size_t n = std::max<size_t>(modes.size(), 1);
    modeWidth.assign(n, 0);
    modeHeight.assign(n, 0);
    modeDepth.assign(n, 0);

    int i = 0;
    int widest = 0;
    for (const GraphicsMode& m : modes) {
        modeWidth[i] = m.width;
        modeHeight[i] = m.height;
        modeDepth[i] = toByte(m.depth);
        // Refused modes count too. A display listing only 2560-wide modes passes the width test
        // below with nothing kept, and the desktop's mode then becomes entry 0.
        widest = std::max(widest, m.width);
        bool duplicate = false;
        // Looks only at the modes kept so far, so the first of a size wins, whatever the depth of
        // a later one.
        for (int j = 0; j < i; ++j)
            if (modeWidth[j] == m.width && modeHeight[j] == m.height) duplicate = true;
        if (acceptable(m) && !duplicate) ++i;  // a refused mode is overwritten by the next one
    }
    // Three kept modes give 2, none gives -1.
    modeCount = i - 1;
    if (widest < kMinScreenWidth) return false;

    // Widest first, then tallest first; each size occurs once.
    std::vector<int> order(static_cast<size_t>(modeCount + 1));
    // Indices are sorted instead of the arrays, so width, height and depth of a mode move
    // together.
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [](int a, int b) {
        if (modeWidth[a] != modeWidth[b]) return modeWidth[a] > modeWidth[b];
        return modeHeight[a] > modeHeight[b];
    });
    // The sorted values are gathered in copies first; writing straight back would overwrite
    // entries still to be read.
    std::vector<Int> w, h;
    std::vector<Byte> dep;
    for (int j : order) {
        w.push_back(modeWidth[j]);
        h.push_back(modeHeight[j]);
        dep.push_back(modeDepth[j]);
    }
    std::copy(w.begin(), w.end(), modeWidth.begin());
    std::copy(h.begin(), h.end(), modeHeight.begin());
    std::copy(dep.begin(), dep.end(), modeDepth.begin());

    // The filter does not test height, so a mode of 20 rows or fewer can get this far. The list
    // ends just before the first such entry.
    for (int j = 0; j <= modeCount; ++j)
        if (modeDepth[j] <= 20 || modeWidth[j] <= 20 || modeHeight[j] <= 20) {
            modeCount = j - 1;
            break;
        }

    // Nothing accepted: offer the desktop's own mode, so entry 0 is always a real mode.
    if (modeCount < 0) {
        modeWidth[0] = desktop.width;
        modeHeight[0] = desktop.height;
        modeDepth[0] = toByte(desktop.depth);
        modeCount = 0;
    }

    // Only a size still at 0 is filled in; one set earlier is kept. The depth is taken from entry
    // 0 every time.
    if (screenWidth == 0) screenWidth = modeWidth[0];
    if (screenHeight == 0) screenHeight = modeHeight[0];
    colourDepth = modeDepth[0];
    return true;
}

void buildDisplayModeList() {
    GraphicsMode desktop;
    desktop.width = DesktopWidth();
    desktop.height = DesktopHeight();
    desktop.depth = DesktopDepth();
    if (!listDisplayModes(GraphicsModes(), desktop)) showScreenTooNarrow();
}

void showScreenTooNarrow() {
    constexpr int kW = 400, kH = 150;
    Gadget* desk = Desktop();
    const int x = (GadgetWidth(desk) - kW) / 2;
    const int y = (GadgetHeight(desk) - kH) / 2;
    Gadget* window = CreateGuiWindow("", x, y, kW, kH, nullptr, WINDOW_TITLEBAR);
    Gadget* label = CreateLabel("Ravelsby requires a Screen Width of 1024 pixels min", 30, 15, 340, 65,
                                window, LABEL_CENTER);
    SetGadgetFont(label, LibraryGuiFont("Arial", 16, false));
    Gadget* ok = CreateButton("OK", 310, 92, 80, 22, window, BUTTON_OK);
    ActivateGadget(window);
    for (;;) {
        WaitEvent();
        switch (EventID()) {
        case EVENT_GADGETACTION:
            // Actions from anything but the OK button are ignored and the loop waits on.
            if (EventSource() == ok) {
                FreeGadget(window);
                quitProgram();
            }
            break;
        case EVENT_WINDOWCLOSE:
        case EVENT_APPTERMINATE:
            quitProgram();
        default:
            break;
        }
    }
}
