// Text that stands for a file name gives back exactly the name's bytes, or says why it cannot:
// arguments keep every byte, valid UTF-8 reads as the text it is, and the marks of lost bytes
// are refused rather than written as other bytes.

#include "render/native_path.h"

#include <QtTest>

using namespace tq;

namespace {

QString Refusal(const QString& text)
{
    const auto path = ToFileSystemPath(text);
    const QString* refusal = std::get_if<QString>(&path);
    return refusal ? *refusal : QString();
}

} // namespace

class NativePathTest : public QObject {
    Q_OBJECT
private slots:
    // bytes -> ArgumentText -> the text expected, and back to the same bytes.
    void argumentsKeepEveryByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("points/lab 1.txt") << "points/lab 1.txt";
        QTest::newRow("UTF-8") << QByteArray("Bohrung \xcf\x83\x33 caf\xc3\xa9") << QString::fromUtf8("Bohrung σ3 café");
        QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80.txt") << QString::fromUtf8("😀.txt");
        QTest::newRow("four bytes, low half near the byte marks") << QByteArray("\xf0\x90\x82\x80") << QString::fromUcs4(U"\U00010080");
#ifndef Q_OS_WIN
        QTest::newRow("Latin-1 byte") << QByteArray("caf\xe9.txt") << "caf" + QString(QChar(0xDCE9)) + ".txt";
        QTest::newRow("cut-off sequence") << QByteArray("a\xc3") << "a" + QString(QChar(0xDCC3));
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QString(QChar(0xDCC0)) + QChar(0xDCAF);
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80")
                                           << QString(QChar(0xDCED)) + QChar(0xDCA0) + QChar(0xDC80);
        QTest::newRow("the replacement character's bytes")
            << QByteArray("\xef\xbf\xbd") << QString(QChar(0xDCEF)) + QChar(0xDCBF) + QChar(0xDCBD);
        QTest::newRow("beyond Unicode") << QByteArray("\xf4\x90\x80\x80")
                                        << QString(QChar(0xDCF4)) + QChar(0xDC90) + QChar(0xDC80) + QChar(0xDC80);
        QTest::newRow("byte 0xFF") << QByteArray("\xff") << QString(QChar(0xDCFF));
#endif
    }
    void argumentsKeepEveryByte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const QString argument = ArgumentText(bytes);
        QCOMPARE(argument, text);
#ifndef Q_OS_WIN
        const auto path = ToFileSystemPath(argument);
        QVERIFY2(std::holds_alternative<std::filesystem::path>(path), qPrintable(Refusal(argument)));
        QCOMPARE(QByteArray::fromStdString(std::get<std::filesystem::path>(path).native()), bytes);
        // Shown, each kept byte is a replacement character (so the bytes of one are three).
        QString shown = QString::fromUtf8(bytes);
        shown.replace(QChar(QChar::ReplacementCharacter), QString(3, QChar(QChar::ReplacementCharacter)));
        QCOMPARE(ShownPath(argument), bytes.contains("\xef\xbf\xbd") ? shown : QString::fromUtf8(bytes));
#endif
    }

    // Text that no name stands for exactly is refused with its reason.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << "its name holds a NUL character, which no file name can";
#ifndef Q_OS_WIN
        QTest::newRow("replacement character")
            << "caf" + QString(QChar(QChar::ReplacementCharacter)) + ".txt"
            << "its name shows " + QString(QChar(QChar::ReplacementCharacter)) +
                   " where bytes could not be read as text, so the exact name is not known";
        QTest::newRow("high half alone") << QString(QChar(0xD800)) + "x" << "its name holds half of a character, which no file name can";
        QTest::newRow("low half that carries no byte") << QString(QChar(0xDC41))
                                                       << "its name holds half of a character, which no file name can";
#endif
    }
    void refusedNames()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        QCOMPARE(Refusal(text), reason);
    }
};

QTEST_GUILESS_MAIN(NativePathTest)
#include "test_native_path.moc"
