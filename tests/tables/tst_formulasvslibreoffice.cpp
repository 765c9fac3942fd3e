// The table's formulas against LibreOffice: one sheet of cases written as a
// flat ODF spreadsheet, computed by LibreOffice and read back as raw values.
// Where the table's rules deliberately differ (AVERAGE counts a text as 0,
// nothing to average or a division by zero gives 0, unary minus binds after
// the power, a constant in the text is held in single precision), the row
// says what the table gives instead.
#include "core/util/textcsv.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tests/support/testenvironment.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cmath>
#include <memory>
#include <optional>

using namespace Orbel::TableLib;

namespace {

// One formula in both notations. The position in cases[] is also the sheet row, and the chain
// cases name E22 and E23 outright: a case inserted before "chain start", the 22nd, shifts them and
// breaks the references in both notations.
struct Case
{
    const char* name;
    const char* formula;      // as the table writes it
    const char* openFormula;  // the same in OpenFormula
    // Unset means the result must match LibreOffice. In the single-precision case the 0.1 is
    // widened from float, while 0.25 and 0.5 are exact in either precision and so need no value of
    // their own.
    std::optional<double> ownValue; // what the table gives where it differs on purpose
};

// Formulas go to column E, one row each, in this order.
const Case cases[] = {
    { "add", "=A1+A2", "of:=[.A1]+[.A2]", {} },
    { "subtract", "=A1-B2", "of:=[.A1]-[.B2]", {} },
    { "multiply", "=A2*B2", "of:=[.A2]*[.B2]", {} },
    { "divide", "=B1/A1", "of:=[.B1]/[.A1]", {} },
    { "power", "=A1^A2", "of:=[.A1]^[.A2]", {} },
    { "parentheses", "=(A1+A2)*(B1-A3)", "of:=([.A1]+[.A2])*([.B1]-[.A3])", {} },
    { "nested parentheses", "=((A1+1)*(A2-1))/(B1-A3)", "of:=(([.A1]+1)*([.A2]-1))/([.B1]-[.A3])", {} },
    { "unary minus", "=-A1+B1", "of:=-[.A1]+[.B1]", {} },
    { "minus after times", "=A1*-B2", "of:=[.A1]*-[.B2]", {} },
    { "empty reference", "=D9+1", "of:=[.D9]+1", {} },
    { "decimals", "=C1*3+0.5", "of:=[.C1]*3+0.5", {} },
    { "single-precision constant", "=C1*3+0.1", "of:=[.C1]*3+0.1", 0.75 + double(0.1f) },
    { "sum of a range", "=SUM(A1:A3)", "of:=SUM([.A1:.A3])", {} },
    { "average of a range", "=AVERAGE(A1:A3)", "of:=AVERAGE([.A1:.A3])", {} },
    { "sum of a list", "=SUM(A1:A3,B1)", "of:=SUM([.A1:.A3];[.B1])", {} },
    { "sum of single cells", "=SUM(B2,C1)", "of:=SUM([.B2];[.C1])", {} },
    { "sum with gaps and text", "=SUM(A1:D3)", "of:=SUM([.A1:.D3])", {} },
    { "average with a text", "=AVERAGE(A3:B3)", "of:=AVERAGE([.A3:.B3])", 2.0 },
    { "average of nothing", "=AVERAGE(D5:D7)", "of:=AVERAGE([.D5:.D7])", 0.0 },
    { "division by zero", "=A1/(A2-A2)", "of:=[.A1]/([.A2]-[.A2])", 0.0 },
    { "minus before a power", "=-2^2", "of:=-2^2", -4.0 },
    { "chain start", "=A1*10", "of:=[.A1]*10", {} },
    { "chain middle", "=E22+C1", "of:=[.E22]+[.C1]", {} },
    { "chain end", "=E23*E22", "of:=[.E23]*[.E22]", {} },
    { "control", "=1+1", "of:=1+1", {} },
};
// Sets the height of the table, the rows written to the spreadsheet and the rows expected back in
// the CSV, 25 at present.
constexpr int caseCount = int(std::size(cases));

// The inputs: number cells and one text.
struct Input
{
    const char* address;
    const char* text;
    // Used for the spreadsheet alone, where it picks a float or a string cell; the table works out
    // the type from the text itself.
    bool number;
};

// Column D stays empty on purpose: "empty reference", "sum with gaps and text" and "average of
// nothing" rely on it. B3 is the one text, which the sum over A1:D3 and the average over A3:B3 run
// into.
const Input inputs[] = {
    { "A1", "2", true },     { "A2", "3", true },    { "A3", "4", true },    { "B1", "5", true },
    { "B2", "-1.5", true },  { "B3", "abc", false }, { "C1", "0.25", true },
};

// Writes one cell; a formula wins over an input, and with neither the cell is empty. The texts go
// into the XML unescaped, so a case or input must not contain a quote, an ampersand or a less-than
// sign.
QString cellXml(const Input* input, const Case* formula)
{
    // The formula is written without a stored value, so the result in the CSV has to come from
    // LibreOffice's own calculation.
    if (formula) {
        return QStringLiteral("<table:table-cell table:formula=\"%1\"/>").arg(QString::fromLatin1(formula->openFormula));
    }
    if (input && input->number) {
        return QStringLiteral("<table:table-cell office:value-type=\"float\" office:value=\"%1\"/>")
            .arg(QString::fromLatin1(input->text));
    }
    if (input) {
        return QStringLiteral("<table:table-cell office:value-type=\"string\"><text:p>%1</text:p></table:table-cell>")
            .arg(QString::fromLatin1(input->text));
    }
    // An empty cell still has to be written: cells take their column from their order, and leaving
    // one out would shift the rest of the row to the left.
    return QStringLiteral("<table:table-cell/>");
}

QString flatSpreadsheet()
{
    QString rows;
    for (int r = 0; r < caseCount; ++r) {
        rows += QStringLiteral("<table:table-row>");
        // Columns A to D hold inputs or nothing, column E (index 4) the formula of the row.
        for (int c = 0; c < 5; ++c) {
            const CellCoords here(r, c);
            const Input* input = nullptr;
            // The search runs to the end, so of two inputs with the same address the later one
            // would count.
            for (const Input& candidate : inputs) {
                if (CellCoords::fromString(QString::fromLatin1(candidate.address)) == here)
                    input = &candidate;
            }
            rows += cellXml(input, c == 4 ? &cases[r] : nullptr);
        }
        rows += QStringLiteral("</table:table-row>\n");
    }
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
               "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
               "xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" office:version=\"1.2\" "
               "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
               "<office:body><office:spreadsheet><table:table table:name=\"Cases\">\n")
           + rows + QStringLiteral("</table:table></office:spreadsheet></office:body></office:document>\n");
}

} // namespace

// The cases are computed twice up front, by the table and by LibreOffice, and formulas() then
// compares them one by one. Row r of m_table, row r of m_computed and cases[r] belong together.
class TestFormulasVsLibreOffice : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Table> m_table;
    QList<QStringList> m_computed;
    // Why LibreOffice cannot be asked. While it is set, m_table is null and m_computed empty, so
    // formulas() looks at it before it touches either.
    QString m_skip;

private slots:
    void initTestCase()
    {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty()) {
            m_skip = QStringLiteral("soffice is not installed (tools/install-deps.sh installs libreoffice-calc-nogui)");
            return;
        }
        // QSize is columns by rows: five columns, one row for each case.
        m_table = std::make_unique<Table>(QUuid(), nullptr, QSize(5, caseCount));
        for (const Input& input : inputs)
            m_table->createCell(CellCoords::fromString(QString::fromLatin1(input.address)))
                ->setValueFromText(QString::fromLatin1(input.text));
        for (int r = 0; r < caseCount; ++r)
            m_table->createCell(r, 4)->setValueFromText(QString::fromLatin1(cases[r].formula));

        // The folder and what is in it go when this function ends, so the CSV is read into
        // m_computed before that.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile file(folder.filePath(QStringLiteral("cases.fods")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(flatSpreadsheet().toUtf8());
        // Closing flushes the buffer; otherwise soffice might read a file cut short.
        file.close();
        QProcess convert;
        convert.setWorkingDirectory(folder.path());
        // A profile inside the temporary folder keeps the run apart from the user's settings and
        // from a LibreOffice that is already open.
        convert.start(soffice, { QStringLiteral("--headless"),
                                 QStringLiteral("-env:UserInstallation=")
                                     + QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString(),
                                 QStringLiteral("--convert-to"),
                                 QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false"),
                                 QStringLiteral("--outdir"), folder.path(), file.fileName() });
        // Allows four minutes, as a first start has to build the new profile as well.
        QVERIFY(convert.waitForFinished(240000));
        QVERIFY2(convert.exitCode() == 0, convert.readAllStandardError().constData());
        m_computed = Orbel::Util::readCsvFile(folder.filePath(QStringLiteral("cases.csv")), -1);
        // With a row too few or too many, results would be compared with the wrong case.
        QCOMPARE(m_computed.size(), caseCount);
    }

    void cleanupTestCase() { m_table.reset(); }

    // The rows are made without soffice too, so that each case is reported as skipped by name.
    void formulas_data()
    {
        QTest::addColumn<int>("row");
        for (int r = 0; r < caseCount; ++r)
            QTest::newRow(cases[r].name) << r;
    }

    void formulas()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        QFETCH(int, row);
        const TableCell* cell = m_table->cellAt(row, 4);
        QVERIFY(cell);
        // A failed formula shows #ERR; checked first so that the message is the parser's error and
        // not a mismatch of numbers.
        QVERIFY2(cell->displayText() != QLatin1String("#ERR"), qPrintable(cell->errorText()));
        const double own = cell->value().toDouble();
        // value() gives an empty text for a short row, which then fails below with a message where
        // at() would assert.
        const QString theirs = m_computed.at(row).value(4);
        // LibreOffice's text is not read at all here: for a division by zero it is an error and no
        // number.
        if (cases[row].ownValue) {
            QCOMPARE(own, *cases[row].ownValue);
            return;
        }
        bool ok = false;
        const double expected = theirs.toDouble(&ok);
        QVERIFY2(ok, qPrintable(QStringLiteral("LibreOffice gave \"%1\"").arg(theirs)));
        // The tolerance is relative above 1 and absolute below. "chain end" is 20.25 * 20 = 405,
        // so 4.05e-7 may differ; a result near 0 gets 1e-9.
        const double scale = std::max({ 1.0, std::fabs(own), std::fabs(expected) });
        QVERIFY2(std::fabs(own - expected) <= 1e-9 * scale,
                 qPrintable(QStringLiteral("table %1, LibreOffice %2").arg(own, 0, 'g', 17).arg(expected, 0, 'g', 17)));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestFormulasVsLibreOffice)
#include "tst_formulasvslibreoffice.moc"
