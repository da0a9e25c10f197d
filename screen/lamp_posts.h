// The lamp posts along the line, in landscape pixels: the landscape picture paints them and the
// world view's night pass lights them. Constant; read by both and by the tests.
#pragma once

struct LampRow { double x, y, dx, dy; int count; };  // count posts from (x, y), each (dx, dy) on
inline constexpr LampRow kLampRows[] = {
    {1250, 278, 132, 0, 5}, {5370, 296, 160, 0, 3}, {8970, 56, 130, 0, 4}, {13430, 250, 90, -90, 3},
    {13810, 54, 0, 0, 1},   {16252, 50, 157, 0, 3}, {21740, 281, 110, -74, 4}, {25513, 270, 0, 0, 1},
    {28985, 296.5, 160, 0, 4},
};
// The posts by the two roundhouses, which the night pass lights at twice the size.
inline constexpr LampRow kRoundhouseLampPosts[] = {{2505, 60, 0, 0, 1}, {28232, 44, 0, 0, 1}};

// Calls f(x, y) at every post of both tables, as the landscape paints them.
template <class F> void forEachLampPost(F f) {
    auto rows = [&](const auto& table) {
        for (const LampRow& r : table)
            for (int n = 0; n < r.count; n++) f(r.x + n * r.dx, r.y + n * r.dy);
    };
    rows(kLampRows);
    rows(kRoundhouseLampPosts);
}
