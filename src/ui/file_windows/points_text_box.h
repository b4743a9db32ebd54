#pragma once
// A read-only box that shows a points text one row per points line, centred, with tab stops
// every eight characters. Every row has the same height, so the box places row n by arithmetic
// and decodes only the rows it paints: a file of a million lines shows at once, with nothing laid
// out per line, and the lines beyond the first screenfuls are indexed while the window answers.
// It is a list view to the rest of the program and to screen readers, which read its rows, but
// the list's own item layout, which visits every row, never runs: every placing function is the
// box's own. The bytes stay with their owner (the document, or a file window's read). The
// shown text is the bytes decoded as UTF-8 when they are valid UTF-8 throughout, otherwise as
// Latin-1, one character per byte.

#include <QListView>

#include <optional>
#include <string_view>
#include <utility>

namespace tq {

class PointsLineModel;

class PointsTextBox : public QListView {
    Q_OBJECT
public:
    // The main window's box scrolls only up and down and ends a line too wide for it with an
    // ellipsis; a file window's preview scrolls both ways.
    enum class Scrolling { Vertical, Both };

    explicit PointsTextBox(Scrolling scrolling, QWidget* parent = nullptr);

    // Shows `bytes`, which the box reads whenever it paints: they must stay valid and unchanged
    // until the next call, and the next call must come before anything is painted once they
    // change.
    void setPointsText(std::string_view bytes);

    // Every line of the text, indexed now if it is not yet.
    int lineCount() const;
    // Line `row` (below lineCount()) as the box shows it.
    QString line(int row) const;
    // The selected lines, whole and in order, joined by newlines.
    QString selectedLines() const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    // No type-ahead: matching typed text would decode every line of a large text.
    void keyboardSearch(const QString&) override {}

public slots:
    // Puts the selected lines on the clipboard.
    void copy();
    void reset() override;
    void selectAll() override;

protected slots:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

    // The list's versions of these keep or walk its item layout; the box takes the plain item
    // view's.
public:
    void doItemsLayout() override;

protected:
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;
    QModelIndexList selectedIndexes() const override;
    QSize viewportSizeHint() const override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int rowHeight() const;
    // Rows that fit the viewport whole; at least one.
    int rowsPerPage() const;
    // The row at viewport height `y`, unclamped.
    int rowAtY(int y) const;
    // How wide the rows are laid out: the viewport, or the widest line where that is wider and
    // the box scrolls sideways.
    int rowWidth() const;

    PointsLineModel* model_;
    bool scrollsSideways_;
    // The longest line's row and its width, measured when first needed after a new text, font
    // or longest line.
    mutable std::optional<std::pair<int, int>> widestLine_;
};

} // namespace tq
