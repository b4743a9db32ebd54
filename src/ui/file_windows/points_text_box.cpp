#include "ui/file_windows/points_text_box.h"

#include "core/points/points_text.h"

#include <QEvent>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTextOption>

namespace tq {

PointsTextBox::PointsTextBox(Scrolling scrolling, QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    QTextOption centred = document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    document()->setDefaultTextOption(centred);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (scrolling == Scrolling::Both) {
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    setTabStops();
}

// Tab stops every eight characters, as in a plain text box, so that a points line fits a
// narrow box.
void PointsTextBox::setTabStops()
{
    setTabStopDistance(8 * fontMetrics().averageCharWidth());
}

void PointsTextBox::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        setTabStops();
}

void PointsTextBox::setPointsText(std::string_view bytes)
{
    setPlainText(DisplayText(bytes));
}

QString PointsTextBox::DisplayText(std::string_view bytes)
{
    std::string joined;
    joined.reserve(bytes.size());
    LineReader lines(bytes);
    for (bool first = true; const auto line = lines.next(); first = false) {
        if (!first)
            joined += '\n';
        joined += *line;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(QByteArrayView(joined.data(), qsizetype(joined.size())));
    if (utf8.hasError())
        text = QString::fromLatin1(joined.data(), qsizetype(joined.size()));
    return text;
}

} // namespace tq
