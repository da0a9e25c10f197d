/*
 * Feeds made-up key and mouse events into the input layer and checks what its queries report.
 * Events arrive by two routes: the Inject calls change the state at once, while events pushed on
 * SDL's queue count only after PollInput. Both end in the same process-wide state, which the
 * fixtures reset around each test. Press counts, mouse speeds and the close request are consumed
 * by reading them, so the order of the checks matters; whether a key or button is down can be
 * asked repeatedly.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input.h"

namespace {

class Input : public ::testing::Test {
protected:
    // Resetting before and after keeps out state from earlier code, and leaves no key held even
    // when a failed assertion ends a test early.
    void SetUp() override { ResetInput(); }
    void TearDown() override { ResetInput(); }
};

TEST_F(Input, AutoRepeatIsNeverAPress) {
    InjectKeyDown(VK_UP);
    // The five repeats add nothing, so the count below is 1, from the real press alone.
    for (int i = 0; i < 5; ++i) InjectKeyRepeat(VK_UP);
    EXPECT_TRUE(KeyIsDown(VK_UP));
    EXPECT_EQ(KeyHitCount(VK_UP), 1);
    EXPECT_EQ(KeyHitCount(VK_UP), 0) << "the query consumes the presses";
    InjectKeyRepeat(VK_UP);
    EXPECT_EQ(KeyHitCount(VK_UP), 0);
    EXPECT_TRUE(KeyIsDown(VK_UP));
    InjectKeyUp(VK_UP);
    EXPECT_FALSE(KeyIsDown(VK_UP));

    // Two real presses between queries are two.
    InjectKeyDown(VK_SPACE);
    InjectKeyUp(VK_SPACE);
    InjectKeyDown(VK_SPACE);
    InjectKeyUp(VK_SPACE);
    // Presses add up until they are read, even though the key is up again by the time of the
    // query.
    EXPECT_EQ(KeyHitCount(VK_SPACE), 2);

    // A down while already down is no new transition.
    InjectKeyDown(VK_A);
    InjectKeyDown(VK_A);
    EXPECT_EQ(KeyHitCount(VK_A), 1);
}

// A flush clears both the held state and the count. A later repeat restores only the held state,
// so a key kept down across a flush goes on working without looking like a new press.
TEST_F(Input, FlushKeysForgetsHeldAndPendingButARepeatStillHolds) {
    InjectKeyDown(VK_RIGHT);
    FlushKeys();
    EXPECT_FALSE(KeyIsDown(VK_RIGHT));
    EXPECT_EQ(KeyHitCount(VK_RIGHT), 0);
    InjectKeyRepeat(VK_RIGHT);  // the player is still holding it
    EXPECT_TRUE(KeyIsDown(VK_RIGHT));
    EXPECT_EQ(KeyHitCount(VK_RIGHT), 0);

    // A held side modifier holds its neutral key again, and neither counts as a press.
    InjectKeyDown(VK_RSHIFT);
    FlushKeys();
    InjectKeyRepeat(VK_RSHIFT);
    EXPECT_TRUE(KeyIsDown(VK_SHIFT));
    EXPECT_EQ(KeyHitCount(VK_SHIFT), 0);
    EXPECT_EQ(KeyHitCount(VK_RSHIFT), 0);
}

TEST_F(Input, EitherSideHoldsTheNeutralModifier) {
    struct Case {
        int neutral, left, right;
    } cases[] = {{VK_SHIFT, VK_LSHIFT, VK_RSHIFT}, {VK_CONTROL, VK_LCONTROL, VK_RCONTROL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.neutral);
        InjectKeyDown(c.left);
        EXPECT_TRUE(KeyIsDown(c.neutral));
        EXPECT_TRUE(KeyIsDown(c.left));
        EXPECT_FALSE(KeyIsDown(c.right));
        // The right key must go down before the left comes up. In the other order the neutral key
        // would be released in between, and this would no longer be one hold.
        InjectKeyDown(c.right);
        InjectKeyUp(c.left);
        EXPECT_TRUE(KeyIsDown(c.neutral)) << "the right side still holds it";
        InjectKeyUp(c.right);
        EXPECT_FALSE(KeyIsDown(c.neutral));
        // The neutral key went from up to down once, so it counts 1 although two physical keys
        // were pressed. Reading its count leaves those of the left and right keys alone.
        EXPECT_EQ(KeyHitCount(c.neutral), 1) << "one continuous hold";
        EXPECT_EQ(KeyHitCount(c.left), 1);
        EXPECT_EQ(KeyHitCount(c.right), 1);
    }
}

TEST_F(Input, CodesOutsideTheTableAreIgnored) {
    // 0 and 256 sit right at the edges, while -1 and 100000 would index outside an array if they
    // were not checked.
    for (int vk : {0, -1, 256, 100000}) {
        InjectKeyDown(vk);
        EXPECT_FALSE(KeyIsDown(vk));
        EXPECT_EQ(KeyHitCount(vk), 0);
    }
    // Mouse buttons are numbered from 1, so 0 is refused just like a number that is too high.
    InjectMouseDown(0);
    InjectMouseDown(9);
    EXPECT_FALSE(MouseIsDown(9));
    EXPECT_EQ(MouseHitCount(0), 0);
}

TEST_F(Input, MouseSpeedIsMovementSinceTheLastQuery) {
    InjectMouseMove(100, 50);
    InjectMouseMove(130, 40);
    EXPECT_EQ(MouseX(), 130);
    EXPECT_EQ(MouseY(), 40);
    // Speed is the position now minus the position at the last query on that axis, which starts at
    // 0 after a reset. The two moves merge into 130 here; later, 120 - 130 gives -10 and 45 - 40
    // gives 5.
    EXPECT_EQ(MouseXSpeed(), 130);
    EXPECT_EQ(MouseXSpeed(), 0);
    EXPECT_EQ(MouseYSpeed(), 40) << "each axis is consumed on its own";
    InjectMouseMove(120, 45);
    EXPECT_EQ(MouseXSpeed(), -10);
    EXPECT_EQ(MouseYSpeed(), 5);

    // Placing the pointer is not movement, nor is the window system's echo of it.
    MoveMouse(512, 384);
    EXPECT_EQ(MouseX(), 512);
    InjectMouseMove(512, 384);
    EXPECT_EQ(MouseXSpeed(), 0);
    EXPECT_EQ(MouseYSpeed(), 0);
}

TEST_F(Input, MouseButtonsCountPressesAndFlushDiscardsThem) {
    InjectMouseDown(1);
    InjectMouseUp(1);
    // The second press is not released, so the button is still down while two presses are waiting.
    InjectMouseDown(1);
    EXPECT_TRUE(MouseIsDown(1));
    EXPECT_FALSE(MouseIsDown(2));
    EXPECT_EQ(MouseHitCount(1), 2);
    EXPECT_EQ(MouseHitCount(1), 0);
    EXPECT_TRUE(KeyIsDown(VK_LBUTTON));

    InjectMouseDown(2);
    // Both buttons are down at this point. The flush must also release them as virtual keys, since
    // VK_LBUTTON and VK_RBUTTON report the same buttons.
    FlushMouse();
    EXPECT_FALSE(MouseIsDown(1));
    EXPECT_FALSE(MouseIsDown(2));
    EXPECT_EQ(MouseHitCount(2), 0);
    EXPECT_FALSE(KeyIsDown(VK_RBUTTON));
}

// The real event path: SDL's queue works without a display.
class SdlEvents : public Input {
protected:
    void SetUp() override {
        Input::SetUp();
        // The hint has to be set before SDL starts; otherwise SDL takes over the interrupt signals
        // and turns them into quit events.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Events left from start-up or an earlier test would be counted along with those pushed
        // here.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        Input::TearDown();
    }
    // Only the scancode is filled in, so the translation cannot rely on SDL's key symbol. SDL
    // copies the event, so a local variable will do. An assertion that fails here leaves this
    // helper, not the test.
    static void key(SDL_Scancode sc, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = sc;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
};

// Left and right modifiers have separate codes, while Return and keypad Enter share 0x0D. That
// works in one loop because each key is released, and its count read, before the next is pressed.
TEST_F(SdlEvents, ScancodesBecomeVirtualKeys) {
    struct Case {
        SDL_Scancode sc;
        int vk;
    } cases[] = {
        {SDL_SCANCODE_A, 'A'},          {SDL_SCANCODE_Z, 'Z'},         {SDL_SCANCODE_1, '1'},
        {SDL_SCANCODE_9, '9'},          {SDL_SCANCODE_0, '0'},         {SDL_SCANCODE_LEFT, 0x25},
        {SDL_SCANCODE_UP, 0x26},        {SDL_SCANCODE_RIGHT, 0x27},    {SDL_SCANCODE_DOWN, 0x28},
        {SDL_SCANCODE_PAGEUP, 0x21},    {SDL_SCANCODE_PAGEDOWN, 0x22}, {SDL_SCANCODE_TAB, 0x09},
        {SDL_SCANCODE_RETURN, 0x0D},    {SDL_SCANCODE_ESCAPE, 0x1B},   {SDL_SCANCODE_SPACE, 0x20},
        {SDL_SCANCODE_F1, 0x70},        {SDL_SCANCODE_F12, 0x7B},      {SDL_SCANCODE_LSHIFT, 0xA0},
        {SDL_SCANCODE_RSHIFT, 0xA1},    {SDL_SCANCODE_LCTRL, 0xA2},    {SDL_SCANCODE_RCTRL, 0xA3},
        {SDL_SCANCODE_KP_ENTER, 0x0D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.sc));
        key(c.sc, true);
        PollInput();
        EXPECT_TRUE(KeyIsDown(c.vk));
        EXPECT_EQ(KeyHitCount(c.vk), 1);
        key(c.sc, false);
        PollInput();
        EXPECT_FALSE(KeyIsDown(c.vk));
    }
    key(SDL_SCANCODE_LSHIFT, true);
    PollInput();
    EXPECT_TRUE(KeyIsDown(VK_SHIFT));
}

TEST_F(SdlEvents, RepeatEventsAreNotCounted) {
    key(SDL_SCANCODE_PAGEUP, true);
    for (int i = 0; i < 8; ++i) key(SDL_SCANCODE_PAGEUP, true, true);
    // One poll takes in all nine events, a press and eight repeats, and must count 1.
    PollInput();
    EXPECT_EQ(KeyHitCount(VK_PRIOR), 1);
    EXPECT_TRUE(KeyIsDown(VK_PRIOR));
}

TEST_F(SdlEvents, MouseAndCloseRequests) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 300;
    e.motion.y = 200;
    SDL_PushEvent(&e);
    // SDL_Event is a union, so it is cleared to keep motion fields from showing through as button
    // fields.
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    PollInput();
    EXPECT_EQ(MouseX(), 300);
    EXPECT_EQ(MouseY(), 200);
    // SDL numbers the right button 3, but this layer calls it 2, so the number has to be
    // translated.
    EXPECT_TRUE(MouseIsDown(2));
    EXPECT_EQ(MouseHitCount(2), 1);

    EXPECT_FALSE(WindowCloseRequested());
    e = SDL_Event{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    PollInput();
    EXPECT_TRUE(WindowCloseRequested());
    EXPECT_FALSE(WindowCloseRequested()) << "consumed";
}

}  // namespace
