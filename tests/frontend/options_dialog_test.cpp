/*
 * Checks that the options dialog works straight on the option globals. A click on a radio, check
 * box or preset changes them as soon as the event is pumped, and OK, Enter or the close box only
 * lead back to the title. There is no way to take a change back, and the dialog itself writes no
 * file. The tables below tie captions to globals, so loops can click each control by its caption
 * and compare the global with what is shown. The last test follows the choices through the title's
 * QUIT into the settings file.
 */
#include <string>

#include "core/settings_file.h"
#include "frontend/options_dialog.h"
#include "frontend/title_screen.h"
#include "frontend_fixture.h"

namespace {

bool options(int id, Gadget* source) { return handleOptionsEvent(id, source); }
bool title(int id, Gadget* source) { return handleTitleEvent(id, source); }

// Finds a control of the open dialog by its exact caption, blanks included. It reports a missing
// one with EXPECT because an ASSERT returns without a value and cannot be used in a function that
// returns a pointer.
Gadget* opt(const char* caption) {
    Gadget* c = optionControl(caption);
    EXPECT_NE(c, nullptr) << caption;
    return c;
}

// An option global of either width.
struct Global {
    // Exactly one of the two pointers is set, by whichever constructor matches; get and set tell
    // the width from b. The constructors are implicit so that a table row can simply name the
    // address of a global.
    Byte* b = nullptr;
    Int* i = nullptr;
    Global(Byte* p) : b(p) {}
    Global(Int* p) : i(p) {}
    int get() const { return b ? *b : *i; }
    // Const because it changes the option pointed to and not the Global, which lets it be called
    // on the rows of the const table.
    void set(int v) const {
        if (b) *b = Byte(v);
        else *i = v;
    }
};

// One radio button and the value its global holds when it is selected. Rows with the same global
// form a group.
struct Radio {
    const char* caption;
    Global global;
    int value;
};

// The radios that can be chosen. Variable Pressure is left out because it is disabled and has a
// test of its own.
const Radio kRadios[] = {
    {" Fixed Amounts", &optVariableSupplies, 0},
    {" Variable Levels", &optVariableSupplies, 1},
    {" MPH - Miles/Hour ", &optKph, 0},
    {" KPH - Kilometers/Hour", &optKph, 1},
    {" Flat Slope - easy", &slopeSetting, 0},
    {" Normal Slope", &slopeSetting, 1},
    {" Steep Slope - hard", &slopeSetting, 2},
    {" Extreme Slope", &slopeSetting, 3},
    {" Clear - easy", &optWeather, 0},
    {" Mixed - hard", &optWeather, 1},
    {" Daylight - easy", &optDayNight, 0},
    {" Day or Night - hard", &optDayNight, 1},
    {" Slow - easy", &robotSpeedOpt, 45},
    {" Medium", &robotSpeedOpt, 60},
    {" Fast - hard", &robotSpeedOpt, 75},
    {" Fixed Pressure", &optVariablePressure, 0},
};

struct Check {
    const char* caption;
    Byte* global;
};

const Check kChecks[] = {
    {" SAVE on QUIT", &optSaveOnQuit},      {" Scroll AUTO  [A]", &autoView},
    {" Brake-Throttle Link", &throttleReleasesBrake}, {" Loco Chugging", &optChugSound},
    {" Other Sounds", &optOtherSounds},    {" Loco Smoke", &optLocoSmoke},
    {" Car Shadows", &optCarShadows},
};

// Every radio of the open dialog shows whether its global holds its value.
void expectRadiosShowTheGlobals(const char* when) {
    for (const Radio& r : kRadios)
        EXPECT_EQ(GadgetSelected(opt(r.caption)), r.global.get() == r.value) << r.caption << " " << when;
}

}  // namespace

using OptionsDialog = FrontEnd;

TEST_F(OptionsDialog, EachClickIsInForceAtOnce) {
    const OptionsGadgets& d = openOptionsDialog();
    for (const Radio& r : kRadios) {
        // The global must start off the radio's value or the click would prove nothing: Steep
        // Slope starts at 0 and must reach 2, Flat Slope starts at 1 and must reach 0.
        r.global.set(r.value == 0 ? 1 : 0);  // anything else
        GuiClick(opt(r.caption));
        EXPECT_FALSE(pump(options)) << r.caption;
        EXPECT_EQ(r.global.get(), r.value) << r.caption;
        EXPECT_TRUE(GadgetSelected(opt(r.caption))) << r.caption;
    }
    for (const Check& c : kChecks) {
        // Any non-zero byte counts as on: 0 becomes 1, while 1 and 7 both become 0.
        for (Byte start : {Byte{0}, Byte{1}, Byte{7}}) {
            *c.global = start;
            GuiClick(opt(c.caption));
            EXPECT_FALSE(pump(options));
            EXPECT_EQ(*c.global, start == 0 ? 1 : 0) << c.caption << " from " << int(start);
        }
    }
    EXPECT_EQ(pendingScreen(), ScreenNone);
    EXPECT_TRUE(fileBytes().empty()) << "the dialog writes nothing";
    FreeGadget(d.window);
}

TEST_F(OptionsDialog, ACheckBoxFlipsItsGlobalWhateverItShows) {
    const OptionsGadgets& d = openOptionsDialog();
    // The box is on while its global will be 0. The click turns the box off, so a handler that
    // copied the box would leave 0; flipping the global gives 1.
    SetGadgetSelected(opt(" Loco Smoke"), true);
    optLocoSmoke = 0;  // the box and the global disagree
    GuiClick(opt(" Loco Smoke"));
    ASSERT_FALSE(pump(options));
    EXPECT_EQ(optLocoSmoke, 1);
    FreeGadget(d.window);
}

TEST_F(OptionsDialog, PresetsWriteTheirValuesAndShowThem) {
    struct Case {
        const char* name;
        // Picks the preset's button in whichever dialog is open when the row is run.
        Gadget* OptionsGadgets::*button;
        int supplies, weather, dayNight, slope, robot;
        // Equal bounds pin the time to one value, so Easy must give 0 and Hard 90.
        int timeLo, timeHi;  // timeOfDay: "Normal" draws it from -60 to 60
    };
    const Case cases[] = {
        {"Easy", &OptionsGadgets::easy, 0, 0, 0, 0, 45, 0, 0},
        {"Normal", &OptionsGadgets::normal, 1, 1, 1, 1, 60, -60, 60},
        {"Hard", &OptionsGadgets::hard, 1, 1, 1, 2, 75, 90, 90},
    };
    SeedRandom(12345);
    for (const Case& c : cases) {
        // The options no preset names, each away from its initial value.
        optSaveOnQuit = 1; throttleReleasesBrake = 0; optChugSound = 0; optOtherSounds = 0;
        optKph = 1; optLocoSmoke = 0; optCarShadows = 0;
        // And the ones every preset sets, away from every preset's value.
        autoView = 1; timeOfDay = 200; optVariableSupplies = 5; optWeather = 5; optDayNight = 5;
        slopeSetting = 3; robotSpeedOpt = 99;
        const OptionsGadgets& d = openOptionsDialog();
        EXPECT_EQ(GadgetText(d.*c.button), c.name);
        GuiClick(d.*c.button);
        EXPECT_FALSE(pump(options)) << c.name;
        EXPECT_EQ(autoView, 0) << c.name;
        EXPECT_GE(timeOfDay, c.timeLo) << c.name;
        EXPECT_LE(timeOfDay, c.timeHi) << c.name;
        EXPECT_EQ(optVariablePressure, 0) << c.name;
        EXPECT_EQ(optVariableSupplies, c.supplies) << c.name;
        EXPECT_EQ(optWeather, c.weather) << c.name;
        EXPECT_EQ(optDayNight, c.dayNight) << c.name;
        EXPECT_EQ(slopeSetting, c.slope) << c.name;
        EXPECT_EQ(robotSpeedOpt, c.robot) << c.name;
        EXPECT_EQ(optSaveOnQuit, 1); EXPECT_EQ(throttleReleasesBrake, 0); EXPECT_EQ(optChugSound, 0);
        EXPECT_EQ(optOtherSounds, 0); EXPECT_EQ(optKph, 1); EXPECT_EQ(optLocoSmoke, 0);
        EXPECT_EQ(optCarShadows, 0);
        // The radios must follow the globals at once, without the dialog being opened again.
        expectRadiosShowTheGlobals(c.name);
        EXPECT_FALSE(GadgetSelected(opt(" Scroll AUTO  [A]"))) << c.name;
        EXPECT_TRUE(GadgetSelected(opt(" SAVE on QUIT"))) << c.name;
        // The dialog is closed through OK on each pass, so the next preset starts from a fresh
        // opening with its own starting values.
        GuiClick(d.ok);
        EXPECT_TRUE(pump(options));
        EXPECT_EQ(pendingScreen(), ScreenTitle);
        handOver(ScreenNone);
    }
    EXPECT_TRUE(fileBytes().empty());
}

TEST_F(OptionsDialog, NormalDrawsTheTimeFromTheWholeRange) {
    // The seed is fixed, so whether both ends of the range come up does not vary between runs.
    SeedRandom(7);
    const OptionsGadgets& d = openOptionsDialog();
    // Both start outside the range, so the first draw replaces them both.
    int lo = 1000, hi = -1000;
    for (int i = 0; i < 400; ++i) {
        GuiClick(d.normal);
        ASSERT_FALSE(pump(options));
        lo = std::min(lo, timeOfDay);
        hi = std::max(hi, timeOfDay);
    }
    // Both ends belong to the range, which makes 121 possible values for the 400 draws.
    EXPECT_EQ(lo, -60);
    EXPECT_EQ(hi, 60);
    FreeGadget(d.window);
}

TEST_F(OptionsDialog, StoredValueOutsideAGroupShowsNoneOfItsRadios) {
    // Plain flags keep the byte a file holds, so a group may have no radio of that value.
    std::vector<uint8_t> file = buildSettingsFile();
    // Bytes 133 and 134 are flags whose radios stand for 0 and 1 only, so 5 and 2 match no radio
    // after the file is read.
    file[133] = 5;  // optVariableSupplies
    file[134] = 2;  // optKph
    putFile(file);
    readSettings();
    ASSERT_EQ(optVariableSupplies, 5);
    ASSERT_EQ(optKph, 2);
    slopeSetting = 9;     // not reachable through the file, but the dialog shows it the same way
    // Between Slow at 45 and Medium at 60; the dialog must not round it to the nearest radio.
    robotSpeedOpt = 50;
    const OptionsGadgets& d = openOptionsDialog();
    for (const char* none : {" Fixed Amounts", " Variable Levels", " MPH - Miles/Hour ", " KPH - Kilometers/Hour",
                             " Flat Slope - easy", " Normal Slope", " Steep Slope - hard", " Extreme Slope",
                             " Slow - easy", " Medium", " Fast - hard"})
        EXPECT_FALSE(GadgetSelected(opt(none))) << none;
    // Groups whose global holds a listed value are shown as usual beside the empty ones.
    EXPECT_TRUE(GadgetSelected(opt(" Mixed - hard")));
    EXPECT_TRUE(GadgetSelected(opt(" Fixed Pressure")));
    // The value stands until the player picks one, and a preset shows its own again.
    GuiClick(d.ok);
    EXPECT_TRUE(pump(options));
    // OK does not tidy the unlisted values up: they pass through the dialog as they came.
    EXPECT_EQ(optKph, 2);
    EXPECT_EQ(robotSpeedOpt, 50);
    handOver(ScreenNone);
    const OptionsGadgets& again = openOptionsDialog();
    GuiClick(again.hard);
    ASSERT_FALSE(pump(options));
    EXPECT_TRUE(GadgetSelected(opt(" Steep Slope - hard")));
    EXPECT_TRUE(GadgetSelected(opt(" Fast - hard")));
    // optKph is still 2 after the preset, so its group goes on showing no radio.
    EXPECT_FALSE(GadgetSelected(opt(" KPH - Kilometers/Hour"))) << "the speed unit is no preset's";
    FreeGadget(again.window);
}

TEST_F(OptionsDialog, VariablePressureCannotBeChosen) {
    const OptionsGadgets& d = openOptionsDialog();
    Gadget* variable = opt(" Variable Pressure");
    EXPECT_TRUE(GadgetDisabled(variable));
    EXPECT_TRUE(GadgetSelected(opt(" Fixed Pressure")));
    // The click on the disabled radio and the one on Hard are queued together and handled by one
    // pump, after which the pressure must be 0 and the radio still disabled.
    GuiClick(variable);
    GuiClick(d.hard);
    EXPECT_FALSE(pump(options));
    EXPECT_EQ(optVariablePressure, 0);
    EXPECT_TRUE(GadgetDisabled(variable)) << "a preset leaves it disabled";
    FreeGadget(d.window);
}

TEST_F(OptionsDialog, OkEnterAndTheCloseBoxKeepTheChangesAndOpenTheTitle) {
    enum Way { kOk, kEnter, kCloseBox };
    for (Way way : {kOk, kEnter, kCloseBox}) {
        // Set on each pass, because the click of the pass before has turned it to 0.
        optCarShadows = 1;
        const OptionsGadgets& d = openOptionsDialog();
        GuiClick(opt(" Car Shadows"));
        if (way == kOk) GuiClick(d.ok);
        if (way == kEnter) GuiPressKey(d.window, VK_RETURN);
        if (way == kCloseBox) GuiRequestClose(d.window);
        EXPECT_TRUE(pump(options)) << way;
        EXPECT_EQ(pendingScreen(), ScreenTitle) << way;
        EXPECT_EQ(optCarShadows, 0) << way;
        // The lookup gives null once the dialog is closed, which serves as the test for the closed
        // window.
        EXPECT_EQ(optionControl(" Car Shadows"), nullptr) << "the window is gone";
        EXPECT_TRUE(fileBytes().empty()) << way;
        handOver(ScreenNone);
    }
}

TEST_F(OptionsDialog, SystemEndQuitsWithoutSavingEvenWithSaveOnQuit) {
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    putFile(old);
    // This option makes the title's QUIT write the file, but an end asked for by the system must
    // leave the old bytes even so.
    optSaveOnQuit = 1;
    openOptionsDialog();
    GuiClick(opt(" Car Shadows"));
    PostEvent(EVENT_APPTERMINATE);
    expectProgramEnds(options);
    EXPECT_EQ(fileBytes(), old);
    EXPECT_EQ(pendingScreen(), ScreenNone);
}

TEST_F(OptionsDialog, LayoutAsDrawn) {
    const OptionsGadgets& d = openOptionsDialog();
    // Lets the toolkit finish its layout before positions are read.
    GuiProcessPending();
    struct Box {
        const char* name;
        Gadget* g;
        int x, y, w, h;
    };
    // Panels and buttons are placed in the window, the options inside their own group panel. That
    // is why the second radio of three different groups is at 10, 55 each time.
    const Box boxes[] = {
        {"heading", d.heading, 300, 12, 400, 34},
        {"BASICS", optionGroupPanel("BASICS"), 10, 55, 220, 100},
        {"SOUND", optionGroupPanel("SOUND"), 10, 170, 220, 80},
        {"BOILER", optionGroupPanel("BOILER"), 10, 260, 220, 80},
        {"WATER-COAL-SAND", optionGroupPanel("WATER-COAL-SAND"), 10, 350, 220, 80},
        {"SPEED", optionGroupPanel("SPEED"), 10, 440, 235, 80},
        {"GRADE", optionGroupPanel("GRADE"), 285, 55, 250, 135},
        {"SHOW", optionGroupPanel("SHOW"), 285, 195, 240, 80},
        {"WEATHER", optionGroupPanel("WEATHER"), 285, 285, 240, 80},
        {"LIGHT", optionGroupPanel("LIGHT"), 285, 375, 240, 80},
        {"ROBO TRAINS", optionGroupPanel("ROBO TRAINS"), 563, 55, 250, 110},
        {"third basic", opt(" Brake-Throttle Link"), 10, 80, 175, 20},
        {"second supply", opt(" Variable Levels"), 10, 55, 180, 20},
        {"kph", opt(" KPH - Kilometers/Hour"), 10, 55, 220, 20},
        {"fourth slope", opt(" Extreme Slope"), 10, 105, 230, 20},
        {"medium", opt(" Medium"), 10, 55, 230, 20},
        {"smoke", opt(" Loco Smoke"), 10, 30, 140, 20},
        {"Easy", d.easy, 550, 503, 80, 30},
        {"Normal", d.normal, 660, 503, 80, 30},
        {"Hard", d.hard, 770, 503, 80, 30},
        {"OK", d.ok, 880, 503, 80, 30},
    };
    for (const Box& b : boxes) {
        int x, y, w, h;
        ASSERT_TRUE(GadgetGeometry(b.g, x, y, w, h)) << b.name;
        EXPECT_EQ(x, b.x) << b.name;
        EXPECT_EQ(y, b.y) << b.name;
        EXPECT_EQ(w, b.w) << b.name;
        EXPECT_EQ(h, b.h) << b.name;
    }
    int x, y, w, h;
    ASSERT_TRUE(GadgetGeometry(d.window, x, y, w, h));
    EXPECT_EQ(w, 1000);
    EXPECT_EQ(h, 576);
    EXPECT_EQ(GadgetText(d.window), "RV4 Options");
    FreeGadget(d.window);
}

TEST_F(OptionsDialog, ChoicesReachTheFileWithTheNextWrite) {
    optSaveOnQuit = 1;
    const OptionsGadgets& d = openOptionsDialog();
    GuiClick(opt(" KPH - Kilometers/Hour"));
    GuiClick(d.hard);
    GuiClick(d.ok);
    ASSERT_TRUE(pump(options));
    // OK has put the choices in force, but the file is still empty until the title writes it.
    EXPECT_TRUE(fileBytes().empty());
    handOver(ScreenNone);
    // QUIT on the title with " SAVE on QUIT" writes them.
    const TitleGadgets& t = openTitleScreen();
    GuiClick(t.quit);
    // The write happens before the exit routine is called, so the file is complete when the
    // exception has been caught.
    expectProgramEnds(title);
    std::vector<uint8_t> b = fileBytes();
    ASSERT_EQ(b.size(), 3260u);
    EXPECT_EQ(b[133], 1);   // optVariableSupplies
    EXPECT_EQ(b[134], 1);   // optKph
    EXPECT_EQ(b[135], 2);   // slopeSetting
    EXPECT_EQ(b[138], 75);  // robotSpeedOpt
    // Only the two low bytes are joined, lowest first, which is enough for Hard's 90: 90 and 0.
    EXPECT_EQ(b[168] | b[169] << 8, 90);  // timeOfDay
    // The end of the program is only an exception here, so the test has to free the title window
    // itself.
    FreeGadget(t.window);
}
