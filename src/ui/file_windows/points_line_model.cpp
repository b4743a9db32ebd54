/*
 * Serves a text's lines to a view without indexing the whole text at once. setText indexes the
 * first kFirstSliceBytes; after that, each timer tick indexes kSliceBytes more and inserts the
 * rows found, and finishIndexing indexes the rest in one go. Lines decode as UTF-8 only when the
 * whole text is valid UTF-8, and as Latin-1 otherwise. Shown lines are cut at kShownLineBytes, and
 * longestRow weighs rows lazily.
 */
#include "ui/file_windows/points_line_model.h"

#include <QChar>
#include <QTimerEvent>

#include <algorithm>
#include <climits>

namespace tq {

namespace {

constexpr QChar kEllipsis(0x2026);

// A view counts rows in int; a text with more lines than that shows the first INT_MAX.
int IndexedRows(const LineIndex& lines)
{
    return static_cast<int>(std::min<std::size_t>(lines.lineCount(), INT_MAX));
}

} // namespace

void PointsLineModel::setText(std::string_view bytes)
{
    // Stopped first so that a tick cannot index the previous text during the reset.
    indexing_.stop();
    beginResetModel();
    lines_ = LineIndex::Unindexed(bytes);
    lines_.indexMore(kFirstSliceBytes);
    utf8_ = IsValidUtf8(bytes);
    rows_ = IndexedRows(lines_);
    // The longest-row cache restarts, because the rows it weighed belonged to the old text.
    weighed_ = 0;
    longestRow_ = -1;
    longestSize_ = 0;
    endResetModel();
    if (!lines_.complete())
        indexing_.start(0, this);
}

void PointsLineModel::finishIndexing()
{
    indexing_.stop();
    indexMore(std::string_view::npos);
}

void PointsLineModel::timerEvent(QTimerEvent* event)
{
    // Timers other than the indexing one go to the base class.
    if (event->timerId() != indexing_.timerId()) {
        QAbstractListModel::timerEvent(event);
        return;
    }
    indexMore(kSliceBytes);
    if (lines_.complete())
        indexing_.stop();
}

void PointsLineModel::indexMore(std::size_t bytes)
{
    if (lines_.complete())
        return;
    lines_.indexMore(bytes);
    const int found = IndexedRows(lines_);
    // When no new row was found, no insertion is signalled.
    if (found == rows_)
        return;
    // With 500 rows known and 800 found, rows 500 through 799 are inserted.
    beginInsertRows(QModelIndex(), rows_, found - 1);
    rows_ = found;
    endInsertRows();
}

int PointsLineModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: any valid parent has no rows.
    return parent.isValid() ? 0 : rows_;
}

QVariant PointsLineModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return shownLine(index.row());
    return {};
}

QString PointsLineModel::decode(std::string_view bytes) const
{
    const auto size = static_cast<qsizetype>(bytes.size());
    return utf8_ ? QString::fromUtf8(bytes.data(), size) : QString::fromLatin1(bytes.data(), size);
}

QString PointsLineModel::shownLine(int row) const
{
    std::string_view line = lines_.line(static_cast<std::size_t>(row));
    if (line.size() <= kShownLineBytes)
        return decode(line);
    std::size_t cut = kShownLineBytes;
    // Never split a character: back up to the byte that starts the one the cut would halve.
    if (utf8_)
        while (cut > 0 && IsUtf8Continuation(line[cut]))
            --cut;
    return decode(line.substr(0, cut)) + kEllipsis;
}

QString PointsLineModel::wholeLine(int row) const
{
    return decode(lines_.line(static_cast<std::size_t>(row)));
}

int PointsLineModel::longestRow() const
{
    // Weighed only when asked, and only the rows added since: the main box never asks.
    for (; weighed_ < rows_; ++weighed_) {
        // Sizes are capped at kShownLineBytes, as the shown text is. Because the comparison is
        // strict, the earliest of equally long rows is kept.
        const std::size_t size = std::min(lines_.line(static_cast<std::size_t>(weighed_)).size(), kShownLineBytes);
        if (longestRow_ < 0 || size > longestSize_) {
            longestRow_ = weighed_;
            longestSize_ = size;
        }
    }
    return longestRow_;
}

} // namespace tq
