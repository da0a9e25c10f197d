#include "screen/camera.h"

#include "play_fixture.h"

namespace {

struct LayoutCase {
    int w, h, zoom;
    ViewRect world, bar, closeUp;
};

// viewZoom is a 32-bit float (0.85f is a hair above 0.85), which decides the truncations at 1024 x 768.
const LayoutCase kLayouts[] = {
    {1920, 1080, 1, {0, 0, 1920, 430}, {0, 429, 1920, 68}, {0, 497, 1920, 717}},
    {1920, 1080, 2, {0, 0, 1920, 564}, {0, 563, 1920, 68}, {0, 631, 1920, 583}},
    {1920, 1080, 3, {0, 0, 1920, 696}, {0, 695, 1920, 68}, {0, 763, 1920, 451}},
    {1920, 1080, 4, {0, 0, 1920, 759}, {0, 758, 1920, 68}, {0, 826, 1920, 388}},
    {1024, 768, 1, {0, 0, 1024, 306}, {0, 305, 1024, 49}, {0, 354, 1024, 509}},
    {1024, 768, 2, {0, 0, 1024, 401}, {0, 400, 1024, 49}, {0, 449, 1024, 414}},
    {1024, 768, 3, {0, 0, 1024, 495}, {0, 494, 1024, 49}, {0, 543, 1024, 321}},
    {1024, 768, 4, {0, 0, 1024, 540}, {0, 539, 1024, 49}, {0, 588, 1024, 276}},
};

void expectRect(const ViewRect& got, const ViewRect& want, const char* what) {
    EXPECT_EQ(got.x, want.x) << what;
    EXPECT_EQ(got.y, want.y) << what;
    EXPECT_EQ(got.w, want.w) << what;
    EXPECT_EQ(got.h, want.h) << what;
}

TEST(PlayLayout, RegionsAtTwoScreenSizesAndEveryZoom) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " zoom " << c.zoom);
        freshPlayState();
        setScreen(c.w, c.h, c.zoom);
        expectRect(worldViewRect(), c.world, "world view");
        expectRect(dataBarRect(), c.bar, "data bar");
        expectRect(closeUpRect(), c.closeUp, "close-up view");
        // The bar overlaps the world view's last row, and the close-up reaches below the screen.
        EXPECT_EQ(dataBarRect().y, worldViewRect().h - 1);
        EXPECT_GT(closeUpRect().y + closeUpRect().h, c.h);
        // The 352-unit plan fills the world view exactly.
        EXPECT_NEAR(worldZoom() * 352, worldViewHeightPx(), 1e-9);
    }
}

}  // namespace
