// Developer tool: builds the line and writes the track tables and the tunnel table as CSV.
#include <cstdio>

#include "core/run_state.h"
#include "sim/line_builder.h"

int main() {
    createRunState();
    buildLine();
    static char buf[1 << 16];
    std::setvbuf(stdout, buf, _IOFBF, sizeof buf);
    std::printf("x,track,height,angle,grade\n");
    for (int t = 1; t <= 7; ++t)
        for (int x = 0; x < kTrackSamples; ++x)
            std::printf("%d,%d,%.4f,%.4f,%d\n", x, t, double(trackHeight[x][t]),
                        double(trackAngle[x][t]), trackGrade[x][t]);
    for (int i = 0; i < 10; ++i)
        std::printf("tunnel,%d,%d,%d,%d\n", i, tunnelStart[i], tunnelEnd[i], tunnelPicY[i]);
    return 0;
}
