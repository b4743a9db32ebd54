/*
 * Builds a frame of four check boxes, one per point type in PointType order, and keeps them in
 * boxes_. box() and chosen() index that array by type, and onChange hooks a single callback to
 * every toggle.
 */
#include "ui/analysis/point_type_boxes.h"

#include "ui/common/window_layout.h"

#include <QCheckBox>
#include <QGroupBox>

#include <cstddef>

namespace tq {

namespace {
// In the order of PointType.
constexpr std::array<const char*, kPointTypeCount> kCaptions{"i", "b", "f", "other"};
} // namespace

PointTypeBoxes::PointTypeBoxes(QWidget& parent, const QRect& place, const QString& tests)
    : group_(new QGroupBox("Point types", &parent))
{
    group_->setAccessibleName(group_->title());
    group_->setGeometry(UnitsRect(place.x(), place.y(), place.width(), place.height()));
    // The boxes start 240 units in and step 1290 units apart: 1200 units of box width plus a
    // 90-unit gap.
    int left = 240;
    for (std::size_t i = 0; i < kCaptions.size(); ++i) {
        auto* box = new QCheckBox(kCaptions[i], group_);
        box->setChecked(true);
        box->setAccessibleName(QString("Points of type %1").arg(kCaptions[i]));
        box->setToolTip(QString("Fit the %1 of type %2 too").arg(tests, kCaptions[i]));
        box->setGeometry(UnitsRect(left, 300, 1200, 270));
        boxes_[i] = box;
        left += 1290;
    }
}

QCheckBox* PointTypeBoxes::box(PointType type) const
{
    return boxes_[static_cast<std::size_t>(type)];
}

PointTypes PointTypeBoxes::chosen() const
{
    // The four boxes are read by position, so kCaptions, boxes_ and PointType must keep the same
    // order.
    return PointTypes{boxes_[0]->isChecked(), boxes_[1]->isChecked(), boxes_[2]->isChecked(), boxes_[3]->isChecked()};
}

void PointTypeBoxes::onChange(const std::function<void()>& changed) const
{
    for (QCheckBox* box : boxes_)
        QObject::connect(box, &QCheckBox::toggled, group_, [changed] { changed(); });
}

} // namespace tq
