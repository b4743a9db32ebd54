/*
 * Checks the number readers and writers against fixed cases. StrictNumber reads a whole text or
 * throws a NumericError that carries its kind; StrictNumberIfAny gives the same reading as an
 * optional, empty where the strict one throws; LeadingNumber reads only a number at the start. The
 * writers are checked in the same way: NumberText and NumberTextSingle, ShortestText, RoundTo and
 * RoundHalfEven. ReadPlainNumber is also checked against std::from_chars over random decimal
 * texts.
 */
#include "core/text/numeric_text.h"

#include <QtTest>

#include <bit>
#include <charconv>
#include <cmath>
#include <random>
#include <string>

using namespace tq;

class NumericTextTest : public QObject {
    Q_OBJECT
private slots:
    // Blanks and tabs may surround the number, signs and exponents may be written either way, and
    // a point may stand at either end of the digits.
    void strictAccepts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("spaces around") << "  12.5  " << 12.5;
        QTest::newRow("minus zero") << "-0" << 0.0;
        QTest::newRow("plus sign") << "+7" << 7.0;
        QTest::newRow("exponent") << "1.5e3" << 1500.0;
        QTest::newRow("negative exponent") << "-25E-1" << -2.5;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("trailing point") << "5." << 5.0;
        QTest::newRow("tab around") << "\t3\t" << 3.0;
        QTest::newRow("signed exponent") << "1e+5" << 1e5;
        QTest::newRow("minus and leading point") << "-.5" << -0.5;
        QTest::newRow("point and exponent") << "1.e2" << 100.0;
        // D works as an exponent letter like E, so 1D2 is 1 times ten squared, 100.
        QTest::newRow("D exponent") << "1D2" << 100.0;
        // A value too small for a double is read as zero and is not refused; only a value too
        // large is refused.
        QTest::newRow("too small to hold") << "1e-400" << 0.0;
        QTest::newRow("minus zero with decimals") << "-0.000" << 0.0;
        QTest::newRow("leading zeros") << "007.250" << 7.25;
    }
    void strictAccepts()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        const double value = StrictNumber(text.toStdString());
        QCOMPARE(value, expected);
        // QCOMPARE counts -0.0 and 0.0 as equal, so this sign check is what proves that "-0" and
        // "-0.000" give plus zero.
        QVERIFY(!std::signbit(value) || expected < 0);
        // The optional form must hold the very value the throwing form gave.
        QCOMPARE(StrictNumberIfAny(text.toStdString()), std::optional(value));
    }

    void strictRefuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        const int mismatch = int(NumericErrorKind::TypeMismatch);
        // Each of these texts fails as a whole number: a bare sign or point, text after the
        // digits, a comma, a second sign or point, a missing exponent, hex, infinity or NaN. The
        // empty text needs its own row name, because a test row cannot be named by an empty
        // string.
        for (const char* text : {"", "-", "+", "abc", "1-", "--1", "1e", "-.", ".", "1 2", "12.5x", "1,5", "1+2", "1e5.5",
                                 "-e5", "1e+", "inf", "-inf", "nan", "0x10", "1.2.3", "e5", "+-1"})
            QTest::newRow(text[0] ? text : "empty") << QString(text) << mismatch;
        // An exponent past the double range is an Overflow and not a TypeMismatch, whatever the
        // sign.
        QTest::newRow("too large") << "1e400" << int(NumericErrorKind::Overflow);
        QTest::newRow("too large, negative") << "-1e+400" << int(NumericErrorKind::Overflow);
    }
    void strictRefuses()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        // Both forms must refuse the same texts; the throwing one must also give the kind.
        QCOMPARE(StrictNumberIfAny(text.toStdString()), std::nullopt);
        try {
            StrictNumber(text.toStdString());
            QFAIL("no error");
        } catch (const NumericError& error) {
            QCOMPARE(int(error.kind()), kind);
        }
    }

    // The single-precision reader rounds to float, throws at 1e39 because that is beyond the float
    // range, and reads 1e-50 as zero, just as the double reader does.
    void strictSingleRoundsAndOverflows()
    {
        QCOMPARE(StrictNumberSingle("0.1"), 0.1f);
        QCOMPARE(StrictNumberSingle(" 200 "), 200.0f);
        QVERIFY_THROWS_EXCEPTION(NumericError, StrictNumberSingle("1e39"));
        QCOMPARE(StrictNumberSingle("1e-50"), 0.0f);
    }

    // LeadingNumber never refuses: text with no number at its start gives 0.
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("followed by letters") << "12.5abc" << 12.5;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("after a space") << " -3" << -3.0;
        // Blanks between digits are skipped, so "1 2\t3" reads as 123, while a carriage return
        // ends the number.
        QTest::newRow("blanks inside") << "1 2\t3" << 123.0;
        QTest::newRow("sign then blank") << "- 4" << -4.0;
        QTest::newRow("lone minus") << "-" << 0.0;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("D exponent") << "2D2" << 200.0;
        QTest::newRow("bare exponent letter") << "7e" << 7.0;
        QTest::newRow("carriage return stops") << "5\r6" << 5.0;
        QTest::newRow("heading") << "Sig1" << 0.0;
        // An exponent too large saturates to the largest double instead of failing.
        QTest::newRow("huge saturates") << "1e999" << 1.7976931348623157e308;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(LeadingNumber(text.toStdString()), expected);
    }

    // Halves round to the even neighbour, and 0.0625 to three decimals gives 0.062 because its
    // last kept digit, 2, is even.
    void roundTo_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        QTest::newRow("2.5 to even") << 2.5 << 0 << 2.0;
        QTest::newRow("3.5 to even") << 3.5 << 0 << 4.0;
        QTest::newRow("-2.5 to even") << -2.5 << 0 << -2.0;
        QTest::newRow("four decimals") << 75.96375656 << 4 << 75.9638;
        QTest::newRow("three decimals") << 66.66666666 << 3 << 66.667;
        QTest::newRow("exact half at 3") << 0.0625 << 3 << 0.062;
    }
    void roundTo()
    {
        QFETCH(double, x);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        QCOMPARE(RoundTo(x, decimals), expected);
    }

    // Up to fifteen significant digits are written plainly, and minus zero is written as "0".
    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 200.0 << "200";
        QTest::newRow("negative") << -20.0 << "-20";
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("negative fraction") << -0.25 << "-0.25";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("minus zero") << -0.0 << "0";
        QTest::newRow("four decimals") << 75.9638 << "75.9638";
        QTest::newRow("fifteen digits") << 1.0 / 3.0 << "0.333333333333333";
        QTest::newRow("below exponent form") << 999999999999999.0 << "999999999999999";
        // From 1e15 on the text takes exponent form with an upper-case E and a signed exponent,
        // while 999999999999999 still fits in fifteen plain digits.
        QTest::newRow("exponent form") << 1e15 << "1E+15";
        QTest::newRow("exponent with fraction") << -2.5e16 << "-2.5E+16";
        QTest::newRow("small") << 0.0001 << "0.0001";
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(NumberText(value)), expected);
    }

    void numberTextSingle()
    {
        QCOMPARE(QString::fromStdString(NumberTextSingle(-20.0f)), QString("-20"));
        QCOMPARE(QString::fromStdString(NumberTextSingle(-2.5f)), QString("-2.5"));
        QCOMPARE(QString::fromStdString(NumberTextSingle(-6.6f)), QString("-6.6"));
        QCOMPARE(QString::fromStdString(NumberTextSingle(-33.333f)), QString("-33.333"));
        // A float keeps seven plain digits, so 9999999 stays plain but 1e7 becomes "1E+07", with
        // its exponent written in two digits.
        QCOMPARE(QString::fromStdString(NumberTextSingle(9999999.0f)), QString("9999999"));
        QCOMPARE(QString::fromStdString(NumberTextSingle(1e7f)), QString("1E+07"));
        // NumberText also takes a 16-bit integer, and its lowest value, -32768, is written in
        // full.
        QCOMPARE(QString::fromStdString(NumberText(std::int16_t(-32768))), QString("-32768"));
    }

    // What other programs read back: every digit the double needs and no more.
    void shortestText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 200.0 << "200";
        QTest::newRow("minus zero") << -0.0 << "0";
        // Unlike NumberText, one third keeps all sixteen digits here, and exponents use a
        // lower-case e.
        QTest::newRow("one third") << 1.0 / 3.0 << "0.3333333333333333";
        QTest::newRow("weak rock") << 0.08036691719109564 << "0.08036691719109564";
        QTest::newRow("tiny") << 1e-36 << "1e-36";
        QTest::newRow("huge") << -2.5e16 << "-2.5e+16";
        QTest::newRow("shorter plain") << 123456.0 << "123456";
        QTest::newRow("huger") << 1e22 << "1e+22";
    }
    void shortestText()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(ShortestText(value)), expected);
    }

    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("-9.5") << -9.5 << -10;
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        // Results must fit a 16-bit signed integer: 32767.4 rounds down inside it, and -32768.5
        // rounds to -32768 because that neighbour is even.
        QTest::newRow("32767.4") << 32767.4 << 32767;
        QTest::newRow("-32768.5") << -32768.5 << -32768;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(int(RoundHalfEven(value)), expected);
    }

    void roundHalfEvenOverflows()
    {
        // 32767.5 rounds to the even 32768, which is out of range, and -32768.6 rounds to -32769;
        // both throw an Overflow, and so does NaN.
        for (double value : {32767.5, 40000.0, -32768.6, std::nan("")}) {
            try {
                RoundHalfEven(value);
                QFAIL(qPrintable(QString("no overflow for %1").arg(value)));
            } catch (const NumericError& error) {
                QCOMPARE(error.kind(), NumericErrorKind::Overflow);
                QCOMPARE(QString::fromStdString(error.description()), QString("Overflow"));
            }
        }
    }

    // The plain reading of long texts takes short decimals apart from from_chars: it must give the
    // very double from_chars gives, for every length of digits and place of the point, and leave
    // every other form to it.
    void plainNumberReadsAsFromChars()
    {
        // A fixed seed makes every run test the same 200000 texts.
        std::mt19937_64 random(7);
        const auto same = [](const std::string& text) {
            // plain starts at -1 so that a reader that returns true without writing a value cannot
            // pass.
            double plain = -1;
            double expected = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
            const bool whole = error == std::errc() && end == text.data() + text.size();
            const bool read = ReadPlainNumber(std::string_view(text), plain);
            // The reader must accept exactly the texts that from_chars reads to their end; any
            // zero must come back as plus zero, and every other value must match bit for bit.
            return read == whole && (!read || (expected == 0 ? plain == 0 && !std::signbit(plain)
                                                             : std::bit_cast<std::uint64_t>(plain) ==
                                                                   std::bit_cast<std::uint64_t>(expected)));
        };
        for (int n = 0; n < 200000; ++n) {
            const int length = 1 + int(random() % 18);
            // One text in four starts with a minus sign.
            std::string text = random() % 4 == 0 ? "-" : "";
            std::string digits;
            for (int i = 0; i < length; ++i)
                digits += char('0' + random() % 10);
            // A point is put only strictly inside the digits, so the random texts never begin or
            // end with one; the fixed list below covers those forms.
            const std::size_t point = random() % (digits.size() + 1);
            if (point > 0 && point < digits.size())
                digits.insert(point, ".");
            text += digits;
            QVERIFY2(same(text), text.c_str());
        }
        // These cover zero with a sign, the 2^53+1 case 9007199254740993, values near fifteen
        // digits, exponent forms, and malformed texts that both readers must refuse.
        for (const char* text : {"0.1", "0.3", "-0", "-0.000", "999999999999999", "9007199254740993", "0.000000000000001",
                                 "123456789012345.6", "1.", ".5", "-.5", "1e5", "1.5E-3", "--1", "1-", "", "-", ".",
                                 "1..2", "12a", "0.30000000000000004"})
            QVERIFY2(same(text), text);
    }

    void emptyTest()
    {
        // A single blank counts as text, so only the empty string is empty.
        QVERIFY(IsEmpty(""));
        QVERIFY(!IsEmpty(" "));
    }
};

QTEST_APPLESS_MAIN(NumericTextTest)
#include "test_numeric_text.moc"
