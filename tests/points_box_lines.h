#pragma once
// The lines a points box shows, for comparing with what a test expects.

#include "ui/file_windows/points_text_box.h"

#include <QStringList>

inline QStringList Lines(const tq::PointsTextBox& box)
{
    QStringList lines;
    for (int row = 0; row < box.lineCount(); ++row)
        lines << box.line(row);
    return lines;
}
