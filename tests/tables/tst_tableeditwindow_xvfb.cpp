// The table editor window in a real window on an X server (Xvfb), driven as
// a user drives it (xdotool): a workbook written by LibreOffice opened with
// the real file dialog, its second sheet chosen in the sheet dialog, a cell
// made bold with Ctrl+B, the table saved as CSV and as HTML and the CSV
// opened again; then read-only, typing and Delete change nothing.
// Screenshots are saved beside the test.
//
// Run headless, the test starts itself again under xvfb-run on the xcb
// platform and passes when that run passes.
#include "tables/editor/tableeditmainwidget.h"
#include "tables/editor/tableview.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tests/support/libreoffice.h"
#include "tests/support/testenvironment.h"
#include "tests/tables/helper_tabledocument.h"
#include "tests/support/xserver.h"
#include "tests/tables/helper_tableeditwindow.h"
#include "tests/tables/helper_xlsxpackage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <memory>

using Orbel::TableEditUI::TableEditMainWidget;
using Orbel::TableLib::Table;
using Orbel::TableLib::TableCell;

using Orbel::Test::clickAt;
using Orbel::Test::keys;
using Orbel::Test::type;
using Orbel::Test::xdotool;

namespace {

void focusWindow(QWidget* window)
{
    xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window->winId()) });
    window->activateWindow();
}

QString shown(const Table* table, int row, int column)
{
    const TableCell* cell = table->cellAt(row, column);
    return cell ? cell->displayText() : QString();
}

// Answers the modal dialogs the window runs as a user would: the file
// dialog gets the path typed into its name field, the sheet dialog the
// next entry. The dialogs run their own event loops, so the answers come
// from a timer inside them.
class DialogUser : public QObject
{
public:
    DialogUser()
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogUser::look);
        m_timer.start(200);
    }

    QString path;
    int sheetSteps = 0;
    QStringList seen;

private:
    void look()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog == m_handled)
            return;
        if (!dialog->isVisible())
            return;
        m_handled = dialog;
        seen.append(QString::fromLatin1(dialog->metaObject()->className()));
        focusWindow(dialog);
        if (qobject_cast<QFileDialog*>(dialog)) {
            type(path);
            keys({ QStringLiteral("Return") });
        } else if (qobject_cast<QInputDialog*>(dialog)) {
            for (int i = 0; i < sheetSteps; ++i)
                keys({ QStringLiteral("Down") });
            keys({ QStringLiteral("Return") });
        }
    }

    QTimer m_timer;
    QPointer<QWidget> m_handled;
};

// Clicks the button of the box shown (the program's boxes do not block).
bool clickBoxButton(QMessageBox::StandardButton which)
{
    QMessageBox* box = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<QMessageBox*>(widget); candidate && candidate->isVisible())
            box = candidate;
    }
    if (!box || !box->button(which))
        return false;
    focusWindow(box);
    QAbstractButton* button = box->button(which);
    clickAt(button->mapToGlobal(button->rect().center()));
    return true;
}

QByteArray workbook(const QTemporaryDir& folder)
{
    QFile source(folder.filePath(QStringLiteral("book.fods")));
    if (!Orbel::Test::sofficeProgram().isEmpty() && source.open(QIODevice::WriteOnly)) {
        source.write(Orbel::Test::flatSpreadsheet(
                         QString(),
                         QStringLiteral(
                             "<table:table table:name=\"Erste\"><table:table-row><table:table-cell office:value-type=\"string\">"
                             "<text:p>first</text:p></table:table-cell></table:table-row></table:table>"
                             "<table:table table:name=\"Zweite\"><table:table-row><table:table-cell office:value-type=\"string\">"
                             "<text:p>Apples</text:p></table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"12\"/>"
                             "</table:table-row><table:table-row><table:table-cell office:value-type=\"string\"><text:p>Pears</text:p>"
                             "</table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"30\"/></table:table-row>"
                             "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Sum</text:p></table:table-cell>"
                             "<table:table-cell table:formula=\"of:=SUM([.B1:.B2])\" office:value-type=\"float\"/></table:table-row>"
                             "</table:table>"))
                         .toUtf8());
        source.close();
        QString error;
        QFile made(folder.filePath(QStringLiteral("book.xlsx")));
        if (Orbel::Test::convertWithLibreOffice(source.fileName(), QStringLiteral("xlsx"), folder.path(), &error)
            && made.open(QIODevice::ReadOnly))
            return made.readAll();
    }
    Orbel::Test::XlsxBook book;
    book.sheetNames = QStringList{ QStringLiteral("Erste"), QStringLiteral("Zweite") };
    book.sheetXml = QStringList{
        Orbel::Test::sheetXml(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>first</t></is></c></row>)"),
        Orbel::Test::sheetXml(
            R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Apples</t></is></c><c r="B1"><v>12</v></c></row>)"
            R"(<row r="2"><c r="A2" t="inlineStr"><is><t>Pears</t></is></c><c r="B2"><v>30</v></c></row>)"
            R"(<row r="3"><c r="A3" t="inlineStr"><is><t>Sum</t></is></c><c r="B3"><f>SUM(B1:B2)</f><v>42</v></c></row>)")
    };
    return Orbel::Test::xlsxPackage(book);
}

} // namespace

class TestTableEditWindowXvfb : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    std::unique_ptr<Orbel::Test::TableDocument> m_doc;
    std::unique_ptr<TableEditMainWidget> m_window;

    Table* table() const { return m_doc->table(); }

    void screenshot(const char* name)
    {
        m_window->repaint();
        QCoreApplication::processEvents();
        m_window->screen()->grabWindow(0).save(QCoreApplication::applicationDirPath()
                                               + QStringLiteral("/tst_tableeditwindow_xvfb_%1.png").arg(QLatin1String(name)));
    }

    QPoint cellPoint(int row, int column) const
    {
        Orbel::TableEditUI::TableView* view = m_window->tableEdit()->view();
        return view->viewport()->mapToGlobal(view->visualRect(table()->index(row, column)).center());
    }

    // Opens the file through Ctrl+O, the file dialog and, for a table with
    // data, the overwrite question.
    void openThroughDialog(DialogUser& user, const QString& path)
    {
        user.path = path;
        focusWindow(m_window.get());
        keys({ QStringLiteral("ctrl+o") });
        QTRY_VERIFY_WITH_TIMEOUT(clickBoxButton(QMessageBox::Yes), 20000);
    }

    void saveThroughDialog(DialogUser& user, const QString& path)
    {
        user.path = path;
        QWidget* button = m_window->fileToolBar()->widgetForAction(m_window->saveAsAction());
        QVERIFY(button);
        clickAt(button->mapToGlobal(button->rect().center()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 20000);
    }

private slots:
    void initTestCase()
    {
        if (!Orbel::Test::onXcb())
            return;
        Orbel::Test::startTableEditServices();
        QFile book(m_folder.filePath(QStringLiteral("Haushalt.xlsx")));
        QVERIFY(book.open(QIODevice::WriteOnly));
        book.write(workbook(m_folder));
        book.close();
        m_doc = std::make_unique<Orbel::Test::TableDocument>(10, 5);
        m_window = std::make_unique<TableEditMainWidget>(m_doc->idea, nullptr, nullptr, table(), -1, nullptr, nullptr, true);
        m_window->setWindowTitle(QStringLiteral("Table Editor"));
        m_window->resize(1000, 700);
        m_window->move(0, 0);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        focusWindow(m_window.get());
        QTRY_VERIFY(m_window->isActiveWindow());
    }

    void cleanupTestCase()
    {
        if (!Orbel::Test::onXcb())
            return;
        m_window.reset();
        m_doc.reset();
        Orbel::Test::stopTableEditServices();
    }

    // Headless: the same test again on an X server of its own.
    void underAnXServer()
    {
        Orbel::Test::passesUnderXServer(QStringLiteral("tst_tableeditwindow_xvfb"), { "TestTableEditWindowXvfb::aUsersSession()" });
    }

    void aUsersSession()
    {
        if (!Orbel::Test::onXcb())
            QSKIP("runs on the X server (see underAnXServer)");
        DialogUser user;

        // The workbook through the file dialog; the second sheet chosen.
        user.sheetSteps = 1;
        openThroughDialog(user, m_folder.filePath(QStringLiteral("Haushalt.xlsx")));
        QTRY_COMPARE_WITH_TIMEOUT(shown(table(), 0, 0), QStringLiteral("Apples"), 20000);
        QCOMPARE(shown(table(), 2, 1), QStringLiteral("42"));
        QVERIFY(user.seen.contains(QStringLiteral("QInputDialog")));
        screenshot("opened");

        // A cell made bold with Ctrl+B.
        focusWindow(m_window.get());
        clickAt(cellPoint(0, 0));
        QTRY_COMPARE(m_window->tableEdit()->currentCursor().toString(), QStringLiteral("A1"));
        keys({ QStringLiteral("ctrl+b") });
        QTRY_VERIFY(table()->cellAt(0, 0)->font().bold());
        QVERIFY(m_window->boldAction()->isChecked());
        screenshot("bold");

        // Saved as CSV and as HTML through the save dialog.
        const QString csv = m_folder.filePath(QStringLiteral("Haushalt.csv"));
        saveThroughDialog(user, csv);
        QFile written(csv);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains("Apples,12"));
        saveThroughDialog(user, m_folder.filePath(QStringLiteral("Haushalt.html")));

        // The CSV opened again replaces the table.
        table()->createCell(5, 3)->setValueFromText(QStringLiteral("extra"));
        openThroughDialog(user, csv);
        QTRY_VERIFY_WITH_TIMEOUT(!table()->cellAt(5, 3), 20000);
        QCOMPARE(shown(table(), 1, 0), QStringLiteral("Pears"));
        screenshot("reopened");

        // Read-only: typing, Delete and Ctrl+B change nothing.
        m_window->setReadOnly(true);
        const QString before = table()->toXmlString();
        focusWindow(m_window.get());
        clickAt(cellPoint(1, 0));
        QTRY_COMPARE(m_window->tableEdit()->currentCursor().toString(), QStringLiteral("A2"));
        QGuiApplication::clipboard()->clear();
        type(QStringLiteral("typed"));
        keys({ QStringLiteral("Return"), QStringLiteral("Delete"), QStringLiteral("ctrl+b"), QStringLiteral("ctrl+v") });
        // Copying still works, and comes last: once it has, every key
        // before it has been handled.
        keys({ QStringLiteral("ctrl+c") });
        QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->mimeData()
                                     && !QGuiApplication::clipboard()->mimeData()->formats().isEmpty(),
                                 10000);
        QCOMPARE(table()->toXmlString(), before);
        QVERIFY(m_window->fileToolBar()->isHidden());
        screenshot("readonly");
    }
};

ORBEL_TEST_MAIN(TestTableEditWindowXvfb)
#include "tst_tableeditwindow_xvfb.moc"
