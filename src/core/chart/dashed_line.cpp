/*
 * Cuts segments into dash and gap pieces and draws only the dashes, carrying phase and dash state
 * from one call to the next.
 */
#include "core/chart/dashed_line.h"

#include <algorithm>
#include <cmath>

namespace tq {

void DashedLine::segment(double x1, double y1, double x2, double y2)
{
    const double length = std::hypot(x2 - x1, y2 - y1);
    double done = 0;
    // A zero-length segment never enters the loop, so length is never zero in the divisions below.
    while (done < length) {
        // Steps to whichever comes first, the segment's end or the end of the current dash or gap:
        // 200 units from a fresh start draw 150, then skip 50, leaving 40 of gap for the next
        // segment.
        const double step = std::min(length - done, (dash_ ? kBandDash : kBandGap) - phase_);
        if (dash_) {
            const double from = done / length;
            const double to = (done + step) / length;
            surface_.line(float(x1 + (x2 - x1) * from), float(y1 + (y2 - y1) * from), float(x1 + (x2 - x1) * to),
                          float(y1 + (y2 - y1) * to));
        }
        done += step;
        phase_ += step;
        if (phase_ >= (dash_ ? kBandDash : kBandGap)) {
            phase_ = 0;
            dash_ = !dash_;
        }
    }
}

void DashedLine::restart()
{
    phase_ = 0;
    dash_ = true;
}

} // namespace tq
