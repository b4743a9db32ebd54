/*
 * Turns the text of option values into the settings the parser stores, and turns some settings
 * back into text. Each reader returns an empty optional for text it refuses, so the caller can
 * name the option in its own message. The writers TypesText and ColumnsText give the letters and
 * words the readers accept, in a fixed order. Colour names are matched against the pen settings'
 * colour list and come back in the list's own spelling.
 */
#include "cli/option_values.h"

#include "core/chart/pen_settings.h"
#include "core/text/numeric_text.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tq::cli {

// Both bounds are inclusive: WholeNumber("0", 1, 2400) gives nothing and "2400" gives 2400. Text
// that toInt cannot read, such as "12px" or a number past int's range, is refused like one out of
// bounds.
std::optional<int> WholeNumber(const QString& text, int lowest, int highest)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < lowest || number > highest)
        return std::nullopt;
    return number;
}

std::optional<PointTypes> FitTypesOf(const QString& letters)
{
    if (letters.isEmpty())
        return std::nullopt;
    // Every type starts off, so only the letters given switch types on. A repeated letter changes
    // nothing, and "IB" gives i and b.
    PointTypes types{false, false, false, false};
    for (const QChar letter : letters.toLower()) {
        if (letter == 'i')
            types.i = true;
        else if (letter == 'b')
            types.b = true;
        else if (letter == 'f')
            types.f = true;
        else if (letter == 'o')
            types.other = true;
        else
            return std::nullopt;
    }
    return types;
}

QString TypesText(const PointTypes& types)
{
    QString letters;
    if (types.i)
        letters += 'i';
    if (types.b)
        letters += 'b';
    if (types.f)
        letters += 'f';
    if (types.other)
        letters += 'o';
    return letters;
}

// The outer optional says whether the text was read, and the inner one whether a number was given.
// "free" gives an empty inner value and "2.5" gives 2.5, while "0", "-1", "inf" or unreadable text
// give nothing. A NumericError from StrictNumber counts as unreadable.
std::optional<std::optional<double>> FreeOrAboveZero(const QString& value)
{
    if (value == "free")
        return std::optional<double>();
    try {
        const double number = StrictNumber(value.toStdString());
        if (std::isfinite(number) && number > 0)
            return std::optional<double>(number);
    } catch (const NumericError&) {
    }
    return std::nullopt;
}

std::optional<std::vector<std::size_t>> LinesOf(const QString& list)
{
    std::vector<std::size_t> lines;
    if (list == "none")
        return lines;
    for (const QString& entry : list.split(',')) {
        const QStringList ends = entry.trimmed().split('-');
        bool firstOk = false;
        bool lastOk = false;
        const qulonglong first = ends.front().toULongLong(&firstOk);
        const qulonglong last = ends.size() == 2 ? ends.back().toULongLong(&lastOk) : first;
        if (ends.size() > 2 || !firstOk || (ends.size() == 2 && !lastOk) || first == 0 || last < first ||
            last - first > 1000000)
            return std::nullopt;
        for (qulonglong line = first; line <= last; ++line)
            lines.push_back(std::size_t(line));
    }
    // Sorting only orders the lines; a line listed twice stays twice.
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::optional<ExportFormat> FormatNamed(const QString& name)
{
    const QString lower = name.toLower();
    if (lower == "png")
        return ExportFormat::Png;
    if (lower == "svg")
        return ExportFormat::Svg;
    if (lower == "pdf")
        return ExportFormat::Pdf;
    return std::nullopt;
}

std::optional<std::vector<TableColumn>> ColumnsOf(const QString& list)
{
    std::vector<TableColumn> columns;
    for (const QString& word : list.split(',')) {
        const auto column = TableColumnNamed(word.trimmed().toStdString());
        if (!column)
            return std::nullopt;
        columns.push_back(*column);
    }
    const auto count = [&columns](TableColumn column) { return std::count(columns.begin(), columns.end(), column); };
    // The columns must name either principal stresses (s1 and s3 once each, no sn or tau) or a
    // shear test (sn and tau once each, no s1 or s3), with at most one type column. ignore may
    // appear any number of times.
    const bool principal = count(TableColumn::Sig1) == 1 && count(TableColumn::Sig3) == 1 &&
                           count(TableColumn::SigmaN) == 0 && count(TableColumn::Tau) == 0;
    const bool shear = count(TableColumn::SigmaN) == 1 && count(TableColumn::Tau) == 1 &&
                       count(TableColumn::Sig1) == 0 && count(TableColumn::Sig3) == 0;
    if (!(principal || shear) || count(TableColumn::Type) > 1)
        return std::nullopt;
    return columns;
}

QString ColumnsText(const std::vector<TableColumn>& columns)
{
    QStringList words;
    for (const TableColumn column : columns) {
        switch (column) {
        case TableColumn::Sig1:
            words << "s1";
            break;
        case TableColumn::Sig3:
            words << "s3";
            break;
        case TableColumn::SigmaN:
            words << "sn";
            break;
        case TableColumn::Tau:
            words << "tau";
            break;
        case TableColumn::Type:
            words << "type";
            break;
        case TableColumn::Ignore:
            words << "ignore";
            break;
        }
    }
    return words.join(',');
}

std::optional<QString> ColourEntryNamed(const QString& name)
{
    for (const NamedColour& colour : kColourList) {
        // The name is read as Latin-1 and the list's own spelling is returned, so "bLuE" comes
        // back as the list writes it.
        const QString entry = QString::fromLatin1(colour.name.data(), qsizetype(colour.name.size()));
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return std::nullopt;
}

QString ColourEntries()
{
    QStringList names;
    for (const NamedColour& colour : kColourList)
        names << QString::fromLatin1(colour.name.data(), qsizetype(colour.name.size()));
    return names.join(", ");
}

} // namespace tq::cli
