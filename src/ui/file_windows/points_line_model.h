#pragma once
// The lines of a points text as list rows, for the points boxes. The model indexes the bytes and
// decodes only the rows that are asked for. A large text is indexed a slice at a time from the
// event loop, its rows appended as they are found: the first lines show at once and the window
// answers meanwhile, however long the text. The bytes stay with their owner; they must stay valid
// and unchanged until the next setText().

#include "core/points/line_index.h"

#include <QAbstractListModel>
#include <QBasicTimer>

#include <string_view>

namespace tq {

class PointsLineModel : public QAbstractListModel {
    Q_OBJECT
public:
    // A line longer than this many bytes shows only its start and an ellipsis: laying out a
    // line of millions of characters would stall every paint, and nobody reads that far along.
    static constexpr std::size_t kShownLineBytes = 4000;
    // Indexed before setText() returns, which fills any box; the rest follows in slices that
    // each take a few milliseconds.
    static constexpr std::size_t kFirstSliceBytes = std::size_t{1} << 18;
    static constexpr std::size_t kSliceBytes = std::size_t{1} << 20;

    using QAbstractListModel::QAbstractListModel;

    void setText(std::string_view bytes);
    // Indexes what is left of the text now, for whatever needs every line.
    void finishIndexing();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Line `row` as the box shows it: decoded, and cut after kShownLineBytes with an ellipsis.
    QString shownLine(int row) const;
    // Line `row` decoded in full, for copying.
    QString wholeLine(int row) const;
    // The row whose shown line is longest in bytes, the one that sets the width of a box that
    // scrolls sideways; -1 without rows.
    int longestRow() const;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QString decode(std::string_view bytes) const;
    // Indexes up to `bytes` more and appends the rows found.
    void indexMore(std::size_t bytes);

    LineIndex lines_;
    // The whole text is valid UTF-8; otherwise every byte is one Latin-1 character.
    bool utf8_ = true;
    // The rows the views have been told of.
    int rows_ = 0;
    // The longest of the first weighed_ rows.
    mutable int weighed_ = 0;
    mutable int longestRow_ = -1;
    mutable std::size_t longestSize_ = 0;
    QBasicTimer indexing_;
};

} // namespace tq
