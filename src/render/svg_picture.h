#pragma once
// An SVG picture written as it is painted. The chart painter paints onto it as onto any other
// device; its engine turns each call into SVG elements and passes them on to the output device
// in parts of some tens of kilobytes, so a chart of millions of points never stands whole in
// memory. Numbers are written by std::to_chars, the shortest text that reads back to the single
// precision they are drawn in, whatever the locale. Texts stay text.
//
// A round-capped stroke of no length (QPainter::drawPoints with a round pen), which is how the
// chart painter gives its dots to vector devices, becomes one <use> of a disc defined once for
// each size.

#include <QPaintDevice>
#include <QSize>
#include <QString>

#include <memory>

class QIODevice;

namespace tq {

class SvgPaintEngine;

class SvgPicture : public QPaintDevice {
public:
    // A picture of `size` pixels of a 96-dpi screen, one SVG user unit to the pixel, written to
    // `output` from the painter's begin to its end.
    SvgPicture(QIODevice& output, QSize size, const QString& title);
    ~SvgPicture() override;
    SvgPicture(const SvgPicture&) = delete;
    SvgPicture& operator=(const SvgPicture&) = delete;

    QPaintEngine* paintEngine() const override;

    // After the painter ended: whether the output took every byte.
    bool written() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize size_;
    std::unique_ptr<SvgPaintEngine> engine_;
};

} // namespace tq
