// The dialogs' disabled choices as a player sees them: greyed, yet readable on the dialog's colour.
#include <string>
#include <vector>

#include "frontend/game_setup_dialogs.h"
#include "frontend/options_dialog.h"
#include "frontend_fixture.h"
#include "tests/platform/caption_contrast.h"

namespace {

// The enabled control is the yardstick for the disabled one. Both belong to the window under test,
// so a Pair is of no use once that window is freed.
struct Pair {
    std::string what;
    Gadget* disabled;
    Gadget* enabled;  // a control of the same kind and type beside it
};

// A failed ASSERT returns from this function only, so the callers' loops still go on to the next
// pair.
void measurePair(Gadget* window, const Pair& p) {
    ASSERT_TRUE(GadgetDisabled(p.disabled)) << p.what;
    ASSERT_FALSE(GadgetDisabled(p.enabled)) << p.what;
    CaptionContrast off = measureCaption(window, p.disabled), on = measureCaption(window, p.enabled);
    // A caption that was not found comes back with 0 pixels and ratio 0; the count tells that
    // apart from one that is drawn but too pale.
    ASSERT_GT(off.textPixels, 20) << p.what;
    ASSERT_GT(on.textPixels, 20) << p.what;
    EXPECT_GE(off.ratio, 3.0) << p.what << ": " << describe(off);
    // Strictly less: equal ratios would mean that the disabled caption looks no different from the
    // enabled one.
    EXPECT_LT(off.ratio, on.ratio) << p.what << ": " << describe(off) << " against " << describe(on);
}

// As the window opens, and once another program has taken the focus.
void expectLegibleAndGreyed(Gadget* window, const std::vector<Pair>& pairs) {
    // This pass has to come first: showWindowsUnfocused adds the backdrop state to the open
    // windows, and nothing here takes it off again.
    for (const Pair& p : pairs) measurePair(window, p);
    showWindowsUnfocused();
    for (Pair p : pairs) {
        p.what += ", unfocused";
        measurePair(window, p);
    }
}

}  // namespace

using DisabledCaptions = FrontEnd;

TEST_F(DisabledCaptions, SetUpStationsBetweenTheTerminalsRead) {
    struct Dialog {
        const char* name;
        const GameSetupGadgets& (*open)();
    };
    for (const Dialog& dlg : {Dialog{"Dispatcher", openDispatcherSetupDialog}, Dialog{"MailTrain", openMailTrainSetupDialog}}) {
        const GameSetupGadgets& d = dlg.open();
        GuiProcessPending();
        std::vector<Pair> stations;
        // Station 1 is the enabled neighbour for all six pairs, from station 2 to station 7.
        for (int s = 2; s <= 7; ++s) stations.push_back({std::string(dlg.name) + " station " + std::to_string(s), d.stations[s], d.stations[1]});
        expectLegibleAndGreyed(d.window, stations);
        FreeGadget(d.window);
        handOver(ScreenNone);
    }
}

TEST_F(DisabledCaptions, OptionsVariablePressureReads) {
    const OptionsGadgets& d = openOptionsDialog();
    GuiProcessPending();
    expectLegibleAndGreyed(d.window, {{"Options Variable Pressure", optionControl(" Variable Pressure"), optionControl(" Fixed Pressure")}});
    FreeGadget(d.window);
}
