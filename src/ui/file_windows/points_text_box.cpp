#include "ui/file_windows/points_text_box.h"

#include "ui/file_windows/points_line_model.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tq {

namespace {

// Room around the text, as a plain text box leaves around its document; the room above stays
// above the top row shown, however far the box is scrolled.
constexpr int kSideMargin = 4;
constexpr int kTopMargin = 4;
constexpr QChar kEllipsis(0x2026);

// Tab stops every eight average characters, as in a plain text box, so that the columns of a
// points line line up in a narrow box.
QTextOption LineOption(const QFont& font)
{
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(8 * QFontMetrics(font).averageCharWidth());
    return option;
}

// Lays `text` out as one unwrapped line; returns its width.
qreal LayOutLine(QTextLayout& layout, const QString& text, const QFont& font)
{
    layout.setText(text);
    layout.setFont(font);
    layout.setTextOption(LineOption(font));
    layout.setCacheEnabled(true);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? line.naturalTextWidth() : 0;
}

// Paints a line centred, ended with an ellipsis where it is wider than its row. A plain item
// delegate knows no tab stops.
class PointsLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);

        const QString text = index.data(Qt::DisplayRole).toString();
        const qreal room = option.rect.width() - 2.0 * kSideMargin;
        // A line is centred in the width the box shows, so that in a box that scrolls sideways
        // the short lines stand where a reader looks first; a line wider than that starts at the
        // left and is scrolled to.
        const auto* view = qobject_cast<const QAbstractScrollArea*>(widget);
        const qreal shownRoom = std::min<qreal>(room, view ? view->viewport()->width() - 2.0 * kSideMargin : room);
        QTextLayout layout;
        qreal width = LayOutLine(layout, text, option.font);
        if (width > room) {
            // Cut at a character boundary that leaves room for the ellipsis.
            const qreal kept = room - QFontMetricsF(option.font).horizontalAdvance(kEllipsis);
            const QTextLine whole = layout.lineAt(0);
            int cut = whole.xToCursor(std::max(kept, 0.0), QTextLine::CursorBetweenCharacters);
            while (cut > 0 && whole.cursorToX(cut) > kept)
                cut = layout.previousCursorPosition(cut);
            width = LayOutLine(layout, text.left(cut) + kEllipsis, option.font);
        }

        const QPalette::ColorGroup group = !option.state.testFlag(QStyle::State_Enabled) ? QPalette::Disabled
                                           : option.state.testFlag(QStyle::State_Active) ? QPalette::Normal
                                                                                         : QPalette::Inactive;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QTextLine line = layout.lineAt(0);
        if (line.isValid()) {
            painter->save();
            painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
            const qreal x = option.rect.left() + kSideMargin + (width <= shownRoom ? (shownRoom - width) / 2 : 0.0);
            const qreal y = option.rect.top() + (option.rect.height() - line.height()) / 2;
            layout.draw(painter, QPointF(x, y));
            painter->restore();
        }

        if (option.state.testFlag(QStyle::State_HasFocus)) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
    }
};

} // namespace

PointsTextBox::PointsTextBox(Scrolling scrolling, QWidget* parent)
    : QListView(parent), model_(new PointsLineModel(this)), scrollsSideways_(scrolling == Scrolling::Both)
{
    setModel(model_);
    setItemDelegate(new PointsLineDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(scrollsSideways_ ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void PointsTextBox::setPointsText(std::string_view bytes)
{
    model_->setText(bytes);
}

int PointsTextBox::lineCount() const
{
    model_->finishIndexing();
    return model_->rowCount();
}

QString PointsTextBox::line(int row) const
{
    return model_->shownLine(row);
}

QString PointsTextBox::selectedLines() const
{
    // Ranges, not indexes: a whole million-line text selected is one range.
    std::vector<std::pair<int, int>> ranges;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        ranges.emplace_back(range.top(), range.bottom());
    std::sort(ranges.begin(), ranges.end());
    QString text;
    bool first = true;
    int next = 0; // the first row not yet taken; ranges may overlap
    for (const auto& [top, bottom] : ranges) {
        for (int row = std::max(top, next); row <= bottom; ++row) {
            if (!first)
                text += u'\n';
            first = false;
            text += model_->wholeLine(row);
        }
        next = std::max(next, bottom + 1);
    }
    return text;
}

void PointsTextBox::copy()
{
    if (selectionModel()->hasSelection())
        QGuiApplication::clipboard()->setText(selectedLines());
}

void PointsTextBox::selectAll()
{
    // One range: the list's own select-all visits every row.
    model_->finishIndexing();
    if (model_->rowCount() == 0 || (selectionMode() != ExtendedSelection && selectionMode() != MultiSelection))
        return;
    selectionModel()->select(QItemSelection(model_->index(0, 0), model_->index(model_->rowCount() - 1, 0)),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void PointsTextBox::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    updateGeometries();
    // The new rows follow the old: only a box whose end was showing has anything new to paint.
    if (start <= verticalScrollBar()->value() + rowsPerPage())
        viewport()->update();
}

void PointsTextBox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
#if QT_CONFIG(accessibility)
    // One event for the change: the list sends one per row, a million after a select-all.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::SelectionWithin);
        QAccessible::updateAccessibility(&event);
    }
#endif
    QAbstractItemView::selectionChanged(selected, deselected);
}

void PointsTextBox::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
#if QT_CONFIG(accessibility)
    // A screen reader's child of a one-column list is its row.
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
#endif
    QAbstractItemView::currentChanged(current, previous);
}

void PointsTextBox::reset()
{
    widestLine_.reset();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    QListView::reset();
}

// The list's own versions of these build, keep or walk its item layout, which this box never
// makes; the plain item view's versions are all the box needs.

void PointsTextBox::doItemsLayout()
{
    QAbstractItemView::doItemsLayout();
}

void PointsTextBox::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
}

void PointsTextBox::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

QModelIndexList PointsTextBox::selectedIndexes() const
{
    return selectionModel()->selectedIndexes();
}

QSize PointsTextBox::viewportSizeHint() const
{
    return QAbstractItemView::viewportSizeHint();
}

void PointsTextBox::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event);
}

void PointsTextBox::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractItemView::mouseMoveEvent(event);
}

void PointsTextBox::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractItemView::mouseReleaseEvent(event);
}

void PointsTextBox::wheelEvent(QWheelEvent* event)
{
    QAbstractItemView::wheelEvent(event);
}

void PointsTextBox::timerEvent(QTimerEvent* event)
{
    QAbstractItemView::timerEvent(event);
}

int PointsTextBox::rowHeight() const
{
    // A plain text box spaces its lines by the font's exact height; rows need whole pixels.
    return std::max(1, static_cast<int>(std::ceil(QFontMetricsF(font()).height())));
}

int PointsTextBox::rowsPerPage() const
{
    return std::max(1, (viewport()->height() - kTopMargin) / rowHeight());
}

int PointsTextBox::rowAtY(int y) const
{
    // Floor division: a point above the first row is in row -1, not row 0.
    const int h = rowHeight();
    const int contentY = y - kTopMargin + verticalOffset();
    return contentY >= 0 ? contentY / h : (contentY - h + 1) / h;
}

int PointsTextBox::rowWidth() const
{
    if (!scrollsSideways_)
        return viewport()->width();
    const int row = model_->longestRow();
    if (!widestLine_ || widestLine_->first != row) {
        QTextLayout layout;
        const qreal width = row < 0 ? 0 : std::ceil(LayOutLine(layout, model_->shownLine(row), font())) + 2 * kSideMargin;
        widestLine_ = {row, static_cast<int>(width)};
    }
    return std::max(widestLine_->second, viewport()->width());
}

QRect PointsTextBox::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != model_ || index.row() >= model_->rowCount())
        return {};
    const int h = rowHeight();
    return QRect(-horizontalOffset(), kTopMargin + index.row() * h - verticalOffset(), rowWidth(), h);
}

QModelIndex PointsTextBox::indexAt(const QPoint& point) const
{
    const int row = rowAtY(point.y());
    const int x = point.x() + horizontalOffset();
    if (row < 0 || row >= model_->rowCount() || x < 0 || x >= rowWidth())
        return {};
    return model_->index(row, 0);
}

void PointsTextBox::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.model() != model_)
        return;
    executeDelayedItemsLayout(); // the scroll range must already count a new text's rows
    const int row = index.row();
    const int page = rowsPerPage();
    QScrollBar* bar = verticalScrollBar();
    switch (hint) {
    case EnsureVisible:
        if (row < bar->value())
            bar->setValue(row);
        else if (row >= bar->value() + page)
            bar->setValue(row - page + 1);
        break;
    case PositionAtTop:
        bar->setValue(row);
        break;
    case PositionAtBottom:
        bar->setValue(row - page + 1);
        break;
    case PositionAtCenter:
        bar->setValue(row - page / 2);
        break;
    }
}

QModelIndex PointsTextBox::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    if (model_->rowCount() == 0)
        return {};
    if (cursorAction == MoveEnd)
        model_->finishIndexing();
    // Without a current row the keys count from just above the first.
    const QModelIndex current = currentIndex();
    int row = current.isValid() ? current.row() : -1;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        --row;
        break;
    case MoveDown:
    case MoveNext:
        ++row;
        break;
    case MovePageUp:
        row -= rowsPerPage();
        break;
    case MovePageDown:
        row += rowsPerPage();
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = model_->rowCount() - 1;
        break;
    case MoveLeft:
    case MoveRight:
        // One column: sideways keys scroll a wide line into view instead.
        horizontalScrollBar()->triggerAction(cursorAction == MoveLeft ? QAbstractSlider::SliderSingleStepSub
                                                                      : QAbstractSlider::SliderSingleStepAdd);
        break;
    }
    return model_->index(std::clamp(row, 0, model_->rowCount() - 1), 0);
}

int PointsTextBox::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int PointsTextBox::verticalOffset() const
{
    return verticalScrollBar()->value() * rowHeight();
}

void PointsTextBox::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    // A shift-click upwards gives the rectangle from the anchor up, upside down.
    const QRect area = rect.normalized();
    const int first = std::max(rowAtY(area.top()), 0);
    const int last = std::min(rowAtY(area.bottom()), model_->rowCount() - 1);
    QItemSelection selection;
    if (first <= last)
        selection.select(model_->index(first, 0), model_->index(last, 0));
    selectionModel()->select(selection, command);
}

QRegion PointsTextBox::visualRegionForSelection(const QItemSelection& selection) const
{
    // Only what the viewport shows; a range of a million rows is one rectangle.
    const int firstShown = verticalScrollBar()->value();
    const int lastShown = firstShown + rowsPerPage();
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        const int top = std::max(range.top(), firstShown);
        const int bottom = std::min(range.bottom(), std::min(lastShown, model_->rowCount() - 1));
        if (top <= bottom)
            region += visualRect(model_->index(top, 0)).united(visualRect(model_->index(bottom, 0)));
    }
    return region;
}

void PointsTextBox::updateGeometries()
{
    QScrollBar* vertical = verticalScrollBar();
    const int page = rowsPerPage();
    vertical->setSingleStep(1);
    vertical->setPageStep(page);
    vertical->setRange(0, std::max(0, model_->rowCount() - page));
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setSingleStep(2 * fontMetrics().averageCharWidth());
    horizontal->setPageStep(viewport()->width());
    horizontal->setRange(0, std::max(0, rowWidth() - viewport()->width()));
    QAbstractItemView::updateGeometries();
}

void PointsTextBox::scrollContentsBy(int dx, int dy)
{
    // The vertical bar counts rows.
    viewport()->scroll(isRightToLeft() ? -dx : dx, dy * rowHeight());
}

void PointsTextBox::paintEvent(QPaintEvent* event)
{
    const int rows = model_->rowCount();
    if (rows == 0)
        return;
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State baseState = option.state;
    const QModelIndex current = currentIndex();
    const bool focused = hasFocus();
    const int first = std::max(rowAtY(event->rect().top()), 0);
    const int last = std::min(rowAtY(event->rect().bottom()), rows - 1);
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model_->index(row, 0);
        option.rect = visualRect(index);
        option.state = baseState;
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (focused && index == current)
            option.state |= QStyle::State_HasFocus;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void PointsTextBox::keyPressEvent(QKeyEvent* event)
{
    // The view's own copy takes only the current row.
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

void PointsTextBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copyAction = menu.addAction(tr("&Copy"), this, &PointsTextBox::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(selectionModel()->hasSelection());
    menu.addSeparator();
    QAction* selectAllAction = menu.addAction(tr("Select All"), this, &PointsTextBox::selectAll);
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    selectAllAction->setEnabled(model_->rowCount() > 0);
    menu.exec(event->globalPos());
}

void PointsTextBox::changeEvent(QEvent* event)
{
    // The widest line is measured in the font; the view lays itself out again after a new font.
    if (event->type() == QEvent::FontChange)
        widestLine_.reset();
    QAbstractItemView::changeEvent(event);
}

} // namespace tq
