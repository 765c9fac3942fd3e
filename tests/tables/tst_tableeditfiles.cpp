// The table editor window's file commands: the filters each switch offers,
// opening XML, CSV, HTML and a chosen workbook sheet (asking before a table
// with data is overwritten), saving by suffix or by the chosen filter with
// every file read back by another reader, the overwrite question, refused
// files, and the preview that goes with its window.
#include "core/util/textcsv.h"
#include "tables/editor/tableeditmainwidget.h"
#include "tables/editor/tableeditrc.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testenvironment.h"
#include "tests/tables/helper_tabledocument.h"
#include "tests/tables/helper_tableeditwindow.h"
#include "tests/tables/helper_xlsxpackage.h"
#include "widgets/dialogs/filedialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>
#include <sys/stat.h>

using Orbel::TableEditUI::TableEditMainWidget;
using Orbel::TableLib::CellCoords;
using Orbel::TableLib::Table;
using Orbel::Test::ModalDriver;
using Orbel::Test::TableDocument;
using Orbel::UIUtil::FileDialog;

namespace {

// The window is handed a plain pointer to the document's table. Callers declare the document
// first, so that the window, destroyed in reverse order, goes before the table.
std::unique_ptr<TableEditMainWidget> windowOver(const TableDocument& document)
{
    return std::make_unique<TableEditMainWidget>(document.idea, nullptr, nullptr, document.table(), -1, nullptr,
                                                 nullptr, true);
}

// Takes an address such as "B2". A cell that does not exist reads as an empty string, so a load
// that brought nothing fails a comparison and does not crash the test.
QString textAt(const Table* table, const char* address)
{
    const auto* cell = table->cellAt(CellCoords::fromString(QLatin1String(address)));
    return cell ? cell->displayText() : QString();
}

// An existing file is truncated. The bytes are flushed when the local QFile is destroyed, so they
// are on disk once the function returns.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Answers the next box shown (the program's boxes do not block) with the
// button, and gives its text.
QString answerBox(QMessageBox::StandardButton button)
{
    // Without a box the result is empty, which can never equal an expected "title|text", so a
    // missing question fails the tests that compare the answer.
    QMessageBox* box = Orbel::Test::shownMessageBox();
    if (!box)
        return QString();
    const QString text = box->windowTitle() + QLatin1Char('|') + box->text();
    // The text is taken before the click, because the box may be gone after it. A box without the
    // wanted button is closed, or it would stay up and be taken for the next one.
    if (QAbstractButton* chosen = box->button(button))
        chosen->click();
    else
        box->close();
    // Lets whatever the click has queued run before the caller goes on. Tests that expect a second
    // box straight after the first call answerBox twice in a row.
    QCoreApplication::processEvents();
    return text;
}

// The CSV module of Python reads the file back; the rows joined by "|".
QString pythonCsv(const QString& path)
{
    QProcess python;
    // Fields are joined by a plain comma after the reader has removed the CSV quoting, so the
    // result shows the values and not the file's own text. The encoding utf-8-sig accepts a file
    // with or without a byte order mark.
    python.start(QStringLiteral("python3"),
                 { QStringLiteral("-c"),
                   QStringLiteral("import csv,sys\nprint('|'.join(','.join(r) for r in csv.reader(open(sys.argv[1], "
                                  "encoding='utf-8-sig'))))"),
                   path });
    // Also false when python3 could not be started. The sentence returned then shows up in the
    // failing comparison.
    if (!python.waitForFinished(30000))
        return QStringLiteral("python3 did not finish");
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

// Whether xmllint reads the file as HTML without a complaint.
QString xmllintHtml(const QString& path)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), { QStringLiteral("--html"), QStringLiteral("--noout"), path });
    if (!lint.waitForFinished(30000))
        return QStringLiteral("xmllint did not finish");
    // Empty means that the file passed. Returning the complaints themselves lets a failing
    // comparison print them.
    return QString::fromUtf8(lint.readAllStandardError()) + (lint.exitCode() ? QStringLiteral("failed") : QString());
}

} // namespace

// The chooser set in initTestCase stands in for the file dialog: a test sets m_answer, calls a
// file command, and reads in m_request what the dialog would have been asked. The folder is shared
// by all the test functions, so each one uses file names of its own.
class TestTableEditFiles : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    // What the last chooser was asked, and what it answers.
    FileDialog::ChooserRequest m_request;
    // An empty path is the answer of a cancelled dialog.
    QString m_answer;
    QString m_answerFilter;

    QString path(const QString& name) const { return m_folder.filePath(name); }

private slots:
    void initTestCase()
    {
        Orbel::Test::startTableEditServices();
        FileDialog::setChooser([this](const FileDialog::ChooserRequest& request, QString* selectedFilter) {
            m_request = request;
            if (!m_answerFilter.isEmpty())
                *selectedFilter = m_answerFilter;
            return m_answer;
        });
    }

    void cleanupTestCase()
    {
        // The chooser holds a pointer to this object, so it has to be taken out before the object
        // goes.
        FileDialog::setChooser({});
        Orbel::Test::stopTableEditServices();
    }

    // Runs before each data row as well, so a test that sets no answer gets a cancelled dialog and
    // not the path of the test before.
    void init()
    {
        m_answer.clear();
        m_answerFilter.clear();
        m_request = {};
    }

    void openFilters_data()
    {
        QTest::addColumn<bool>("csv");
        QTest::addColumn<bool>("html");
        QTest::addColumn<bool>("xlsx");
        QTest::addColumn<QString>("readable");
        QTest::addColumn<int>("entries");
        // Three entries are always there: the readable files, XML and all files. Each switch that
        // is on adds one, which makes 6 with all three and 3 with none.
        QTest::newRow("all") << true << true << true << "Readable Files (*.xml *.csv *.html *.xlsx)" << 6;
        QTest::newRow("no html") << true << false << true << "Readable Files (*.xml *.csv *.xlsx)" << 5;
        QTest::newRow("no csv") << false << true << true << "Readable Files (*.xml *.html *.xlsx)" << 5;
        QTest::newRow("none") << false << false << false << "Readable Files (*.xml)" << 3;
    }

    // The dialog gets the filters as separate entries.
    void openFilters()
    {
        QFETCH(bool, csv);
        QFETCH(bool, html);
        QFETCH(bool, xlsx);
        QFETCH(QString, readable);
        QFETCH(int, entries);
        TableDocument document;
        const auto window = windowOver(document);
        window->setOpenCsvEnabled(csv);
        window->setOpenHtmlEnabled(html);
        window->setOpenXlsxEnabled(xlsx);
        window->setFileDialogFolder(m_folder.path());
        // m_answer is empty here, so the dialog counts as cancelled and nothing is opened; only
        // the request it received is looked at.
        window->fileOpen();
        QCOMPARE(m_request.kind, FileDialog::ChooserRequest::Open);
        QCOMPARE(m_request.directory, m_folder.path());
        QCOMPARE(m_request.filters.size(), entries);
        QCOMPARE(m_request.filters.first(), readable);
        QCOMPARE(m_request.filters.contains(window->csvFilter()), csv);
        QCOMPARE(m_request.filters.contains(window->htmlFilter()), html);
        QCOMPARE(m_request.filters.last(), QStringLiteral("All Files (*.*)"));
    }

    // Each format opens into an empty table without a question.
    void openFormats_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("a1");
        QTest::addColumn<QString>("b2");
        // The quoted comma must stay inside its field: the second line has the two fields "three"
        // and "f,our", and the latter lands in B2.
        QTest::newRow("csv") << "data.csv" << QByteArray("one,two\nthree,\"f,our\"\n") << "one" << "f,our";
        QTest::newRow("csv by the all-files filter, upper case") << "DATA.CSV" << QByteArray("x,y\n1,2\n") << "x" << "2";
        // Only the first table of the page is read: neither the paragraph before it nor the table
        // after it may reach A1.
        QTest::newRow("html page")
            << "page.html"
            << QByteArray("<html><body><p>before</p><table><tr><td>h1</td><td>h2</td></tr><tr><td>c1</td><td>c2</td></tr></table>"
                          "<table><tr><td>second</td></tr></table></body></html>")
            << "h1" << "c2";
    }

    void openFormats()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, a1);
        QFETCH(QString, b2);
        writeFile(path(name), bytes);
        TableDocument document;
        const auto window = windowOver(document);
        // The switch governs which filters are offered, not what can be read. The CSV rows still
        // load with it off, as a file picked through the all-files filter would.
        window->setOpenCsvEnabled(false);
        m_answer = path(name);
        window->fileOpen();
        // An idea's table has its rows and columns: opening asks first.
        QCOMPARE(answerBox(QMessageBox::Yes), QStringLiteral("Overwrite Table?|Warning: Table contains data, overwrite?"));
        QCOMPARE(textAt(document.table(), "A1"), a1);
        QCOMPARE(textAt(document.table(), "B2"), b2);
    }

    // A table with data asks first; No keeps it, Yes replaces it.
    void overwriteQuestion()
    {
        writeFile(path(QStringLiteral("new.csv")), "new\n");
        TableDocument document;
        document.table()->createCell(0, 0)->setValueFromText(QStringLiteral("old"));
        const auto window = windowOver(document);
        window->openFile(path(QStringLiteral("new.csv")));
        // After No the old value must still be there. The same file is then opened once more,
        // which has to bring the question again.
        QCOMPARE(answerBox(QMessageBox::No), QStringLiteral("Overwrite Table?|Warning: Table contains data, overwrite?"));
        QCOMPARE(textAt(document.table(), "A1"), QStringLiteral("old"));
        window->openFile(path(QStringLiteral("new.csv")));
        answerBox(QMessageBox::Yes);
        QCOMPARE(textAt(document.table(), "A1"), QStringLiteral("new"));
        // A file that has gone is passed over without a word.
        window->openFile(path(QStringLiteral("gone.csv")));
        QVERIFY(!Orbel::Test::shownMessageBox());
        // Into a table without cells, rows or columns it loads at once.
        Table empty(QUuid(), nullptr, QSize(0, 0));
        // Empty here means without rows and columns too. The table of a TableDocument has no cells
        // either, yet it has a size, and so opening into it asks first.
        QVERIFY(empty.isEmpty());
        // This window has no idea behind it and works on the bare table alone.
        TableEditMainWidget bare(nullptr, nullptr, nullptr, &empty, -1, nullptr, nullptr, true);
        bare.openFile(path(QStringLiteral("new.csv")));
        QVERIFY(!Orbel::Test::shownMessageBox());
        QCOMPARE(textAt(&empty, "A1"), QStringLiteral("new"));
    }

    // The sheet dialog lists "n - name"; the chosen sheet is read, cancelling
    // reads nothing, and a workbook without sheets says so.
    void workbookSheets()
    {
        Orbel::Test::XlsxBook book;
        book.sheetNames = QStringList{ "First", "Zweite Tabelle", "Third" };
        // Each sheet holds a different word in A1, so the text that arrives tells which sheet was
        // read.
        book.sheetXml = QStringList{ Orbel::Test::sheetXml(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>one</t></is></c></row>)"),
                                     Orbel::Test::sheetXml(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>two</t></is></c></row>)"),
                                     Orbel::Test::sheetXml(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>three</t></is></c></row>)") };
        writeFile(path(QStringLiteral("BOOK.XLSX")), Orbel::Test::xlsxPackage(book));
        TableDocument document;
        const auto window = windowOver(document);
        {
            QStringList items;
            // The driver is set up before openFile, since the sheet dialog has to be dealt with by
            // the time answerBox returns. The step notes the entries offered and then cancels.
            ModalDriver driver({ [&items](QWidget* dialog) {
                auto* input = qobject_cast<QInputDialog*>(dialog);
                // Any other kind of dialog gives an empty list, which fails the comparison below.
                items = input ? input->comboBoxItems() : QStringList();
                ModalDriver::reject()(dialog);
            } });
            window->openFile(path(QStringLiteral("BOOK.XLSX")));
            answerBox(QMessageBox::Yes);
            QCOMPARE(items, (QStringList{ "1 - First", "2 - Zweite Tabelle", "3 - Third" }));
            // The overwriting was already agreed to, but cancelling the sheet dialog must still
            // leave the table untouched.
            QCOMPARE(document.table()->cellCount(), 0);
        }
        {
            // The entry is chosen by its full text, number included. The first block's driver has
            // gone with its scope, so only this step is waiting.
            ModalDriver driver({ ModalDriver::enterText(QStringLiteral("2 - Zweite Tabelle")) });
            window->openFile(path(QStringLiteral("BOOK.XLSX")));
            answerBox(QMessageBox::Yes);
            QVERIFY(driver.allStepsTaken());
            QCOMPARE(textAt(document.table(), "A1"), QStringLiteral("two"));
        }
        // Without names the workbook lists no sheets, although the sheet XML is still set in the
        // book.
        book.sheetNames.clear();
        writeFile(path(QStringLiteral("empty.xlsx")), Orbel::Test::xlsxPackage(book));
        TableDocument other;
        const auto second = windowOver(other);
        second->openFile(path(QStringLiteral("empty.xlsx")));
        answerBox(QMessageBox::Yes);
        // The second box in a row: the overwrite question comes first, and the error follows once
        // it is answered with Yes.
        QCOMPARE(answerBox(QMessageBox::Ok), QStringLiteral("Fatal Error|No sheets found in %1").arg(path(QStringLiteral("empty.xlsx"))));
    }

    // Only plain files are opened: a pipe would never end.
    void refusedFiles()
    {
        // The .csv suffix makes the pipe look like a file of a known format. Nothing writes to it,
        // so a plain open for reading would block and hang the test.
        const QString fifo = path(QStringLiteral("pipe.csv"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        TableDocument document;
        const auto window = windowOver(document);
        window->openFile(fifo);
        answerBox(QMessageBox::Yes);
        // Only the title is compared, as the rest of the message is not fixed here. The table must
        // also come out without cells.
        QVERIFY(answerBox(QMessageBox::Ok).startsWith(QStringLiteral("Fatal Error|")));
        QCOMPARE(document.table()->cellCount(), 0);
        // Neither element is closed, so the XML parser has to reject the file, and nothing of it
        // may reach the table.
        writeFile(path(QStringLiteral("broken.xml")), "<SpreadSheet><unclosed>");
        window->openFile(path(QStringLiteral("broken.xml")));
        answerBox(QMessageBox::Yes);
        QVERIFY(answerBox(QMessageBox::Ok).startsWith(QStringLiteral("Fatal Error|")));
        QCOMPARE(document.table()->cellCount(), 0);
    }

    // The suffix chooses the format, else the selected filter, which adds
    // its suffix; every file is read back by another reader.
    void saving_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("format");
        // The columns are the name typed in the dialog, the filter selected there, the name the
        // file must get and the format it must have. Here the suffix .csv wins over the XML
        // filter.
        QTest::newRow("csv by suffix") << "a.csv" << "XML Files (*.xml)" << "a.csv" << "csv";
        // A known suffix is recognised in any case and kept as typed: the file is b.CSV, not
        // b.CSV.csv.
        QTest::newRow("upper-case suffix") << "b.CSV" << "" << "b.CSV" << "csv";
        QTest::newRow("xml whatever the filter") << "c.xml" << "Comma Separated Files (*.csv)" << "c.xml" << "xml";
        // "d" has no suffix, so the filter decides the format and the file becomes d.csv.
        QTest::newRow("csv filter adds .csv") << "d" << "Comma Separated Files (*.csv)" << "d.csv" << "csv";
        QTest::newRow("xml filter adds .xml") << "e" << "XML Files (*.xml)" << "e.xml" << "xml";
        QTest::newRow("html page") << "f.html" << "" << "f.html" << "html";
        QTest::newRow("html filter adds .html") << "g" << "HTML Files (*.html)" << "g.html" << "html";
        QTest::newRow("text is the table element") << "h" << "Text Files (*.txt)" << "h.txt" << "txt";
    }

    void saving()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        QFETCH(QString, format);
        TableDocument document;
        document.table()->createCell(0, 0)->setValueFromText(QStringLiteral("plain"));
        // Text that each format has to escape: a comma and quotes for CSV, angle brackets for HTML
        // and XML. The Ω in A2 shows whether the encoding survives.
        document.table()->createCell(0, 1)->setValueFromText(QStringLiteral("a, \"quoted\" <b>text</b>"));
        document.table()->createCell(1, 0)->setValueFromText(QStringLiteral("Ω"));
        const auto window = windowOver(document);
        // The prefix keeps these files apart from those of the other tests, so no question about
        // an existing file can come up.
        m_answer = path(QStringLiteral("save-") + name);
        m_answerFilter = filter;
        window->fileSaveAs();
        QCOMPARE(m_request.kind, FileDialog::ChooserRequest::Save);
        QCOMPARE(m_request.filters.size(), 5);
        QVERIFY(!Orbel::Test::shownMessageBox());
        const QString file = path(QStringLiteral("save-") + written);
        QVERIFY2(QFile::exists(file), qPrintable(file));
        if (format == QLatin1String("csv")) {
            // Only the used block A1:B2 is written, not the whole table. B2 has no cell but still
            // counts as a field, which gives the comma after Ω.
            QCOMPARE(pythonCsv(file), QStringLiteral("plain,a, \"quoted\" <b>text</b>|Ω,"));
        } else if (format == QLatin1String("xml")) {
            // Loaded into a separate table, so the values can only have come from the file.
            Table fresh(QUuid(), nullptr, QSize(2, 2));
            QVERIFY(fresh.loadFromFile(file));
            QCOMPARE(textAt(&fresh, "B1"), QStringLiteral("a, \"quoted\" <b>text</b>"));
            QCOMPARE(textAt(&fresh, "A2"), QStringLiteral("Ω"));
        } else {
            // Only the html and txt rows need xmllint. QSKIP leaves out the current row alone, and
            // the csv and xml rows are still checked.
            if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
                QSKIP("xmllint is not installed (tools/install-deps.sh installs libxml2-utils)");
            QCOMPARE(xmllintHtml(file), QString());
            QFile read(file);
            QVERIFY(read.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(read.readAll());
            // A page has an <html> element around its table, while the text format must hold the
            // table element without one.
            QCOMPARE(text.contains(QLatin1String("<html>")), format == QLatin1String("html"));
            QVERIFY(text.contains(QLatin1String("<table")));
        }
    }

    // Existing files are overwritten only on Yes; a name without a known
    // type is refused.
    void existingAndUnknown()
    {
        TableDocument document;
        document.table()->createCell(0, 0)->setValueFromText(QStringLiteral("new"));
        const auto window = windowOver(document);
        writeFile(path(QStringLiteral("there.csv")), "old\n");
        window->saveFile(path(QStringLiteral("there.csv")), QString(), QString());
        QCOMPARE(answerBox(QMessageBox::No),
                 QStringLiteral("File already exists|The file %1 already exists. Do you want to overwrite the file?")
                     .arg(path(QStringLiteral("there.csv"))));
        // Read from the disk again: No must leave the file's contents as they were, not just close
        // the box.
        QCOMPARE(pythonCsv(path(QStringLiteral("there.csv"))), QStringLiteral("old"));
        window->saveFile(path(QStringLiteral("there.csv")), QString(), QString());
        answerBox(QMessageBox::Yes);
        QCOMPARE(pythonCsv(path(QStringLiteral("there.csv"))), QStringLiteral("new"));

        // Neither the suffix .doc nor the all-files filter names a format, so the window has to
        // ask for a type and must not create the file.
        window->saveFile(path(QStringLiteral("notes.doc")), QString(), window->allFilesFilter());
        QCOMPARE(answerBox(QMessageBox::Ok), QStringLiteral("Unknown Document Type|Please choose the document type."));
        QVERIFY(!QFile::exists(path(QStringLiteral("notes.doc"))));
        // Cancelling the dialog saves nothing and asks nothing.
        window->fileSaveAs();
        QVERIFY(!Orbel::Test::shownMessageBox());
    }

    // The preview shows the table without what a browser could run, follows
    // nothing and goes with its window.
    void preview()
    {
        TableDocument document;
        // The text stands in the cell as plain data. Its harmless end, "shown", has to survive in
        // the preview, which proves that the cell was not simply dropped.
        document.table()->createCell(0, 0)->setValueFromText(QStringLiteral("<script>alert(1)</script>shown"));
        auto window = windowOver(document);
        window->filePrintPreview();
        // A QPointer turns null when its object is deleted, which is how the last check can tell
        // that the preview is gone.
        QPointer<QTextBrowser> preview = window->previewWindow();
        QVERIFY(preview);
        QVERIFY(preview->isWindow());
        QVERIFY(preview->toPlainText().contains(QLatin1String("shown")));
        QVERIFY(!preview->openLinks());
        // No events are processed between this and the check, so the preview has to be deleted
        // together with the window and not by a later event.
        window.reset();
        QVERIFY(!preview);
    }
};

ORBEL_TEST_MAIN(TestTableEditFiles)
#include "tst_tableeditfiles.moc"
