// The event queue under a real X server: what the user's actions post, and what the program's own
// changes must not post.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui.h"
#include "platform/input.h"
#include "platform/systime.h"
#include "tests/platform/gui_fixture.h"

namespace {

// Operates real gadgets by simulated clicks, key presses, close requests, timers and signals, then
// compares the event queue with the exact list expected. The queue is shared by the whole program:
// reading it empties it, so each check sees only what happened since the one before. The event
// accessors describe the event last taken, so they are read straight after a poll or a wait.
// Windows opened through the fixture are freed after each test, and one freed early has to go
// through closeWindow so that it is not freed twice.
class GuiEvents : public GuiFixture {
protected:
    // Every event now queued, as (id, source).
    std::vector<std::pair<int, Gadget*>> queued() {
        // Toolkit work still waiting is handled first, so that its events are in the queue before
        // the loop starts to empty it.
        GuiProcessPending();
        std::vector<std::pair<int, Gadget*>> out;
        while (PollEvent() != EVENT_NONE) out.push_back({EventID(), EventSource()});
        return out;
    }
    using Events = std::vector<std::pair<int, Gadget*>>;
    static std::pair<int, Gadget*> action(Gadget* g) { return {EVENT_GADGETACTION, g}; }
};

// Two panels hold separate groups, so a selection in one must leave the other alone. The steps go
// from the program's own changes to user clicks, because only the clicks may post events.
TEST_F(GuiEvents, RadiosFormOneGroupPerPanelAndMayShowNone) {
    Gadget* win = openWindow(600, 200);
    Gadget* grade = CreatePanel(0, 0, 250, 135, win);
    Gadget* light = CreatePanel(300, 0, 250, 135, win);
    std::vector<Gadget*> slopes;
    for (int i = 0; i < 4; ++i) slopes.push_back(CreateButton("slope", 10, 30 + 25 * i, 230, 20, grade, BUTTON_RADIO));
    Gadget* day = CreateButton(" Daylight - easy", 10, 30, 225, 20, light, BUTTON_RADIO);
    Gadget* night = CreateButton(" Day or Night - hard", 10, 55, 225, 20, light, BUTTON_RADIO);

    // Gives the state of both groups as text, the slopes before the bar and the two light radios
    // after it: "0100|01" means the second slope and the night radio are selected.
    auto selection = [&] {
        std::string s;
        for (Gadget* r : slopes) s += GadgetSelected(r) ? '1' : '0';
        s += '|';
        s += GadgetSelected(day) ? '1' : '0';
        s += GadgetSelected(night) ? '1' : '0';
        return s;
    };
    EXPECT_EQ(selection(), "0000|00") << "new radios show none selected";

    SetGadgetSelected(slopes[1], true);
    SetGadgetSelected(night, true);
    EXPECT_EQ(selection(), "0100|01");
    SetGadgetSelected(slopes[2], true);
    EXPECT_EQ(selection(), "0010|01") << "selecting one clears the rest of its panel only";
    SetGadgetSelected(slopes[2], false);
    EXPECT_EQ(selection(), "0000|01") << "a group may be left with none selected";
    SetGadgetSelected(slopes[3], false);  // clearing an unselected one changes nothing
    EXPECT_EQ(selection(), "0000|01");
    // Besides proving silence, this empties the queue, so the list checked after the clicks holds
    // nothing older.
    EXPECT_EQ(queued(), Events{}) << "programmatic selection posts nothing";

    GuiClick(slopes[0]);
    EXPECT_EQ(selection(), "1000|01");
    GuiClick(slopes[0]);  // the selected one again: still an action, still selected
    EXPECT_EQ(selection(), "1000|01");
    GuiClick(slopes[3]);
    EXPECT_EQ(selection(), "0001|01");
    GuiClick(day);
    EXPECT_EQ(selection(), "0001|10");
    // Only the clicked radio reports, never the one its click cleared.
    EXPECT_EQ(queued(), (Events{action(slopes[0]), action(slopes[0]), action(slopes[3]), action(day)}));

    // A user click out of the none-selected state.
    SetGadgetSelected(day, false);
    // With nothing selected in the panel there is no radio to clear, and the click must still
    // select and report just once.
    GuiClick(night);
    EXPECT_EQ(selection(), "0001|01");
    EXPECT_EQ(queued(), Events{action(night)});
}

TEST_F(GuiEvents, CheckBoxClicksToggleAndReport) {
    Gadget* win = openWindow(300, 100);
    Gadget* box = CreateButton(" SAVE on QUIT", 10, 10, 175, 20, win, BUTTON_CHECKBOX);
    EXPECT_FALSE(GadgetSelected(box));
    SetGadgetSelected(box, true);
    // Setting the same state twice must leave the box checked; a call that toggled would have
    // cleared it again.
    SetGadgetSelected(box, true);
    EXPECT_TRUE(GadgetSelected(box));
    EXPECT_EQ(queued(), Events{});
    GuiClick(box);
    EXPECT_FALSE(GadgetSelected(box));
    GuiProcessPending();
    ASSERT_EQ(PollEvent(), EVENT_GADGETACTION);
    EXPECT_EQ(EventSource(), box);
    // The box was checked by the program, so the click clears it and the event carries 0; the next
    // click checks it and carries 1.
    EXPECT_EQ(EventData(), 0) << "the state after the click";
    GuiClick(box);
    ASSERT_EQ(PollEvent(), EVENT_GADGETACTION);
    EXPECT_EQ(EventData(), 1);
    EXPECT_TRUE(GadgetSelected(box));
}

TEST_F(GuiEvents, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
    Gadget* win = openWindow(1000, 576);
    Gadget* mode = CreateButton("MODE", 301, 430, 115, 30, win);
    Gadget* quit = CreateButton("QUIT", 715, 476, 115, 30, win, BUTTON_CANCEL);
    Gadget* play = CreateButton("PLAY", 853, 476, 115, 30, win, BUTTON_OK);
    Gadget* list = CreateListBox(40, 110, 200, 200, win);
    AddGadgetItem(list, "800 x 600");
    Gadget* box = CreateButton("check", 300, 110, 100, 20, win, BUTTON_CHECKBOX);
    // Focus goes to the window itself, so that no control takes the first two keys and they can
    // only act through the default and cancel buttons.
    ActivateGadget(win);
    GuiProcessPending();

    GuiPressKey(win, VK_RETURN);
    GuiPressKey(win, VK_ESCAPE);
    EXPECT_EQ(queued(), (Events{action(play), action(quit)}));

    // With the list or a check box focused, Enter still means the default button.
    ActivateGadget(list);
    GuiPressKey(win, VK_RETURN);
    ActivateGadget(box);
    GuiPressKey(win, VK_RETURN);
    EXPECT_EQ(queued(), (Events{action(play), action(play)}));
    // Enter went to PLAY although the check box had the focus, so the box must not have toggled as
    // well.
    EXPECT_FALSE(GadgetSelected(box));

    // Space presses the focused push button, and only that; so does Enter, as on the desktop.
    ActivateGadget(mode);
    // MODE is neither the default nor the cancel button. While it has the focus it takes Enter for
    // itself, and PLAY gets nothing.
    GuiPressKey(win, VK_SPACE);
    GuiPressKey(win, VK_RETURN);
    EXPECT_EQ(queued(), (Events{action(mode), action(mode)}));

    // Disabled default and cancel buttons ignore their keys.
    DisableGadget(play);
    DisableGadget(quit);
    // The list takes the focus back from MODE, which would otherwise answer Enter itself and hide
    // whether the disabled PLAY ignores it.
    ActivateGadget(list);
    GuiPressKey(win, VK_RETURN);
    GuiPressKey(win, VK_ESCAPE);
    EXPECT_EQ(queued(), Events{});
}

TEST_F(GuiEvents, SpaceClicksAFocusedCheckBoxOrRadio) {
    Gadget* win = openWindow(300, 100);
    Gadget* box = CreateButton("box", 10, 10, 100, 20, win, BUTTON_CHECKBOX);
    Gadget* radio = CreateButton("radio", 10, 40, 100, 20, win, BUTTON_RADIO);
    ActivateGadget(box);
    GuiPressKey(win, VK_SPACE);
    ActivateGadget(radio);
    GuiPressKey(win, VK_SPACE);
    // One event per key press: selecting the radio by Space reports the radio alone, and the check
    // box keeps its state.
    EXPECT_EQ(queued(), (Events{action(box), action(radio)}));
    EXPECT_TRUE(GadgetSelected(box));
    EXPECT_TRUE(GadgetSelected(radio));
}

// The X server's own pointer, moved and clicked as a user would (XTest, through xdotool). The window
// sits in the desktop's bottom-right corner, away from the centred windows of other test programs
// that may share the display.
TEST_F(GuiEvents, PointerClicksReachTheControlUnderThePointer) {
    if (std::system("xdotool version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
    Gadget* d = Desktop();
    // The offsets leave a 20-pixel margin to the desktop's edges: 400 + 20 across and 200 + 20
    // down.
    Gadget* win = openWindow(400, 200, WINDOW_TITLEBAR, GadgetWidth(d) - 420, GadgetHeight(d) - 220);
    Gadget* panel = CreatePanel(100, 50, 250, 100, win, PANEL_SUNKEN);
    Gadget* radio = CreateButton(" Medium", 10, 30, 200, 20, panel, BUTTON_RADIO);
    Gadget* push = CreateButton("OK", 10, 150, 80, 30, win);
    ActivateGadget(win);
    GuiProcessPending();
    int wx, wy, ww, wh;
    // The pointer moves in desktop coordinates, so the window's actual position is read back and
    // added to every click.
    ASSERT_TRUE(GadgetGeometry(win, wx, wy, ww, wh));
    auto clickAt = [&](int x, int y) {
        std::string cmd = "xdotool mousemove " + std::to_string(wx + x) + " " + std::to_string(wy + y) + " click 1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        // The click comes from another process by way of the X server, so events are pumped for
        // about 100 ms to give it time to arrive.
        for (int i = 0; i < 20; ++i) {
            GuiProcessPending();
            Delay(5);
        }
    };
    // Panel position, one pixel of border, radio position, then a point inside the radio: x = 116
    // and y = 91 in the window.
    clickAt(100 + 1 + 10 + 5, 50 + 1 + 30 + 10);  // the radio's indicator, inside the panel's border
    clickAt(10 + 40, 150 + 15);
    clickAt(5, 5);     // bare window
    // The button covers x from 10 to 89, so 95 misses it by a few pixels at the height of its
    // middle.
    clickAt(95, 165);  // just right of the push button
    EXPECT_EQ(queued(), (Events{action(radio), action(push)}));
    EXPECT_TRUE(GadgetSelected(radio));
}

TEST_F(GuiEvents, KeysWithoutTheirButtonsDoNothing) {
    Gadget* win = openWindow(300, 100);
    // A plain push button, neither default nor cancel and without the focus, so neither key has
    // anything to press.
    CreateButton("push", 10, 10, 80, 30, win);
    ActivateGadget(win);
    GuiPressKey(win, VK_RETURN);
    GuiPressKey(win, VK_ESCAPE);
    EXPECT_EQ(queued(), Events{});
}

TEST_F(GuiEvents, CloseRequestKeepsTheWindow) {
    Gadget* win = openWindow(300, 100);
    Gadget* b = CreateButton("OK", 10, 10, 80, 30, win, BUTTON_OK);
    GuiRequestClose(win);
    EXPECT_EQ(queued(), (Events{{EVENT_WINDOWCLOSE, win}}));
    int x, y, w, h;
    EXPECT_TRUE(GadgetGeometry(win, x, y, w, h)) << "the window lives until FreeGadget";
    // The close request was only reported, so the window's button has to go on working as before.
    GuiClick(b);
    EXPECT_EQ(queued(), Events{action(b)});
}

TEST_F(GuiEvents, WaitEventTakesEventsInTheOrderTheyHappened) {
    Gadget* win = openWindow(300, 100);
    Gadget* a = CreateButton("a", 0, 0, 50, 30, win);
    Gadget* b = CreateButton("b", 60, 0, 50, 30, win);
    // A posted event shares the queue with real ones. Its data value 7 tells it apart from the
    // later click on the same button.
    PostEvent(EVENT_GADGETACTION, b, 7);
    GuiClick(a);
    GuiRequestClose(win);
    GuiClick(b);
    EXPECT_EQ(WaitEvent(), EVENT_GADGETACTION);
    EXPECT_EQ(EventSource(), b);
    EXPECT_EQ(EventData(), 7);
    EXPECT_EQ(WaitEvent(), EVENT_GADGETACTION);
    EXPECT_EQ(EventSource(), a);
    EXPECT_EQ(WaitEvent(), EVENT_WINDOWCLOSE);
    EXPECT_EQ(EventSource(), win);
    EXPECT_EQ(WaitEvent(), EVENT_GADGETACTION);
    EXPECT_EQ(EventSource(), b);
    EXPECT_EQ(PollEvent(), EVENT_NONE);
    // A poll that finds nothing also resets the accessors, so the last event cannot be mistaken
    // for a new one.
    EXPECT_EQ(EventID(), EVENT_NONE);
    EXPECT_EQ(EventSource(), nullptr);
}

TEST_F(GuiEvents, WaitEventBlocksUntilATimerTicks) {
    openWindow(100, 100);
    GuiTimer* t = CreateTimer(50);
    int before = SystemMillis();
    EXPECT_EQ(WaitEvent(), EVENT_TIMERTICK);
    EXPECT_EQ(EventTimer(), t);
    EXPECT_EQ(EventSource(), nullptr);
    // The period is 1000 / 50 = 20 ms. Half of it is enough to catch a tick posted at once,
    // without depending on exact timing.
    EXPECT_GE(SystemMillis() - before, 10) << "the first tick comes one period after the start";
    StopTimer(t);
}

TEST_F(GuiEvents, TimerTicksCoalesceToOnePending) {
    openWindow(100, 100);
    GuiTimer* fast = CreateTimer(200);  // every 5 ms
    Delay(60);                          // a dozen periods without taking events
    GuiProcessPending();
    Delay(30);
    // Pumping a second time with the first tick still untaken gives a second one the chance to
    // queue, which must not happen.
    GuiProcessPending();
    EXPECT_EQ(PollEvent(), EVENT_TIMERTICK);
    EXPECT_EQ(EventTimer(), fast);
    EXPECT_EQ(PollEvent(), EVENT_NONE) << "one tick, however many periods went by";
    // Taking the tick lets the next one in.
    EXPECT_EQ(WaitEvent(), EVENT_TIMERTICK);
    EXPECT_EQ(EventTimer(), fast);

    // Four periods pass and are pumped, so a tick is waiting when the timer is stopped.
    Delay(20);
    GuiProcessPending();
    StopTimer(fast);
    EXPECT_EQ(PollEvent(), EVENT_NONE) << "stopping drops the pending tick";
    Delay(20);
    GuiProcessPending();
    EXPECT_EQ(PollEvent(), EVENT_NONE) << "and no more come";
    StopTimer(fast);  // stopping twice is harmless
}

TEST_F(GuiEvents, FreeingAWindowDropsItsEventsAndTimers) {
    Gadget* keep = openWindow(200, 100);
    Gadget* keepButton = CreateButton("stay", 0, 0, 80, 30, keep);
    Gadget* doomed = openWindow(200, 100);
    GuiTimer* timer = CreateTimer(200);  // belongs to the newest window
    Gadget* panel = CreatePanel(0, 0, 200, 100, doomed);
    Gadget* radio = CreateButton("r", 0, 0, 80, 20, panel, BUTTON_RADIO);
    Gadget* push = CreateButton("p", 0, 30, 80, 20, doomed);
    GuiClick(radio);
    // This click lies between those of the doomed window, so dropping that window's events has to
    // pick them out of the queue rather than clear it.
    GuiClick(keepButton);
    GuiClick(push);
    GuiRequestClose(doomed);
    // Covers an event whose source is a container inside the window, next to those from a nested
    // radio, a direct child and the window itself.
    PostEvent(EVENT_GADGETACTION, panel);
    Delay(20);
    GuiProcessPending();
    closeWindow(doomed);
    EXPECT_EQ(queued(), Events{action(keepButton)});
    Delay(20);
    GuiProcessPending();
    EXPECT_EQ(PollEvent(), EVENT_NONE) << "the window's timer stopped with it";
    StopTimer(timer);  // the caller stopping it again is harmless
}

TEST_F(GuiEvents, TimerMadeWithNoWindowOpenBelongsToTheNextWindow) {
    GuiTimer* timer = CreateTimer(200);
    Gadget* dialog = openWindow(200, 100);
    Delay(20);
    GuiProcessPending();
    // The dialog opened after the timer was made, yet closing it must drop the pending tick and
    // stop further ones.
    closeWindow(dialog);
    Delay(20);
    GuiProcessPending();
    EXPECT_EQ(PollEvent(), EVENT_NONE);
    StopTimer(timer);
}

TEST_F(GuiEvents, TerminationSignalPostsAppTerminate) {
    // The handlers have to be in place before the first raise, since the default action of SIGTERM
    // ends the process.
    InstallSignalHandlers();
    ClearTerminateRequest();
    openWindow(100, 100);
    // Twice before the queue is read: one event is enough to end the program.
    std::raise(SIGTERM);
    RequestTerminate();
    EXPECT_EQ(WaitEvent(), EVENT_APPTERMINATE);
    EXPECT_EQ(EventSource(), nullptr);
    // The request flag is separate from the queue: taking the event leaves it set until
    // ClearTerminateRequest.
    EXPECT_TRUE(TerminateRequested());
    GuiProcessPending();
    EXPECT_EQ(PollEvent(), EVENT_NONE);
    ClearTerminateRequest();
    // And again later: the watch stays armed.
    std::raise(SIGHUP);
    EXPECT_EQ(WaitEvent(), EVENT_APPTERMINATE);
    // The flag outlives the test's windows, so it is cleared here to keep it from reaching later
    // tests in the same process.
    ClearTerminateRequest();
}

}  // namespace
