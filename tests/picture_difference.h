#pragma once
// How far two pictures of the same size differ, pixel by pixel, for holding a new way of painting
// to an old one.

#include <QImage>

#include <algorithm>
#include <cstdlib>

struct Difference {
    int largest = 0;   // largest difference of one colour channel
    int differing = 0; // pixels that differ at all
    int clearly = 0;   // pixels that differ by more than 8 in a channel
    int painted = 0;   // pixels not white in either picture
};

inline Difference Compare(const QImage& a, const QImage& b)
{
    Difference difference;
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < first.height(); ++y) {
        const auto* one = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* other = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x) {
            if ((one[x] & 0xffffff) != 0xffffff || (other[x] & 0xffffff) != 0xffffff)
                ++difference.painted;
            if (one[x] == other[x])
                continue;
            ++difference.differing;
            const int channel = std::max({std::abs(qRed(one[x]) - qRed(other[x])), std::abs(qGreen(one[x]) - qGreen(other[x])),
                                          std::abs(qBlue(one[x]) - qBlue(other[x]))});
            difference.largest = std::max(difference.largest, channel);
            if (channel > 8)
                ++difference.clearly;
        }
    }
    return difference;
}
