/*
 * Converts paths between the text that windows and the command line hold and the names the file
 * system uses, without losing bytes on POSIX. ArgumentText keeps each byte that is not valid UTF-8
 * as a code point from U+DC80 to U+DCFF, and ToFileSystemPath turns those code points back into
 * the same bytes. ToFileSystemPath refuses text that no exact name stands for. ShownPath masks the
 * kept bytes for display, and the variant pair stores a name byte for byte. On Windows, text
 * passes through as wide strings.
 */
#include "render/native_path.h"

#include <QDir>
#include <QFile>

#include <string>

namespace tq {

namespace {

constexpr char16_t kNul = 0;
const QString kNulReason = QStringLiteral("its name holds a NUL character, which no file name can");

#ifndef Q_OS_WIN
// The code points that carry one byte each: U+DC80 for 0x80 up to U+DCFF for 0xFF.
constexpr char16_t kByteBase = 0xDC00;
constexpr char16_t kLowestByte = 0xDC80;
constexpr char16_t kHighestByte = 0xDCFF;

// True only for the low surrogates from U+DC80 to U+DCFF, so a surrogate outside that range is
// never read as a byte.
bool CarriesByte(char16_t unit)
{
    return unit >= kLowestByte && unit <= kHighestByte;
}

// The length of the valid UTF-8 sequence at `at`, or 0 where the byte there starts none. The
// sequence of U+FFFD counts as none, so that its bytes are carried one by one.
int Utf8SequenceLength(const QByteArray& bytes, qsizetype at, char32_t* codePoint)
{
    const auto byte = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t value = 0;
    char32_t lowest = 0;
    // A lead byte of 0xC0 or 0xC1 can only start an overlong form, and one above 0xF4 would pass
    // U+10FFFF, so both fall to the last branch. Example: E2 82 AC gives 0x2, then 0x82, then
    // 0x20AC, which is at least 0x800, so the length is 3.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
        lowest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off at the end of the argument is carried byte by byte.
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0u) != 0x80u)
            return 0;
        value = (value << 6) | (next & 0x3Fu);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    // Overlong forms, values past U+10FFFF, encoded surrogates and U+FFFD itself all count as no
    // sequence.
    if (value < lowest || value > 0x10FFFF || surrogate || value == QChar::ReplacementCharacter)
        return 0;
    *codePoint = value;
    return length;
}
#endif

} // namespace

QString ArgumentText(const QByteArray& argument)
{
#ifdef Q_OS_WIN
    return QString::fromLocal8Bit(argument);
#else
    QString text;
    text.reserve(argument.size());
    for (qsizetype at = 0; at < argument.size();) {
        const auto lead = static_cast<unsigned char>(argument[at]);
        char32_t codePoint = 0;
        if (lead < 0x80) {
            text += QChar(lead);
            ++at;
        } else if (const int length = Utf8SequenceLength(argument, at, &codePoint)) {
            text += QString::fromUcs4(&codePoint, 1);
            at += length;
        } else {
            // For example, a lone 0xFF becomes U+DCFF, and a 0xC3 followed by ASCII becomes
            // U+DCC3.
            text += QChar(char16_t(kByteBase + lead));
            ++at;
        }
    }
    return text;
#endif
}

std::variant<std::filesystem::path, QString> ToFileSystemPath(const QString& path)
{
#ifdef Q_OS_WIN
    if (path.contains(QChar(kNul)))
        return kNulReason;
    return std::filesystem::path(path.toStdWString());
#else
    std::string bytes;
    bytes.reserve(std::size_t(path.size()));
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path[i].unicode();
        if (unit == kNul)
            return kNulReason;
        if (unit == QChar::ReplacementCharacter)
            return QStringLiteral("its name shows %1 where bytes could not be read as text, so the exact name is "
                                  "not known")
                .arg(QChar(QChar::ReplacementCharacter));
        // The carried byte comes back out: U+DCFF minus 0xDC00 gives 0xFF.
        if (CarriesByte(unit)) {
            bytes += static_cast<char>(unit - kByteBase);
            continue;
        }
        qsizetype length = 1;
        // A high surrogate followed by a low one is encoded as a pair into four UTF-8 bytes, and
        // the loop skips the low half. This holds even when the low half lies in the carried
        // range, just as ShownPath treats it.
        if (QChar::isHighSurrogate(unit) && i + 1 < path.size() && QChar::isLowSurrogate(path[i + 1].unicode()))
            length = 2;
        else if (QChar::isSurrogate(unit))
            return QStringLiteral("its name holds half of a character, which no file name can");
        bytes += QStringView(path).mid(i, length).toUtf8().toStdString();
        i += length - 1;
    }
    return std::filesystem::path(std::move(bytes));
#endif
}

QString FromFileSystemPath(const std::filesystem::path& path)
{
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.native());
#else
    // Bytes that the codec cannot decode become replacement characters, so the result may not
    // convert back to the same path.
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

QString ShownPath(const QString& path)
{
#ifdef Q_OS_WIN
    return path;
#else
    QString shown = path;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // The low half of a surrogate pair carries no byte.
        const bool pairEnd = i > 0 && shown[i - 1].isHighSurrogate();
        // Each kept byte shows as U+FFFD in its own place.
        if (CarriesByte(shown[i].unicode()) && !pairEnd)
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
#endif
}

QVariant PathToVariant(const std::filesystem::path& path)
{
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.native());
#else
    // A QString would turn bytes that are not UTF-8 into replacement characters.
    return QByteArray::fromStdString(path.native());
#endif
}

std::filesystem::path PathFromVariant(const QVariant& value)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(value.toString().toStdWString());
#else
    return std::filesystem::path(value.toByteArray().toStdString());
#endif
}

QString JoinedPath(const QString& directory, const QString& fileName)
{
    // Only a missing slash is added, so "/" joined with "a" gives "/a". An empty file name leaves
    // the directory with one trailing separator.
    QString joined = QDir::fromNativeSeparators(directory);
    if (!joined.endsWith(u'/'))
        joined += u'/';
    return QDir::toNativeSeparators(joined + fileName);
}

} // namespace tq
