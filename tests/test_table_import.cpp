// Lab tables read as points: the text's encoding, the splitting, the layout guessed from the
// first rows, and the import's numbers, units, types and counts.

#include "core/points/table_import.h"

#include <QtTest>

#include <filesystem>
#include <fstream>

using namespace tq;
using Columns = std::vector<TableColumn>;
using Rows = std::vector<std::vector<std::string>>;
using Lines = std::vector<std::size_t>;

// QTest::addColumn and QFETCH only carry types known to Qt's meta-type system, so these four
// aliases and the enum are declared before any data row names them.
Q_DECLARE_METATYPE(Columns)
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(Lines)
Q_DECLARE_METATYPE(StressUnit)

namespace {

// Short names keep each data row's expected column list on one line; Ig marks a column the layout
// passes over, and the cases below show it has no effect on the imported lines.
constexpr TableColumn S1 = TableColumn::Sig1, S3 = TableColumn::Sig3, Ty = TableColumn::Type, Ig = TableColumn::Ignore;
// The direct-shear pair, which the guess chooses instead of the sigma-1 and sigma-3 pair when both
// of its names appear.
constexpr TableColumn Sn = TableColumn::SigmaN, Tau = TableColumn::Tau;

// Reads a fixture under the TQ_FIXTURES directory and decodes it exactly as the window's bytes
// would be, so each case exercises the encoding step as well as the table itself.
std::string FixtureText(const char* name)
{
    // Binary mode keeps CR LF and any non-UTF-8 bytes exactly as stored, so line counts and the
    // Latin-1 cases see the file's real bytes.
    std::ifstream in(std::filesystem::path(TQ_FIXTURES) / "tables" / name, std::ios::binary);
    return TableTextFromBytes(std::string(std::istreambuf_iterator<char>(in), {}));
}

// Wraps std::string in a QByteArray, so QCOMPARE compares it with the QByteArray expectations and
// prints both sides readably when they differ.
QByteArray Bytes(const std::string& text) { return QByteArray::fromStdString(text); }

// Builds the expected layout in the struct's own field order; titleRows defaults to 0 because most
// cases expect no rows above the table.
TableLayout Layout(char separator, char decimalMark, bool header, Columns columns, std::size_t titleRows = 0)
{
    return TableLayout{separator, decimalMark, header, std::move(columns), titleRows};
}

// Keeps only each row's fields and drops its line numbers, so the splitting cases compare fields
// alone; row lines have a test of their own.
Rows FieldsOf(const std::vector<TableRow>& rows)
{
    Rows fields;
    for (const TableRow& row : rows)
        fields.push_back(row.fields);
    return fields;
}

// The points lines of stray_quote.csv: row k (from 1 to 1001) is 100 + k, k mod 50 and type i or
// b by turns, on line k + 1; row 500 opens a quote that no later line closes.
QByteArray StrayQuoteLines()
{
    // Row 500 is left out because the import skips it. Example: k = 1 gives "101\t1\tb\r\n" (1 is
    // odd, so b), k = 2 gives "102\t2\ti", and k = 50 gives "150\t0\ti". That leaves 1,000
    // expected lines.
    QByteArray lines;
    for (int k = 1; k <= 1001; ++k)
        if (k != 500)
            lines += QByteArray::number(100 + k) + '\t' + QByteArray::number(k % 50) + '\t' + (k % 2 ? 'b' : 'i') + "\r\n";
    return lines;
}

} // namespace

// Each private slot runs as one test. A slot named X_data adds named columns and rows, and the
// slot X then runs once per row, reading each column with QFETCH under the same name and type.
class TableImportTest : public QObject {
    Q_OBJECT
private slots:
    // Valid UTF-8 passes through unchanged and a leading UTF-8 byte-order mark is dropped; if any
    // byte breaks UTF-8, every byte is taken as Latin-1 and rewritten as UTF-8.
    void textFromBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("ASCII") << QByteArray("a,b\r\n") << QByteArray("a,b\r\n");
        QTest::newRow("UTF-8 kept") << QByteArray("σ1;σ3") << QByteArray("σ1;σ3");
        // The three mark bytes go only at the very start; the rest is still checked as UTF-8.
        QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBFs1") << QByteArray("s1");
        QTest::newRow("Latin-1 degree sign") << QByteArray("Zelldruck (\xB0)") << QByteArray("Zelldruck (°)");
        // σ is the bytes CF 83, and the lone B0 makes the whole text Latin-1: CF becomes Ï, 83
        // becomes C2 83, the blank stays, and B0 becomes °.
        QTest::newRow("one stray byte makes all Latin-1") << QByteArray("σ \xB0") << QByteArray("Ï\xC2\x83 °");
        // C0 AF is a two-byte form of a character that fits in one byte, so it is refused and each
        // byte becomes its Latin-1 letter.
        QTest::newRow("overlong form is not UTF-8") << QByteArray("\xC0\xAF") << QByteArray("À¯");
        // ED A0 80 would encode a UTF-16 surrogate, which UTF-8 may not hold, so the three bytes
        // become í, C2 A0 and C2 80.
        QTest::newRow("surrogate is not UTF-8") << QByteArray("\xED\xA0\x80") << QByteArray("í\xC2\xA0\xC2\x80");
        QTest::newRow("sequence cut at the end") << QByteArray("a\xCF") << QByteArray("aÏ");
        // F4 90 80 80 would decode above U+10FFFF, the last code point, so it is read as Latin-1
        // as well.
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QByteArray("ô\xC2\x90\xC2\x80\xC2\x80");
        // The mark is dropped before the rest is taken as Latin-1, so the first name stays one.
        QTest::newRow("byte-order mark, then Latin-1") << QByteArray("\xEF\xBB\xBFs3;\xB0") << QByteArray("s3;°");
    }
    // Compares the decoded text byte for byte, so an expectation that differs only in its UTF-8
    // encoding still fails.
    void textFromBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, text);
        QCOMPARE(Bytes(TableTextFromBytes(bytes.toStdString())), text);
    }

    // Rows split at ',' and written as lists of fields; the quoting follows CSV rules, with a few
    // additions tested case by case below.
    void splitting_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Rows>("rows");
        QTest::newRow("CR LF, CR and LF end rows") << QByteArray("a,b\r\nc\rd\ne") << Rows{{"a", "b"}, {"c"}, {"d"}, {"e"}};
        // Lines "", "," and "" give an empty row, a row of two empty fields, and another empty
        // row; the break at the end of the text starts no fourth row.
        QTest::newRow("empty lines are rows without fields") << QByteArray("\n,\n\r\n") << Rows{{}, {"", ""}, {}};
        QTest::newRow("quoted separator and doubled quote")
            << QByteArray("\"1,5\",\"say \"\"hi\"\"\"\n") << Rows{{"1,5", "say \"hi\""}};
        QTest::newRow("quoted line breaks are kept")
            << QByteArray("\"a\r\nb\",\"c\rd\"\r\ne") << Rows{{"a\r\nb", "c\rd"}, {"e"}};
        QTest::newRow("empty quoted field") << QByteArray("\"\",x") << Rows{{"", "x"}};
        // Blanks before an opening quote are dropped, so the quoted comma stays inside the field.
        QTest::newRow("blanks before a quote") << QByteArray("a, \"b,c\"") << Rows{{"a", "b,c"}};
        // A quote that does not open a field is kept as an ordinary character and quotes nothing.
        QTest::newRow("quote inside a field is a character") << QByteArray("12\",3") << Rows{{"12\"", "3"}};
        // Characters between a closing quote and the next separator are appended to the field,
        // without the quotes.
        QTest::newRow("text after a closing quote stays") << QByteArray("\"a\"b,c") << Rows{{"ab", "c"}};
        // The quote that never closes is kept with its field, and the row still ends at its own
        // line break, so "b" starts a new row instead of being taken into the field.
        QTest::newRow("quote never closed is a character") << QByteArray("x,\"a\nb") << Rows{{"x", "\"a"}, {"b"}};
    }
    // The third argument limits how many rows are read; a limit of 1 must give exactly the first
    // expected row. Every case must therefore expect at least one row, because the slice takes
    // rows.begin() + 1.
    void splitting()
    {
        QFETCH(QByteArray, text);
        QFETCH(Rows, rows);
        QCOMPARE(FieldsOf(SplitTable(text.toStdString(), ',')), rows);
        QCOMPARE(FieldsOf(SplitTable(text.toStdString(), ',', 1)), Rows(rows.begin(), rows.begin() + 1));
    }

    // Each row knows its first line; a quote never closed is read as a character from where it
    // stands, its row ends with that line, and the next row is read as written.
    void rowLinesAndQuotesNeverClosed()
    {
        const auto rows = SplitTable("a,\"b\r\nc\"\r\nd,e\n\r\n1,\"p\rq\",2,\"x\n3,4\n\"\"\"\"\n", ',');
        const std::vector<TableRow> expected{
            {{"a", "b\r\nc"}, 1, 0},
            {{"d", "e"}, 3, 0},
            {{}, 4, 0},
            // The quoted field over two lines closes; the quote after it, on line 6, never does.
            {{"1", "p\rq", "2", "\"x"}, 5, 6},
            // A quote never closed leaves only doubled quotes after it, and those still read as
            // RFC 4180 writes them.
            {{"3", "4"}, 7, 0},
            {{"\""}, 8, 0},
        };
        // Compares whole TableRow values, so the line numbers must match as well as the fields.
        QCOMPARE(rows, expected);
    }

    // Each case is a table's first line, or lines; the layout guessed from it.
    void guessedLayout_data()
    {
        // In every case here a ';' separator comes with a ',' decimal mark, and every other
        // separator with '.'.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<char>("separator");
        QTest::addColumn<char>("decimalMark");
        QTest::addColumn<bool>("header");
        QTest::addColumn<Columns>("columns");
        // The header's names.
        QTest::newRow("sigma3 before sigma1") << QByteArray("sigma3,sigma1") << ',' << '.' << true << Columns{S3, S1};
        QTest::newRow("Greek with units") << QByteArray("σ1 (MPa),σ3 (MPa),Type") << ',' << '.' << true << Columns{S1, S3, Ty};
        QTest::newRow("capital sigma, subscripts") << QByteArray("Σ₃,Σ₁") << ',' << '.' << true << Columns{S3, S1};
        QTest::newRow("spaced, bracketed units") << QByteArray(" Sigma 1 [kPa] ; SIGMA 3 [kPa] ") << ';' << ',' << true << Columns{S1, S3};
        // Sig1 names sigma-1 again, and only the first column of a name is taken, so the third
        // column is ignored.
        QTest::newRow("short codes") << QByteArray("S1\tS3\tSig1") << '\t' << '.' << true << Columns{S1, S3, Ig};
        QTest::newRow("sig1 sig3 type") << QByteArray("sig1,sig3,type") << ',' << '.' << true << Columns{S1, S3, Ty};
        QTest::newRow("words") << QByteArray("Axial stress (MPa),Confining pressure (MPa),Sample") << ',' << '.' << true
                               << Columns{S1, S3, Ig};
        QTest::newRow("cell pressure, strain beside stress")
            << QByteArray("Cell pressure (kPa),Axial strain (%),Axial stress (kPa),Rock type") << ',' << '.' << true
            << Columns{S3, Ig, S1, Ty};
        // Bare "Cell" is read as sigma-3 and bare "Axial" as sigma-1.
        QTest::newRow("cell") << QByteArray("Sample,Cell,Axial,Type") << ',' << '.' << true << Columns{Ig, S3, S1, Ty};
        QTest::newRow("more names of the type") << QByteArray("s1,s3,Failure mode\ns1,s3,Test type\n") << ',' << '.' << true
                                                << Columns{S1, S3, Ty};
        QTest::newRow("type of test, class") << QByteArray("TYPE OF TEST,sigma1,sigma3,Class") << ',' << '.' << true
                                             << Columns{Ty, S1, S3, Ig};
        // "class" names the type, while "cell type" is ignored rather than read as cell pressure.
        QTest::newRow("class, cell type") << QByteArray("class,cell type,axial,confining") << ',' << '.' << true
                                          << Columns{Ty, Ig, S1, S3};
        // A unit after a blank, an underscore or a hyphen still lets the name be read.
        QTest::newRow("units outside brackets") << QByteArray("Sigma1 MPa\ts3_kPa\tsig1-psi") << '\t' << '.' << true
                                                << Columns{S1, S3, Ig};
        QTest::newRow("first of namesakes") << QByteArray("sigma1,sigma1,sigma3") << ',' << '.' << true << Columns{S1, Ig, S3};
        // Direct-shear tests: sigma_n and tau instead; one name of each pair names neither table.
        QTest::newRow("shear, Greek") << QByteArray("σn (kPa),τ (kPa),Type") << ',' << '.' << true << Columns{Sn, Tau, Ty};
        QTest::newRow("shear, words") << QByteArray("Sample;Normal stress [MPa];Peak shear stress [MPa]") << ';' << ','
                                      << true << Columns{Ig, Sn, Tau};
        QTest::newRow("shear, codes, tau first") << QByteArray("tau	sigma_n	class") << '	' << '.' << true
                                                 << Columns{Tau, Sn, Ty};
        // The shear pair is named, so sn and tau are taken and s1 is ignored.
        QTest::newRow("shear beside sigma1") << QByteArray("sn,s1,tau") << ',' << '.' << true << Columns{Sn, Ig, Tau};
        QTest::newRow("sigma1 and tau: neither") << QByteArray("s1,tau") << ',' << '.' << true << Columns{S1, Ig};
        // No names for both stresses: by position, a header while its stress fields are words.
        QTest::newRow("names of nothing") << QByteArray("A,B,C,D") << ',' << '.' << true << Columns{S1, S3, Ty, Ig};
        // Only sigma-1 is named, and the unknown second column takes sigma-3 by position.
        QTest::newRow("only sigma1 named") << QByteArray("sigma1,radial") << ',' << '.' << true << Columns{S1, S3};
        QTest::newRow("numbers") << QByteArray("10,0,i\n20,5,i") << ',' << '.' << false << Columns{S1, S3, Ty};
        // One field that reads as a number makes the row data, so there is no header.
        QTest::newRow("one number is data") << QByteArray("10,n/a") << ',' << '.' << false << Columns{S1, S3};
        QTest::newRow("decimal comma numbers") << QByteArray("10,5;0,5") << ';' << ',' << false << Columns{S1, S3};
        // The empty line and the line of separators alone are passed over, and the first line with
        // names is the header.
        QTest::newRow("header after empty lines") << QByteArray("\n;;\nsigma3;sigma1\n1;2") << ';' << ',' << true << Columns{S3, S1};
        // The 4-field second row sets four columns, even though the first row has only two fields.
        QTest::newRow("widest row sets the columns") << QByteArray("1\t2\n3\t4\t5\t6") << '\t' << '.' << false << Columns{S1, S3, Ty, Ig};
        // The separator.
        QTest::newRow("semicolon beats comma") << QByteArray("1;2,5\n3;4,5") << ';' << ',' << false << Columns{S1, S3};
        QTest::newRow("tab beats semicolon") << QByteArray("a;b\tc\n1;2\t3") << '\t' << '.' << true << Columns{S1, S3};
        QTest::newRow("quoted separators do not count") << QByteArray("\"a;b\",c\n1,2") << ',' << '.' << true << Columns{S1, S3};
        // Tab splits two lines into 3 and 2 fields, while ';' splits only the last, so tab is
        // chosen and three columns follow the widest row.
        QTest::newRow("ragged: the one that splits most") << QByteArray("1\t2\t3\n4\t5\n6;7") << '\t' << '.' << false
                                                           << Columns{S1, S3, Ty};
        // Nothing splits, so the separator stays ',' and the single column is sigma-1.
        QTest::newRow("nothing splits") << QByteArray("5\n6") << ',' << '.' << false << Columns{S1};
        // An empty text gives the default separator and mark with no columns.
        QTest::newRow("empty text") << QByteArray("") << ',' << '.' << false << Columns{};
    }
    // The expected layout always has 0 title rows, so no case in this table may start with a
    // title.
    void guessedLayout()
    {
        QFETCH(QByteArray, text);
        QFETCH(char, separator);
        QFETCH(char, decimalMark);
        QFETCH(bool, header);
        QFETCH(Columns, columns);
        QCOMPARE(GuessTableLayout(text.toStdString()), Layout(separator, decimalMark, header, columns));
    }

    // Rows above the table: titles, passed over; the header below them.
    void titlesAndHeaders_data()
    {
        // Each case gives the number of title rows above the table, whether a header follows them,
        // and the columns.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("titles");
        QTest::addColumn<bool>("header");
        QTest::addColumn<Columns>("columns");
        // The title splits into 2 fields while the rows below have 4, so it counts as one title
        // row above the header.
        QTest::newRow("title above the names") << QByteArray("Triaxial tests, sample B12\nSample,Sigma3 (MPa),Sigma1 (MPa),Type\nB1,0,100,i")
                                               << 1 << true << Columns{Ig, S3, S1, Ty};
        QTest::newRow("two titles, an empty line") << QByteArray("Triaxial tests\nGranite, quarry north\n\nsigma1;sigma3\n1;2")
                                                   << 2 << true << Columns{S1, S3};
        // The row holds a number, yet it is counted as a title, because the names of both stresses
        // follow on the next row.
        QTest::newRow("a number beside a title") << QByteArray("Depth,120\nsigma3,sigma1\n5,100") << 1 << true << Columns{S3, S1};
        // A shorter first row above numeric rows is a title, and no header follows it.
        QTest::newRow("title with fewer fields, no header") << QByteArray("Sample B12\n10,0,i\n20,5,b") << 1 << false
                                                            << Columns{S1, S3, Ty};
        // German names are recognised too: Axialspannung as sigma-1 and Zelldruck as sigma-3.
        QTest::newRow("title above names of another language")
            << QByteArray("Versuchsreihe 3\nAxialspannung,Zelldruck\n100,0") << 1 << true << Columns{S1, S3};
        // The 2-field header counts as a header rather than a title because the first data row is
        // just as wide; the 3-field row adds a type column.
        QTest::newRow("a header as wide as its data") << QByteArray("A,B\n1,2\n3,4,5") << 0 << true << Columns{S1, S3, Ty};
        // With no numeric row after it, the first row is taken as the header and nothing counts as
        // a title.
        QTest::newRow("no data in sight: the first row heads") << QByteArray("Title\nA,B") << 0 << true << Columns{S1, S3};
        // Names of loads, counts and identifiers, or a unit that is no stress, are never stresses,
        // not even by position.
        QTest::newRow("load, count and identifier") << QByteArray("Load (kN),ID,Remarks\n100,1,x") << 0 << true << Columns{Ig, Ig, S1};
        // A kN unit is a force, so both columns are ignored even though s1 and s3 are names of
        // stresses.
        QTest::newRow("a unit that is no stress") << QByteArray("s1 (kN),s3 (kN)\n1,2") << 0 << true << Columns{Ig, Ig};
        QTest::newRow("stress beside load and count")
            << QByteArray("Sample ID,Axial load (kN),Cell No.,Axial stress (MPa),Confining pressure (MPa)\nB1,785.4,3,100,0") << 0
            << true << Columns{Ig, Ig, Ig, S1, S3};
        QTest::newRow("number and nr") << QByteArray("Test number,Nr.,σ1,σ3\n1,2,100,0") << 0 << true << Columns{Ig, Ig, S1, S3};
        // A force over an area is a stress, so these columns are kept.
        QTest::newRow("stress on an area") << QByteArray("σ1 (N/mm²),σ3 (kN/m2)\n1,2") << 0 << true << Columns{S1, S3};
        QTest::newRow("a type named first") << QByteArray("Type,A,B\ni,1,2") << 0 << true << Columns{Ty, S1, S3};
        // The opening quote never closes, so the first row holds words and a stray quote; it does
        // not become the header, and the columns fall by position.
        QTest::newRow("a quote never closed heads nothing") << QByteArray("\"sigma1,sigma3\n1,2\n") << 0 << false << Columns{S1, S3};
    }
    // Only the columns, the header flag and the title rows are checked; the separator and decimal
    // mark are left to guessedLayout.
    void titlesAndHeaders()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, titles);
        QFETCH(bool, header);
        QFETCH(Columns, columns);
        const TableLayout layout = GuessTableLayout(text.toStdString());
        QCOMPARE(layout.columns, columns);
        QCOMPARE(layout.header, header);
        QCOMPARE(layout.titleRows, std::size_t(titles));
    }

    // Columns chosen by hand decide the header by the fields where they put the stresses.
    void columnsChosenDecideTheHeader_data()
    {
        // Each case gives a fixture and the columns chosen by hand, with the title rows and header
        // flag expected from them.
        QTest::addColumn<QString>("file");
        QTest::addColumn<Columns>("columns");
        QTest::addColumn<int>("titles");
        QTest::addColumn<bool>("header");
        // The same file gives no header here and a header in the next case, because only the
        // fields under the chosen stress columns decide.
        QTest::newRow("no header: numbers where the stresses are") << "headerless_columns.csv" << Columns{Ig, Ty, S1, S3} << 0 << false;
        QTest::newRow("words where the stresses are") << "headerless_columns.csv" << Columns{S1, S3, Ig, Ig} << 0 << true;
        QTest::newRow("the names' row, whatever is chosen") << "sigma3_first.csv" << Columns{Ig, S1, S3, Ig} << 0 << true;
        QTest::newRow("a title above the names") << "title.csv" << Columns{Ty, Ig, S3, S1} << 1 << true;
    }
    // LayoutWithColumns keeps the guessed separator and decimal mark; only the columns, header
    // flag and title rows may change.
    void columnsChosenDecideTheHeader()
    {
        QFETCH(QString, file);
        QFETCH(Columns, columns);
        QFETCH(int, titles);
        QFETCH(bool, header);
        // qPrintable returns a pointer that lives only until the end of this statement;
        // FixtureText copies it into the path within that time.
        const std::string text = FixtureText(qPrintable(file));
        const TableLayout guessed = GuessTableLayout(text);
        QCOMPARE(LayoutWithColumns(text, guessed, columns),
                 Layout(guessed.separator, guessed.decimalMark, header, columns, std::size_t(titles)));
    }

    // The tables that lost or moved rows before: each imported as guessed, or with the columns
    // given, to its exact lines, with every row counted.
    void tablesReadAsWritten_data()
    {
        // Each case gives the expected points lines, the rows skipped, the lines reported as
        // titles, and the lines of quotes that never close.
        QTest::addColumn<QString>("file");
        QTest::addColumn<Columns>("columns"); // empty: as guessed
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<Lines>("titleLines");
        QTest::addColumn<Lines>("quoteLines");
        QTest::newRow("a title above the header") << "title.csv" << Columns{}
                                                  << QByteArray("102.5\t0\ti\r\n131.25\t5\ti\r\n158\t10\tb\r\n") << 0 << Lines{1}
                                                  << Lines{};
        QTest::newRow("load, count and id beside the stresses")
            << "no_stress_names.csv" << Columns{} << QByteArray("100\t0\ti\r\n131.25\t5\tb\r\n158\t10\tb\r\n") << 0 << Lines{}
            << Lines{};
        QTest::newRow("byte-order mark and a Latin-1 byte") << "bom_latin1.csv" << Columns{}
                                                            << QByteArray("102.5\t0\tb 80°C\r\n131.25\t5\ti\r\n") << 0 << Lines{}
                                                            << Lines{};
        QTest::newRow("columns given, no header") << "headerless_columns.csv" << Columns{Ig, Ty, S1, S3}
                                                  << QByteArray("102.5\t0\ti\r\n131.25\t5\ti\r\n158\t10\tb\r\n") << 0 << Lines{}
                                                  << Lines{};
        QTest::newRow("one stray quote in 1,001 rows") << "stray_quote.csv" << Columns{} << StrayQuoteLines() << 1 << Lines{}
                                                       << Lines{501};
        // Control characters in the type fields do not reach the lines, which hold plain types
        // only.
        QTest::newRow("control characters in types") << "control_type.csv" << Columns{}
                                                     << QByteArray("100\t0\ti\r\n150\t10\tb\r\n170\t15\tf\r\n") << 0 << Lines{}
                                                     << Lines{};
    }
    // The cases pass no unit, so each table is read with the unit its header names, or as MPa when
    // there is none.
    void tablesReadAsWritten()
    {
        QFETCH(QString, file);
        QFETCH(Columns, columns);
        QFETCH(QByteArray, lines);
        QFETCH(int, skipped);
        QFETCH(Lines, titleLines);
        QFETCH(Lines, quoteLines);
        const std::string text = FixtureText(qPrintable(file));
        TableLayout layout = GuessTableLayout(text);
        if (!columns.empty())
            layout = LayoutWithColumns(text, layout, columns);
        const ImportedPoints points = ImportTable(text, layout, std::nullopt);
        QCOMPARE(Bytes(points.lines), lines);
        // Each imported point writes one line ending in "\n", so the count of line breaks in the
        // expected text is the imported count.
        QCOMPARE(points.imported, std::size_t(lines.count('\n')));
        QCOMPARE(points.skipped, std::size_t(skipped));
        QCOMPARE(points.titleLines, titleLines);
        QCOMPARE(points.unclosedQuoteLines, quoteLines);
    }

    void notPartOfTheTable()
    {
        // The text names only the first and last line given, so {1, 2, 4} reads "1 to 4", with no
        // mention of the gap at 3.
        QCOMPARE(NotPartOfTableText({}), std::string());
        QCOMPARE(NotPartOfTableText({1}), std::string("Line 1 is not part of the table"));
        QCOMPARE(NotPartOfTableText({1, 2, 4}), std::string("Lines 1 to 4 are not part of the table"));
    }

    // Given a separator, the guess splits with it rather than choosing one of its own.
    void guessForAChosenSeparator()
    {
        // Split at its commas the first row names both stresses; at its semicolons it does not.
        const std::string text = "confining,axial;note\n2,1;x\n";
        // At ',' the fields are "confining" and "axial;note", so sigma-3 comes first. At ';' the
        // fields are "confining,axial" and "note", and neither names a stress on its own, so the
        // columns go by position, with ',' as the decimal mark.
        QCOMPARE(GuessTableLayout(text, ','), Layout(',', '.', true, Columns{S3, S1}));
        QCOMPARE(GuessTableLayout(text, ';'), Layout(';', ',', true, Columns{S1, S3}));
    }

    // The fixtures, each guessed and imported as the window does by default.
    void fixtures_data()
    {
        // Each fixture is guessed and imported with its unit given, and the case checks its lines
        // and counts.
        QTest::addColumn<QString>("file");
        QTest::addColumn<StressUnit>("unit");
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<int>("imported");
        QTest::addColumn<int>("skipped");
        QTest::newRow("comma, sigma3 first") << "sigma3_first.csv" << StressUnit::MPa
                                             << QByteArray("102.5\t0\ti\r\n131.25\t5\ti\r\n158\t10\tb\r\n") << 3 << 0;
        QTest::newRow("semicolon, decimal comma") << "decimal_comma.csv" << StressUnit::MPa
                                                  << QByteArray("102.5\t0\ti\r\n131.25\t5\ti\r\n150\t10\tb\r\n") << 3 << 1;
        QTest::newRow("TSV without header") << "no_header.tsv" << StressUnit::MPa
                                            << QByteArray("102.5\t0\ti\r\n131.25\t5\to\r\n158\t10\tb\r\n") << 3 << 0;
        // Quoted fields may hold the separator and line breaks, and the type keeps them as blanks
        // on one line.
        QTest::newRow("quoted fields") << "quoted.csv" << StressUnit::MPa
                                       << QByteArray("120.5\t10\tb, broken\r\n100\t0\ti second line\r\n") << 2 << 0;
        // The kPa values are divided by 1000 and written to at most four decimals, as 131.2504
        // here, and a minus zero is written as 0.
        QTest::newRow("kPa, no minus zero") << "kpa.csv" << StressUnit::KPa
                                            << QByteArray("102.5\t0\to\r\n131.2504\t5\to\r\n0.001\t0\to\r\n") << 3 << 0;
        QTest::newRow("Latin-1") << "latin1.csv" << StressUnit::MPa << QByteArray("102.5\t0\tb 80°C\r\n") << 1 << 0;
        QTest::newRow("skips") << "skips.csv" << StressUnit::MPa << QByteArray("100\t0\ti\r\n150\t10\tb\r\n160\t12\to\r\n")
                               << 3 << 3;
    }
    // The unit is passed explicitly here, so no header unit takes part in these cases.
    void fixtures()
    {
        QFETCH(QString, file);
        QFETCH(StressUnit, unit);
        QFETCH(QByteArray, lines);
        QFETCH(int, imported);
        QFETCH(int, skipped);
        const std::string text = FixtureText(qPrintable(file));
        const ImportedPoints points = ImportTable(text, GuessTableLayout(text), unit);
        QCOMPARE(Bytes(points.lines), lines);
        QCOMPARE(points.imported, std::size_t(imported));
        QCOMPARE(points.skipped, std::size_t(skipped));
    }

    // The units named in the header of the stress columns, whichever columns those are.
    void headerUnits_data()
    {
        // The expected text is StressUnitsText of what HeaderUnits finds, or empty when it finds
        // nothing.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("units"); // empty: none
        QTest::newRow("brackets") << QByteArray("Axial stress (kPa),Confining pressure (kPa)\n1,2") << "kPa";
        QTest::newRow("square brackets, any case") << QByteArray("s1 [PSI],s3 [psi]\n1,2") << "psi";
        QTest::newRow("a word of its own") << QByteArray("sigma1_MPa,sigma3_MPa\n1,2") << "MPa";
        // A unit named in one stress column serves both, and the psi under the ignored note column
        // does not count.
        QTest::newRow("one name gives it for both") << QByteArray("s1,Confining (kPa),note (psi)\n1,2,x") << "kPa";
        // The units differ, so each is given per stress with sigma-1 first, even though sigma-3's
        // column comes first.
        QTest::newRow("each its own") << QByteArray("σ3 (kPa);σ1 (MPa)\n1;2") << "σ1 MPa, σ3 kPa";
        QTest::newRow("only in an ignored column") << QByteArray("s1,s3,strain (kPa)\n1,2,3") << "";
        // Letters of a unit inside a longer word, such as kpascal or impa, are not read as that
        // unit.
        QTest::newRow("not within a word") << QByteArray("s1 kpascal,s3 impa\n1,2") << "";
        // One N/mm² is one MPa and one kN/m² is one kPa, so both are reported under those names.
        QTest::newRow("force on an area") << QByteArray("σ1 (N/mm²),σ3 (kN/m^2)\n1,2") << "σ1 MPa, σ3 kPa";
        QTest::newRow("below a title") << QByteArray("Series 3\nSigma1 (psi),Sigma3 (psi)\n1,2") << "psi";
        QTest::newRow("no header") << QByteArray("1,2\n3,4") << "";
    }
    // An empty QString stands for no units found, the same value the cases without units expect.
    void headerUnits()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, units);
        const std::optional<StressUnits> found = HeaderUnits(text.toStdString(), GuessTableLayout(text.toStdString()));
        QCOMPARE(found ? QString::fromStdString(StressUnitsText(*found)) : QString(), units);
    }

    // A kPa header is taken as kPa unless a unit is chosen; the type is under "Failure mode".
    void headerUnitUnlessChosen()
    {
        // The layout is checked first so that the import below runs with the expected columns, the
        // type under its "Failure mode" name.
        const std::string text = FixtureText("kpa_header.csv");
        const TableLayout layout = GuessTableLayout(text);
        QCOMPARE(layout, Layout(',', '.', true, Columns{Ig, S1, S3, Ty}));
        // Each point line ends in "\r\n", and the units reported are the ones the header named.
        const ImportedPoints fromHeader = ImportTable(text, layout, std::nullopt);
        QCOMPARE(Bytes(fromHeader.lines), QByteArray("142\t0\ti\r\n160.5\t5\tb\r\n178.2505\t10\tb\r\n196\t15\tf\r\n"));
        QVERIFY(fromHeader.units == (StressUnits{StressUnit::KPa, StressUnit::KPa}));
        // From the header, a kPa field reads 142 after conversion and the units record kPa. With
        // MPa chosen, the same field comes out as 142000, unconverted, and no units are recorded.
        const ImportedPoints chosen = ImportTable(text, layout, StressUnit::MPa);
        QVERIFY(Bytes(chosen.lines).startsWith("142000\t0\ti\r\n"));
        QVERIFY(chosen.units == StressUnits{});
        // Without a unit in the header, MPa.
        QCOMPARE(ImportTable("s1,s3\n5,1\n", GuessTableLayout("s1,s3\n5,1\n"), std::nullopt).lines, std::string("5\t1\to\r\n"));
    }

    // One field in the sigma-1 column; what the line says for it, or nothing when the row is
    // skipped.
    void numbers_data()
    {
        // A null expected value means the row is skipped; a non-null one is the sigma-1 text
        // expected in the line.
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<char>("decimalMark");
        QTest::addColumn<StressUnit>("unit");
        QTest::addColumn<QByteArray>("sig1");
        QTest::newRow("signed, exponent") << QByteArray("+1.5E1") << '.' << StressUnit::MPa << QByteArray("15");
        QTest::newRow("blanks around") << QByteArray("  -2.25 ") << '.' << StressUnit::MPa << QByteArray("-2.25");
        QTest::newRow("mark last") << QByteArray("3.") << '.' << StressUnit::MPa << QByteArray("3");
        QTest::newRow("mark first") << QByteArray(".5") << '.' << StressUnit::MPa << QByteArray("0.5");
        // 0.03125 is exact in binary, so the fifth decimal is a true half, and rounding to the
        // even digit keeps 0.0312.
        QTest::newRow("four decimals, half to even") << QByteArray("0.03125") << '.' << StressUnit::MPa << QByteArray("0.0312");
        // -0.00001 rounds to minus zero at four decimals, which is written as 0.
        QTest::newRow("minus zero") << QByteArray("-0.00001") << '.' << StressUnit::MPa << QByteArray("0");
        QTest::newRow("decimal comma") << QByteArray("1,5") << ',' << StressUnit::MPa << QByteArray("1.5");
        QTest::newRow("point where the mark is a comma") << QByteArray("1.5") << ',' << StressUnit::MPa << QByteArray();
        QTest::newRow("comma where the mark is a point") << QByteArray("1,5") << '.' << StressUnit::MPa << QByteArray();
        // A thousands separator makes the field no number, and the row is skipped.
        QTest::newRow("thousands") << QByteArray("1.250,5") << ',' << StressUnit::MPa << QByteArray();
        QTest::newRow("unit after the number") << QByteArray("12 MPa") << '.' << StressUnit::MPa << QByteArray();
        QTest::newRow("exponent without digits") << QByteArray("1e") << '.' << StressUnit::MPa << QByteArray();
        QTest::newRow("D exponent") << QByteArray("1D2") << '.' << StressUnit::MPa << QByteArray();
        QTest::newRow("hexadecimal") << QByteArray("0x10") << '.' << StressUnit::MPa << QByteArray();
        QTest::newRow("infinity") << QByteArray("inf") << '.' << StressUnit::MPa << QByteArray();
        QTest::newRow("sign alone") << QByteArray("-") << '.' << StressUnit::MPa << QByteArray();
        QTest::newRow("empty") << QByteArray("") << '.' << StressUnit::MPa << QByteArray();
        QTest::newRow("beyond a double") << QByteArray("1e999") << '.' << StressUnit::MPa << QByteArray();
        // A value this large is written in exponent form, with a capital E and a sign.
        QTest::newRow("large") << QByteArray("1e20") << '.' << StressUnit::MPa << QByteArray("1E+20");
        // One psi is about 0.0068948 MPa, so 1000 psi gives 6.89476, written as 6.8948.
        QTest::newRow("psi") << QByteArray("1000") << '.' << StressUnit::Psi << QByteArray("6.8948");
        QTest::newRow("psi, small") << QByteArray("1") << '.' << StressUnit::Psi << QByteArray("0.0069");
        // At this size the converted value is written in exponent form with more significant
        // digits than the four decimals used for smaller values.
        QTest::newRow("psi of a huge value") << QByteArray("1e308") << '.' << StressUnit::Psi << QByteArray("6.894757293168E+305");
        // kPa is divided by 1000, and the sign is kept: -12345 gives -12.345.
        QTest::newRow("kPa") << QByteArray("-12345") << '.' << StressUnit::KPa << QByteArray("-12.345");
    }
    // Each case is a one-row table whose sigma-3 is always 7 in the chosen unit, so the expected
    // sigma-3 is 7 converted: 0.007 for kPa, and for psi 7 × 0.0068948 = 0.04826, written as
    // 0.0483.
    void numbers()
    {
        QFETCH(QByteArray, field);
        QFETCH(char, decimalMark);
        QFETCH(StressUnit, unit);
        QFETCH(QByteArray, sig1);
        const std::string text = field.toStdString() + "\t7\n";
        const ImportedPoints points = ImportTable(text, Layout('\t', decimalMark, false, {S1, S3}), unit);
        // Only the expected value of a skipped row is built as QByteArray(), so isNull tells it
        // apart from a value that is merely empty.
        if (sig1.isNull()) {
            QCOMPARE(Bytes(points.lines), QByteArray());
            QCOMPARE(points.skipped, std::size_t(1));
        } else {
            const QByteArray sig3 = unit == StressUnit::MPa ? "7" : unit == StressUnit::KPa ? "0.007" : "0.0483";
            QCOMPARE(Bytes(points.lines), sig1 + "\t" + sig3 + "\to\r\n");
        }
    }

    // Four rows at ',', the last of which holds a quoted type with a tab and a line break inside.
    void typesAndColumns()
    {
        // The type is trimmed, "o" when empty or missing, and loses the points text's separators.
        const std::string text = "1,2,  b  \n3,4,\n5,6\n7,8,\"a\tb\r\nc\"\n";
        // A tab, a CR and an LF inside a type each become one blank, so "a\tb\r\nc" gives "a b
        // c".
        QCOMPARE(Bytes(ImportTable(text, Layout(',', '.', false, {S1, S3, Ty}), StressUnit::MPa).lines),
                 QByteArray("1\t2\tb\r\n3\t4\to\r\n5\t6\to\r\n7\t8\ta b  c\r\n"));
        // Without a type column every type is "o"; a column beyond the layout is ignored.
        QCOMPARE(Bytes(ImportTable(text, Layout(',', '.', false, {S1, S3}), StressUnit::MPa).lines),
                 QByteArray("1\t2\to\r\n3\t4\to\r\n5\t6\to\r\n7\t8\to\r\n"));
        // Without a sigma-3 column nothing is a point.
        const ImportedPoints none = ImportTable(text, Layout(',', '.', false, {S1, Ig, Ty}), StressUnit::MPa);
        // With no sigma-3 column every row is skipped, so all four rows count as skipped.
        QCOMPARE(none.imported, std::size_t(0));
        QCOMPARE(none.skipped, std::size_t(4));
        // The header is the first row that is not empty; it is never counted, even as a number.
        const ImportedPoints afterHeader = ImportTable("\n\n1;2\n3;4\n", Layout(';', ',', true, {S1, S3}), StressUnit::MPa);
        // With the header flag set, the first non-empty row "1;2" is the header even though it
        // holds numbers, so only "3;4" imports and nothing counts as skipped.
        QCOMPARE(Bytes(afterHeader.lines), QByteArray("3\t4\to\r\n"));
        QCOMPARE(afterHeader.skipped, std::size_t(0));
    }

    // A table of shear tests gives the shear data's lines, sigma_n first, with their units.
    void shearTable()
    {
        // The row with an empty shear stress is skipped; the others are converted from kPa, so 500
        // gives 0.5 and 420 gives 0.42.
        const std::string text = "Normal stress (kPa),Shear stress (kPa),Type\n500,420,i\n1000,,b\n2000,1500,f\n";
        const TableLayout layout = GuessTableLayout(text);
        QCOMPARE(layout, Layout(',', '.', true, {Sn, Tau, Ty}));
        const ImportedPoints imported = ImportTable(text, layout, std::nullopt);
        QVERIFY(imported.shear);
        QCOMPARE(imported.units, (StressUnits{StressUnit::KPa, StressUnit::KPa}));
        QCOMPARE(Bytes(imported.lines), QByteArray("0.5\t0.42\ti\r\n2\t1.5\tf\r\n"));
        QCOMPARE(imported.skipped, std::size_t(1));
        // A sigma-1 and sigma-3 layout never gives shear data.
        QVERIFY(!ImportTable("1,2\n", Layout(',', '.', false, {S1, S3}), StressUnit::MPa).shear);
    }

    // Column and unit words are matched in any case. Only the short codes name columns, so
    // "sigma1" names none, and "Pa" is no unit here.
    void commandLineWords()
    {
        QVERIFY(TableColumnNamed("SN") == std::optional(Sn));
        QVERIFY(TableColumnNamed("tau") == std::optional(Tau));
        QVERIFY(TableColumnNamed("S1") == std::optional(S1));
        QVERIFY(TableColumnNamed("s3") == std::optional(S3));
        QVERIFY(TableColumnNamed("Type") == std::optional(Ty));
        QVERIFY(TableColumnNamed("IGNORE") == std::optional(Ig));
        QVERIFY(TableColumnNamed("sigma1") == std::nullopt);
        QVERIFY(TableColumnNamed("") == std::nullopt);
        QVERIFY(StressUnitNamed("mpa") == std::optional(StressUnit::MPa));
        QVERIFY(StressUnitNamed("KPA") == std::optional(StressUnit::KPa));
        QVERIFY(StressUnitNamed("Psi") == std::optional(StressUnit::Psi));
        QVERIFY(StressUnitNamed("Pa") == std::nullopt);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no GUI is needed to parse tables.
QTEST_GUILESS_MAIN(TableImportTest)
#include "test_table_import.moc"
