/*
 * Reads a table file into shared UTF-8 text, guesses its layout and lets the user correct that
 * guess before importing the rows into the document. loadFile replaces text_ and calls guess(),
 * which runs Guessed through guessWork_. Once a guess arrives, it is written into the controls and
 * the preview is filled; row 0 of the preview holds one list per column. Choosing a separator
 * guesses again, while the header box and the column lists only re-mark the preview's rows and
 * relabel the unit list. importRows rebuilds the layout from the controls through layout(), so the
 * import follows what the controls show.
 */
#include "ui/file_windows/import_table_window.h"

#include "core/document/chart_document.h"
#include "core/points/file_bytes.h"
#include "core/text/message.h"
#include "render/native_path.h"
#include "ui/common/window_colours.h"
#include "ui/common/window_layout.h"
#include "ui/help/guide_links.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tq {

namespace {

const char* const kTitle = kImportTableTitle;

// The lists' entries, in the order of their indexes.
constexpr char kSeparators[] = {',', ';', '\t'};
const char* const kSeparatorNames[] = {"Comma", "Semicolon", "Tab"};
// layout() and IndexOf index these arrays by list position, so their order must match the names
// beside them.
constexpr char kDecimalMarks[] = {'.', ','};
const char* const kDecimalMarkNames[] = {"Point", "Comma"};
// The unit list: the header's units first, then kStressUnits.
// TableColumn's order.
// In the order of TableColumn: a table of direct-shear tests has σn and τ instead of σ1 and σ3.
const char* const kColumnNames[] = {"σ1", "σ3", "type", "ignore", "σn", "τ"};

// Position of `mark` in `marks`, or 0 when it is absent, so an unknown mark selects the first
// entry. For kSeparators, ';' gives 1, '\t' gives 2 and '|' gives 0.
int IndexOf(const char* marks, std::size_t count, char mark)
{
    const char* found = std::find(marks, marks + count, mark);
    return found == marks + count ? 0 : static_cast<int>(found - marks);
}

// Entries are added in the given order, so an entry's index is its place in `entries`; layout()
// depends on this when it casts a column list's index to TableColumn.
QComboBox* MakeList(QWidget* parent, std::initializer_list<const char*> entries, const QString& accessibleName)
{
    auto* list = new QComboBox(parent);
    for (const char* entry : entries)
        list->addItem(QString::fromUtf8(entry));
    list->setAccessibleName(accessibleName);
    return list;
}

// A field as the preview shows it: a quote left open can make one field of a whole file, and
// nobody reads that far along a cell.
QString ShownField(const std::string& field)
{
    // A field of 5000 bytes shows its first 1000 bytes followed by "…"; a field of 1000 bytes or
    // fewer shows whole.
    constexpr std::size_t kShownBytes = 1000;
    if (field.size() <= kShownBytes)
        return QString::fromStdString(field);
    return QString::fromUtf8(field.data(), kShownBytes) + QString::fromUtf8("…");
}

} // namespace

// As a Qt::Window parented to `owner`, this is a separate top-level window that is still a direct
// child of owner, which is how ShowFor finds it again.
ImportTableWindow::ImportTableWindow(ChartDocument& document, MessageSink& messages, QWidget* owner)
    : QWidget(owner, Qt::Window), document_(document), messages_(messages)
{
    setObjectName("frmImportTable");
    setWindowTitle(kTitle);
    setAccessibleName(kTitle);
    setFont(ArialFont(8.25));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, window_colours::kWindowGrey);
    setPalette(grey);
    // Without autofill the grey palette would not be painted behind the controls.
    setAutoFillBackground(true);
    buildControls();
    resize(UnitsToPixels(10500), UnitsToPixels(8400));
}

ImportTableWindow* ImportTableWindow::ShowFor(QWidget* owner, ChartDocument& document, MessageSink& messages)
{
    // Only a direct child of `owner` is looked for, which is where the constructor puts the
    // window. A second call therefore reuses the same window, with its table and its choices.
    auto* window = owner->findChild<ImportTableWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (window == nullptr)
        window = new ImportTableWindow(document, messages, owner);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void ImportTableWindow::buildControls()
{
    // Top to bottom: the file row, the reading choices, the guess line, the preview, then the
    // mode, result and buttons. Signals are connected only after every control exists.
    auto* outer = new QVBoxLayout(this);

    auto* fileRow = new QHBoxLayout;
    auto* fileCaption = new QLabel("File", this);
    path_ = new QLineEdit(this);
    path_->setReadOnly(true);
    path_->setAccessibleName("Table file");
    fileCaption->setBuddy(path_);
    browse_ = new QPushButton(QString::fromUtf8("Browse…"), this);
    browse_->setAccessibleName("Browse for a table file");
    fileRow->addWidget(fileCaption);
    fileRow->addWidget(path_, 1);
    fileRow->addWidget(browse_);
    outer->addLayout(fileRow);

    auto* reading = new QGroupBox("How the table is written", this);
    reading->setAccessibleName(reading->title());
    auto* readingLayout = new QHBoxLayout(reading);
    auto addCaptioned = [&](const char* caption, QWidget* control) {
        auto* label = new QLabel(caption, reading);
        label->setBuddy(control);
        readingLayout->addWidget(label);
        readingLayout->addWidget(control);
        readingLayout->addSpacing(12);
    };
    separator_ = MakeList(reading, {kSeparatorNames[0], kSeparatorNames[1], kSeparatorNames[2]}, "Separator");
    addCaptioned("Separator", separator_);
    decimalMark_ = MakeList(reading, {kDecimalMarkNames[0], kDecimalMarkNames[1]}, "Decimal mark");
    addCaptioned("Decimal mark", decimalMark_);
    separator_->setToolTip("What stands between the fields of a row");
    decimalMark_->setToolTip("The character before the decimals: a point, or a comma as in many European tables");
    unit_ = MakeList(reading, {}, "Stress unit");
    unit_->setToolTip("The unit of the table's σ1 and σ3, converted to the chart's on import; the first entry takes it "
                      "from the header");
    unit_->addItem(QString()); // named by showHeaderUnits() below
    for (const StressUnit unit : kStressUnits)
        unit_->addItem(QString::fromUtf8(StressUnitName(unit)));
    // As wide as the header's units need, which the other controls make room for.
    unit_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    unit_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    addCaptioned("Unit", unit_);
    header_ = new QCheckBox("First row is a header", reading);
    header_->setAccessibleName(header_->text());
    readingLayout->addWidget(header_);
    readingLayout->addStretch(1);
    outer->addWidget(reading);

    guess_ = new QLabel(this);
    guess_->setAccessibleName("Columns guessed");
    guess_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    outer->addWidget(guess_);

    preview_ = new QTableWidget(this);
    preview_->setAccessibleName("Preview of the table");
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview_->horizontalHeader()->setDefaultSectionSize(UnitsToPixels(1500));
    outer->addWidget(preview_, 1);

    auto* bottom = new QHBoxLayout;
    replace_ = new QRadioButton("Replace points", this);
    replace_->setAccessibleName(replace_->text());
    replace_->setChecked(true);
    append_ = new QRadioButton("Append to points", this);
    append_->setAccessibleName(append_->text());
    auto* modes = new QButtonGroup(this);
    modes->addButton(replace_);
    modes->addButton(append_);
    result_ = new QLabel(this);
    result_->setAccessibleName("Rows imported and skipped");
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A long result wraps rather than widen the window under the user's hand.
    result_->setWordWrap(true);
    import_ = new QPushButton("Import", this);
    import_->setAccessibleName("Import");
    import_->setEnabled(false); // nothing to import before a table was read
    close_ = new QPushButton("Close", this);
    close_->setAccessibleName("Close");
    bottom->addWidget(replace_);
    bottom->addWidget(append_);
    bottom->addSpacing(12);
    bottom->addWidget(result_, 1);
    bottom->addWidget(import_);
    bottom->addWidget(close_);
    outer->addLayout(bottom);
    LinkControlsToGuide(*this, "import-table");

    connect(browse_, &QPushButton::clicked, this, &ImportTableWindow::browse);
    // The separator list triggers a new guess, and the header box triggers re-marking and
    // relabelling. The decimal mark list has no handler, because its value is read only when
    // layout() is built.
    connect(separator_, &QComboBox::currentIndexChanged, this, &ImportTableWindow::separatorChosen);
    connect(header_, &QCheckBox::toggled, this, &ImportTableWindow::markHeaderRow);
    connect(header_, &QCheckBox::toggled, this, &ImportTableWindow::showHeaderUnits);
    connect(import_, &QPushButton::clicked, this, &ImportTableWindow::importRows);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    // Gives the unit list's first entry its text before any table has been read, while text_ is
    // still empty.
    showHeaderUnits();
}

void ImportTableWindow::browse()
{
    // The dialog opens in the folder of the file shown; with no file yet, an empty start lets the
    // dialog choose. Cancelling returns an empty name, and nothing changes.
    const QString start = path_->text().isEmpty() ? QString() : QFileInfo(path_->text()).absolutePath();
    const QString chosen =
        QFileDialog::getOpenFileName(this, kTitle, start, "Tables (*.csv *.tsv *.txt);;All files (*)");
    if (!chosen.isEmpty())
        loadFile(chosen);
}

bool ImportTableWindow::loadFile(const QString& path)
{
    // Either a refusal text or a path comes back; a refusal is reported with the path as ShownPath
    // writes it.
    const auto name = ToFileSystemPath(path);
    if (const QString* refusal = std::get_if<QString>(&name)) {
        messages_.show(Message{TableReadFailureText(ShownPath(path).toStdString(), refusal->toStdString()), kTitle});
        return false;
    }
    const std::filesystem::path& file = std::get<std::filesystem::path>(name);
    FileBytes read = ReadFileBytes(file);
    // On any failure text_, file_ and the path box stay as they were.
    if (!read.complete) {
        messages_.show(Message{TableReadFailureText(path.toStdString(), read.reason), kTitle});
        return false;
    }
    // A new string is shared rather than the old one being changed, so a guess still running holds
    // the previous text alive through its own pointer.
    text_ = std::make_shared<const std::string>(TableTextFromBytes(read.bytes));
    file_ = file;
    path_->setText(path);
    result_->clear();
    // The old result is cleared because it counted another file's rows; nullopt lets the separator
    // be guessed as well.
    guess(std::nullopt);
    return true;
}

ImportTableWindow::Guess ImportTableWindow::Guessed(const std::string& text, std::optional<char> separator)
{
    Guess guess;
    // With a separator given, only the rest of the layout is guessed. The preview's first
    // kPreviewRows rows are then split by whichever separator the layout ends with.
    guess.layout = separator ? GuessTableLayout(text, *separator) : GuessTableLayout(text);
    guess.rows = SplitTable(text, guess.layout.separator, kPreviewRows);
    return guess;
}

void ImportTableWindow::guess(std::optional<char> separator)
{
    // The work captures the text's pointer and the separator by value, not `this`, and Guessed is
    // static, so it touches no member of the window wherever it runs.
    std::function<Guess(WorkControl&)> work = [text = text_, separator](WorkControl&) { return Guessed(*text, separator); };
    // A table of some hundred kilobytes is guessed in a few milliseconds, on the window's thread.
    constexpr std::size_t kSmallTable = 256 * 1024;
    // The last argument is true below 256 KiB: a 100 KB table gives true, a 300 KB table gives
    // false. The return value says whether the guess was already shown.
    const bool shown = guessWork_.start<Guess>(
        std::move(work),
        [this](Guess guess) {
            showLayout(guess.layout, guess.rows);
            showGuess(guess.layout);
            // Import becomes available only once a guess has been shown for the current text.
            import_->setEnabled(true);
        },
        text_->size() < kSmallTable);
    if (!shown) {
        import_->setEnabled(false);
        preview_->setRowCount(0);
        preview_->setColumnCount(0);
        // The emptied preview no longer holds the old lists, so layout() must not read them
        // either.
        columnLists_.clear();
        guess_->setText(QString::fromUtf8("Reading the table…"));
    }
}

void ImportTableWindow::showLayout(const TableLayout& layout, const std::vector<TableRow>& rows)
{
    {
        // Blocked so that writing the guess neither fires separatorChosen, which would guess
        // again, nor re-marks rows before the preview is refilled. fillPreview does that marking
        // itself.
        const QSignalBlocker blockSeparator(separator_);
        const QSignalBlocker blockHeader(header_);
        separator_->setCurrentIndex(IndexOf(kSeparators, std::size(kSeparators), layout.separator));
        decimalMark_->setCurrentIndex(IndexOf(kDecimalMarks, std::size(kDecimalMarks), layout.decimalMark));
        header_->setChecked(layout.header);
    }
    // Set before fillPreview, because the markHeaderRow call inside it reads titleRows_.
    titleRows_ = layout.titleRows;
    fillPreview(layout, rows);
}

void ImportTableWindow::separatorChosen()
{
    // Split another way, the first row gives other names: the columns, the header and the
    // decimal mark are guessed again for the separator chosen. The unit stays as it was.
    guess(kSeparators[separator_->currentIndex()]);
}

void ImportTableWindow::columnChosen()
{
    // The lists as they now stand decide the header and title rows that LayoutWithColumns works
    // out.
    const TableLayout current = layout();
    const TableLayout chosen = LayoutWithColumns(*text_, current, current.columns);
    {
        // Blocked because toggled would run markHeaderRow and showHeaderUnits, which the last two
        // lines call once anyway.
        const QSignalBlocker blockHeader(header_);
        header_->setChecked(chosen.header);
    }
    titleRows_ = chosen.titleRows;
    markHeaderRow();
    showHeaderUnits();
}

void ImportTableWindow::showGuess(const TableLayout& layout)
{
    // Column numbers are counted from 1: with columns {ignore, σ3, σ1} this gives "σ1 in column 3"
    // and "σ3 in column 2".
    const auto where = [&layout](TableColumn column, const char* name) {
        const auto found = std::find(layout.columns.begin(), layout.columns.end(), column);
        if (found == layout.columns.end())
            return QString::fromUtf8("no %1 column").arg(QString::fromUtf8(name));
        return QString::fromUtf8("%1 in column %2").arg(QString::fromUtf8(name)).arg(found - layout.columns.begin() + 1);
    };
    // When the columns read as shear tests, σn and τ are named instead of σ1 and σ3.
    const bool shear = StressColumnsOf(layout.columns).shear();
    guess_->setText("Guessed: " + (shear ? where(TableColumn::SigmaN, "σn") + ", " + where(TableColumn::Tau, "τ")
                                         : where(TableColumn::Sig1, "σ1") + ", " + where(TableColumn::Sig3, "σ3")) +
                    ", " + where(TableColumn::Type, "type"));
}

void ImportTableWindow::fillPreview(const TableLayout& layout, const std::vector<TableRow>& rows)
{
    // A blank row, or a row whose quote never closes (unclosedQuoteLine is not 0), does not count;
    // markHeaderRow counts rows by this vector.
    tableRows_.clear();
    // The preview is as wide as the layout or the widest row. A 3-column layout with a 5-field row
    // gives 5 columns, the extra two set to "ignore", and the total is capped at kPreviewColumns.
    std::size_t columns = layout.columns.size();
    for (const TableRow& row : rows) {
        columns = std::max(columns, row.fields.size());
        tableRows_.push_back(!IsBlankRow(row) && row.unclosedQuoteLine == 0);
    }
    // A table split at the wrong mark can have thousands of fields in a row; a list for each
    // would stall the window, and the columns beyond are ignored.
    columns = std::min(columns, kPreviewColumns);

    // Emptied first so that the old row of lists goes before the new lists are put in.
    preview_->setRowCount(0);
    preview_->setColumnCount(0);
    columnLists_.clear();
    preview_->setColumnCount(static_cast<int>(columns));
    // Row 0 holds the lists that say what each column is; the table's rows follow, each named by
    // the line it starts on.
    preview_->setRowCount(static_cast<int>(rows.size()) + 1);
    // Row 0 is labelled "holds", and each later row is labelled with the line number the table row
    // starts on.
    QStringList rowNames{"holds"};
    for (const TableRow& row : rows)
        rowNames << QString::number(qulonglong(row.line));
    preview_->setVerticalHeaderLabels(rowNames);
    for (std::size_t c = 0; c < columns; ++c) {
        QComboBox* list =
            MakeList(preview_, {kColumnNames[0], kColumnNames[1], kColumnNames[2], kColumnNames[3]},
                     QString("Column %1 holds").arg(c + 1));
        // Columns beyond the guessed layout start as "ignore".
        const TableColumn guessed = c < layout.columns.size() ? layout.columns[c] : TableColumn::Ignore;
        list->setCurrentIndex(static_cast<int>(guessed));
        preview_->setCellWidget(0, static_cast<int>(c), list);
        columnLists_.push_back(list);
        // Connected after the index is set, so putting in the guess does not call columnChosen.
        connect(list, &QComboBox::currentIndexChanged, this, &ImportTableWindow::columnChosen);
    }
    // A row with fewer fields leaves cells without an item, which markHeaderRow passes over.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].fields.size() && c < columns; ++c)
            preview_->setItem(static_cast<int>(r) + 1, static_cast<int>(c), new QTableWidgetItem(ShownField(rows[r].fields[c])));
    // Marking styles items that already exist, so it comes after the cells are filled.
    markHeaderRow();
    showHeaderUnits();
}

void ImportTableWindow::showHeaderUnits()
{
    // The list's first entry follows the header, so that a kPa table is taken as kPa without a
    // word, and says what it found; a unit chosen below it holds for every table until changed.
    const std::optional<StressUnits> units = HeaderUnits(*text_, layout());
    // Entry 0 shows the units HeaderUnits found, or "none" followed by the chart's unit when the
    // header gives none.
    unit_->setItemText(0, units ? QString("Header: %1").arg(QString::fromStdString(StressUnitsText(*units)))
                                : QString("Header: none, %1").arg(QString::fromUtf8(StressUnitName(document_.stressUnit()))));
}

std::optional<StressUnit> ImportTableWindow::chosenUnit() const
{
    const int entry = unit_->currentIndex();
    // Entry 0 follows the header, and -1 (nothing chosen) also gives nothing. Entry k from 1 up
    // maps to kStressUnits[k-1], so entry 2 gives kStressUnits[1].
    if (entry <= 0)
        return std::nullopt;
    return kStressUnits[static_cast<std::size_t>(entry - 1)];
}

void ImportTableWindow::markHeaderRow()
{
    // The titles are the first rows of the table and the header the row after them, as the
    // import counts them: empty rows and rows with a quote never closed are passed by.
    std::size_t counted = 0;
    // Row 0 holds the lists, so preview row r stands for tableRows_[r-1]. Example with titleRows_
    // 1 and the header box ticked: a blank row is skipped, "Report" is counted 0 and shown as a
    // grey italic title, "s1,s3" is counted 1 and shown bold as the header, and the data rows are
    // plain.
    for (int row = 1; row < preview_->rowCount(); ++row) {
        const std::size_t index = static_cast<std::size_t>(row - 1);
        const bool tableRow = index < tableRows_.size() && tableRows_[index];
        const bool isTitle = tableRow && counted < titleRows_;
        const bool isHeader = tableRow && counted == titleRows_ && header_->isChecked();
        if (tableRow)
            ++counted;
        for (int column = 0; column < preview_->columnCount(); ++column) {
            if (QTableWidgetItem* item = preview_->item(row, column)) {
                QFont font = item->font();
                font.setBold(isHeader);
                font.setItalic(isTitle);
                item->setFont(font);
                // An empty QVariant clears the colour, so a row that stops being a title goes back
                // to the default.
                item->setData(Qt::ForegroundRole, isTitle ? QVariant(QColor(Qt::gray)) : QVariant());
                item->setToolTip(isTitle ? QString("Not part of the table") : QString());
            }
        }
    }
}

TableLayout ImportTableWindow::layout() const
{
    TableLayout layout;
    // max(0, …) keeps an index of -1 from an empty list inside the array.
    layout.separator = kSeparators[std::max(0, separator_->currentIndex())];
    layout.decimalMark = kDecimalMarks[std::max(0, decimalMark_->currentIndex())];
    layout.header = header_->isChecked();
    for (const QComboBox* list : columnLists_)
        layout.columns.push_back(static_cast<TableColumn>(list->currentIndex()));
    layout.titleRows = titleRows_;
    return layout;
}

void ImportTableWindow::importRows()
{
    // A unit chosen in the list overrides the header, and nullopt leaves the header to decide.
    // Values are converted into the document's unit.
    const ImportedPoints imported = ImportTable(*text_, layout(), chosenUnit(), document_.stressUnit());
    const auto mode = append_->isChecked() ? ChartDocument::ImportMode::Append : ChartDocument::ImportMode::Replace;
    // A table of shear tests goes to the shear data, which the shear view shows.
    if (imported.shear)
        document_.importShearData(imported.lines, file_, mode);
    else
        document_.importPoints(imported.lines, file_, mode);
    QString result = QString(imported.shear ? "Imported %1 rows as shear data, skipped %2" : "Imported %1 rows, skipped %2")
                         .arg(imported.imported)
                         .arg(imported.skipped);
    if (!imported.titleLines.empty())
        result += ". " + QString::fromStdString(NotPartOfTableText(imported.titleLines));
    result_->setText(result);
    // One message for each line whose quote never closes, naming the file as the path box shows
    // it.
    for (const std::size_t line : imported.unclosedQuoteLines)
        messages_.show(Message{UnclosedQuoteText(path_->text().toStdString(), line), kTitle});
}

void AddImportTableItem(QMenu& menu, ChartDocument& document, MessageSink& messages, QWidget* owner)
{
    QAction* item = menu.addAction(QString::fromUtf8("Import table…"));
    item->setObjectName("mnuImportTable");
    item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    QObject::connect(item, &QAction::triggered, owner,
                     [owner, &document, &messages] { ImportTableWindow::ShowFor(owner, document, messages); });
}

} // namespace tq
