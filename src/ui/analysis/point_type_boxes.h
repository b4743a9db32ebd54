#pragma once
// The "Point types" choice of the fit windows: a box for each type of test, all ticked at first,
// in a frame of its own. A fit takes the tests of the types ticked.

#include "core/points/point_line.h"
#include "core/points/point_selection.h"

#include <QRect>
#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QWidget;

namespace tq {

class PointTypeBoxes {
public:
    // The frame at `place` (chart units) in `parent`; `tests` names what a box lets into the fit
    // in its tooltip ("points", "tests").
    PointTypeBoxes(QWidget& parent, const QRect& place, const QString& tests);

    QCheckBox* box(PointType type) const;
    PointTypes chosen() const;
    // `changed` runs whenever a box is ticked or cleared.
    void onChange(const std::function<void()>& changed) const;

private:
    QGroupBox* group_;
    std::array<QCheckBox*, kPointTypeCount> boxes_{}; // in the order of PointType
};

} // namespace tq
