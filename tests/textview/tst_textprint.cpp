// The text view prints the map as it reads it: pages of the laid-out text
// with the style's header and footer, read back from a real PDF by poppler's
// tools; the text idea window and the read-only view print their text.
#include "core/global/ideanodetypes.h"
#include "editing/docui/ideatableeditmainwidget.h"
#include "editing/docui/ideatexteditmainwidget.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/settings/documentprintsettings.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "model/tableinterface.h"
#include "tables/model/table.h"
#include "tables/tablesregistration.h"
#include "tests/support/testenvironment.h"
#include "tests/textview/helper_printedpages.h"
#include "tests/textview/helper_textwindow.h"
#include "textview/view/texteditimpl.h"
#include "textview/view/textviewimpl.h"
#include "windows/docwindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Orbel;
using Document::IdeaNode;
using Test::PrintedPages;
using Test::TextWindowFixture;

namespace {

// Prints a three-chapter book from the text view onto pages of 500 by 400 and checks the result,
// either in the pictures themselves or in the words and positions read back from a PDF. Before a
// test runs, init() builds a new window and document with empty header and footer cells; the test
// then sets the style it needs. PRINT_OR_SKIP calls printView(), which runs the preparing pass
// first when the view asks for it. The last two tests print through idea windows and a read-only
// view on the same document.
const QRect pageRect(0, 0, 500, 400);

QString paragraphs(const QString& topic, int count)
{
    QString html;
    for (int i = 0; i < count; ++i)
        html += QStringLiteral("<p>%1 line %2 runs on about the harbour and its ships.</p>").arg(topic).arg(i + 1);
    return html;
}

// The first line of a printed page that holds text.
QString firstLine(const QString& page)
{
    for (const QString& line : page.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            return line.simplified();
    }
    return {};
}

// The rows of the page that a rule crosses: most of their width dark.
QList<int> ruleRows(const QPicture& page, const QRect& rect)
{
    // A new QImage holds undefined pixels and the picture paints just its own marks, so the white
    // fill is what makes an untouched row count as light.
    QImage image(rect.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.drawPicture(0, 0, page);
    }
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        int dark = 0;
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
        // For a page 500 wide the limit is 300, so a row needs at least 301 dark pixels. Text has
        // gaps between its letters and words, which keeps its rows below that, while a rule runs
        // on without a break.
        if (dark > image.width() * 6 / 10)
            rows.append(y);
    }
    return rows;
}

} // namespace

// The members are filled anew by init() before each test function and each data row. Window and
// view sit in guarded pointers because one test deletes the window while the view is printing;
// both then read as null instead of pointing to freed memory.
class tst_TextPrint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void footerNumbersEveryPage_data();
    void footerNumbersEveryPage();
    void macros_data();
    void macros();
    void leftAndRightChangePlacesOnEvenPages();
    void laterHeaderStartKeepsTheBodyBelowTheBand();
    void rules_data();
    void rules();
    void chapterOfEveryPage();
    void needsPagePreparation_data();
    void needsPagePreparation();
    void pageWithoutRoomPrintsNothing();
    void runEndsWithThePagesMadeSoFar_data();
    void runEndsWithThePagesMadeSoFar();
    void windowAndReadOnlyViewPrintTheirText();
    void tableWindowPrintsItsTable();

private:
    // Prints the view's pages and reads them back; skips without poppler.
    bool printView(PrintedPages* printed);
    Document::TextViewStyle* style() const { return m_document->documentSettings()->textViewStyle(); }

    std::unique_ptr<TextWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_folder;
    QPointer<DocWindowMan::DocWindow> m_window;
    Document::DocumentObj* m_document = nullptr;
    QPointer<TView::TextEditImpl> m_view;
    // Holds the central idea first and the three chapters after it in document order, which
    // chapterOfEveryPage() relies on.
    QList<IdeaNode*> m_chapters;
};

void tst_TextPrint::init()
{
    m_fixture = std::make_unique<TextWindowFixture>();
    m_folder = std::make_unique<QTemporaryDir>();
    m_window = TextWindowFixture::openWindow();
    QVERIFY(m_window);
    m_document = TextWindowFixture::documentOf(m_window);
    m_view = TextWindowFixture::textViewOf(m_window);
    QVERIFY(m_view);
    // A book of three chapters, several pages long.
    IdeaNode* book = Test::addIdea(m_document, QStringLiteral("Book"));
    book->setText(paragraphs(QStringLiteral("Preface"), 4));
    m_chapters = {book};
    for (const QString& title : {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}) {
        IdeaNode* chapter = Test::addSubIdea(book, title);
        // With the preface and the notes this makes 4 + 3 * (14 + 3) = 55 paragraphs, enough for
        // the three pages or more that several tests insist on.
        chapter->setText(paragraphs(title, 14));
        Test::addSubIdea(chapter, title + QStringLiteral(" notes"))->setText(paragraphs(QStringLiteral("Note"), 3));
        m_chapters.append(chapter);
    }
    m_document->setTitle(QStringLiteral("Survey"));
    // Empties the six cells whatever the style came with, so the text a test finds in a band is
    // what that test put there.
    for (auto setter : {&Document::TextViewStyle::setHeaderLeft, &Document::TextViewStyle::setHeaderCentre,
                         &Document::TextViewStyle::setHeaderRight, &Document::TextViewStyle::setFooterLeft,
                         &Document::TextViewStyle::setFooterCentre, &Document::TextViewStyle::setFooterRight})
        (style()->*setter)(QString());
}

void tst_TextPrint::cleanup()
{
    m_chapters.clear();
    m_fixture.reset();
    m_folder.reset();
}

// Fails when the tools are missing, when the PDF cannot be made, or when it has another number of
// pages than the view produced, so a lost or added page is noticed even in a test that looks at
// something else.
bool tst_TextPrint::printView(PrintedPages* printed)
{
    const QStringList missing = PrintedPages::missingTools();
    if (!missing.isEmpty()) {
        qWarning("not installed: %s (tools/install-deps.sh installs them)", qPrintable(missing.join(u", ")));
        return false;
    }
    // Has to come before pages(): chapter titles, a table of contents and images depend on a first
    // pass over the layout. It gets the same rectangle as the print, because page breaks found for
    // another size would not match.
    if (m_view->needsPagePreparation())
        m_view->preparePages(pageRect);
    const QList<QPicture> pages = m_view->pages(pageRect, false, nullptr);
    const bool ok = printed->print(pages, pageRect, m_folder->filePath(QStringLiteral("view.pdf")));
    if (!ok)
        qWarning("%s", qPrintable(printed->errorString()));
    return ok && printed->pageCount() == pages.size();
}

// A macro because QSKIP and QVERIFY2 leave the function they stand in by a plain return; inside a
// helper they would end just the helper and the test would run on. The tools are asked for first,
// so a machine without them skips the test rather than failing it.
#define PRINT_OR_SKIP(printed)                                                                                     \
    do {                                                                                                           \
        if (!PrintedPages::missingTools().isEmpty())                                                               \
            QSKIP("poppler's pdftotext and pdfinfo are not installed");                                            \
        QVERIFY2(printView(&printed), qPrintable(printed.errorString()));                                          \
    } while (false)

void tst_TextPrint::footerNumbersEveryPage_data()
{
    QTest::addColumn<QString>("footer");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "Page %pageno% of %nopages%"
                           << "Survey";
    // The macro stands in an attribute as well as in the text. The tag itself does not print, so
    // the visible footer is the same as in the first row.
    QTest::newRow("the number in a tag too") << "<a href=\"#p%pageno%\">Page %pageno%</a> of %nopages%"
                                             << "Survey";
    // A private-use character in a value, as a page number stands in for
    // while a band is laid out.
    QTest::newRow("an unusual title") << "Page %pageno% of %nopages%" << QStringLiteral("Survey\uE000");
}

void tst_TextPrint::footerNumbersEveryPage()
{
    QFETCH(QString, footer);
    QFETCH(QString, title);
    m_document->setTitle(title);
    style()->setFooterCentre(footer);
    PrintedPages printed;
    PRINT_OR_SKIP(printed);
    const int count = printed.pageCount();
    QVERIFY2(count >= 3, qPrintable(QString::number(count)));
    // Kept beside the test for a look at the pages.
    if (QTest::currentDataTag() == QLatin1String("plain")) {
        const QString kept = QCoreApplication::applicationDirPath() + QStringLiteral("/tst_textprint-footer.pdf");
        // QFile::copy() does not overwrite, so a copy from an earlier run has to go first. There
        // may be none, which is why the result is not looked at.
        QFile::remove(kept);
        QVERIFY(QFile::copy(m_folder->filePath(QStringLiteral("view.pdf")), kept));
    }
    // Pages are indexed from 0 but numbered from 1: in a print of 7 pages, index 0 must hold "Page
    // 1 of 7". The total has to be right on the first page already, before the later ones are
    // drawn.
    for (int page = 0; page < count; ++page)
        QVERIFY2(printed.text(page).contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(count)),
                 qPrintable(printed.text(page)));
}

void tst_TextPrint::macros_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("expected");
    QTest::newRow("author and title") << "%author%: %title%"
                                      << "Survey"
                                      << "Ann Lee"
                                      << "Ann Lee: Survey";
    // An empty author takes the separator after it along; otherwise the line would read ":
    // Survey".
    QTest::newRow("no author: the colon goes with it") << "%author%: %title%"
                                                       << "Survey" << QString() << "Survey";
    QTest::newRow("the user's own tags stay") << "<b>%title%</b> by %author%"
                                              << "Survey"
                                              << "Ann"
                                              << "Survey by Ann";
    // The document's texts are printed as they are written, never read as
    // markup that loads anything.
    QTest::newRow("markup in the title prints literally") << "%title%"
                                                          << "<b>A&B</b><img src=\"file:///x.png\">"
                                                          << QString() << "<b>A&B</b><img src=\"file:///x.png\">";
}

void tst_TextPrint::macros()
{
    QFETCH(QString, cell);
    QFETCH(QString, title);
    QFETCH(QString, author);
    QFETCH(QString, expected);
    m_document->setTitle(title);
    m_document->setAuthor(author);
    style()->setHeaderLeft(cell);
    PrintedPages printed;
    PRINT_OR_SKIP(printed);
    // pdftotext may break a long cell; the words stay in order.
    const QString withoutSpace = QString(printed.text(0)).remove(QRegularExpression(QStringLiteral("\\s")));
    // Either the first line matches as it stands, or the page begins with the expected words once
    // blanks and line breaks are removed from both. "Ann Lee: Survey" broken after the colon
    // passes the second way, as "AnnLee:Survey".
    QVERIFY2(firstLine(printed.text(0)) == expected
                 || withoutSpace.startsWith(QString(expected).remove(QRegularExpression(QStringLiteral("\\s")))),
             qPrintable(printed.text(0)));
}

void tst_TextPrint::leftAndRightChangePlacesOnEvenPages()
{
    style()->setHeaderLeft(QStringLiteral("Leftcell"));
    style()->setHeaderRight(QStringLiteral("Rightcell"));
    style()->setSwapHeaderFooterLeftRight(true);
    PrintedPages printed;
    PRINT_OR_SKIP(printed);
    QVERIFY(printed.pageCount() >= 3);
    auto leftOf = [&](int page, const QString& word) {
        for (const Test::PrintedWord& printedWord : printed.words(page)) {
            if (printedWord.text == word)
                return printedWord.box.left();
        }
        return -1.0;
    };
    const double middle = printed.pageWidth() / 2;
    // Index 0 is page 1, an odd page, where the cells keep their sides. A word that is not found
    // gives -1, which also lies left of the middle, so the lower bound is needed to notice it.
    QVERIFY(leftOf(0, QStringLiteral("Leftcell")) >= 0 && leftOf(0, QStringLiteral("Leftcell")) < middle);
    QVERIFY(leftOf(1, QStringLiteral("Leftcell")) > middle);
    QVERIFY(leftOf(1, QStringLiteral("Rightcell")) < middle);
    QVERIFY(leftOf(2, QStringLiteral("Leftcell")) >= 0 && leftOf(2, QStringLiteral("Leftcell")) < middle);
}

// Prints the same book with the header from page 1 and then from page 2, and compares where the
// body starts on page 1. The band's space has to stay reserved on a page that shows no header, or
// the body would move up.
void tst_TextPrint::laterHeaderStartKeepsTheBodyBelowTheBand()
{
    style()->setHeaderCentre(QStringLiteral("Topline"));
    auto bookTop = [](const PrintedPages& printed) {
        for (const Test::PrintedWord& word : printed.words(0)) {
            if (word.text == QLatin1String("Book"))
                return word.box.top();
        }
        return -1.0;
    };
    PrintedPages fromFirst;
    PRINT_OR_SKIP(fromFirst);
    QVERIFY(fromFirst.text(0).contains(QStringLiteral("Topline")));

    style()->setHeaderStartPage(2);
    PrintedPages fromSecond;
    PRINT_OR_SKIP(fromSecond);
    QVERIFY(!fromSecond.text(0).contains(QStringLiteral("Topline")));
    QVERIFY(fromSecond.text(1).contains(QStringLiteral("Topline")));
    // Two missing words would give -1 twice and compare equal, so the position must be shown to be
    // real first.
    QVERIFY(bookTop(fromSecond) > 0);
    QCOMPARE(bookTop(fromSecond), bookTop(fromFirst));
}

void tst_TextPrint::rules_data()
{
    QTest::addColumn<bool>("headerRule");
    QTest::addColumn<bool>("footerRule");
    QTest::newRow("under the header") << true << false;
    QTest::newRow("above the footer") << false << true;
    // Guards the measurement itself: with both rules off, no row of header, body or footer text
    // may be taken for a rule.
    QTest::newRow("none") << false << false;
}

void tst_TextPrint::rules()
{
    QFETCH(bool, headerRule);
    QFETCH(bool, footerRule);
    style()->setHeaderCentre(QStringLiteral("Head"));
    style()->setFooterCentre(QStringLiteral("Foot"));
    style()->setHeaderAddHorizontalLine(headerRule);
    style()->setFooterAddHorizontalLine(footerRule);
    int headerHeight = 0;
    // The header's height comes back through the pointer and, with the body's height, divides the
    // page. With a header of 30 and a body of 340, rows 0 to 29 are header, 30 to 369 body, and
    // 370 onwards footer.
    const QRect body = style()->pageBodyRect(pageRect, &headerHeight);
    const QList<QPicture> pages = m_view->pages(pageRect, false, nullptr);
    QVERIFY(!pages.isEmpty());
    const QList<int> rows = ruleRows(pages.first(), pageRect);
    const bool inHeader = std::any_of(rows.cbegin(), rows.cend(), [&](int y) { return y < headerHeight; });
    const bool inFooter
        = std::any_of(rows.cbegin(), rows.cend(), [&](int y) { return y >= headerHeight + body.height(); });
    const bool inBody = std::any_of(rows.cbegin(), rows.cend(),
                                    [&](int y) { return y >= headerHeight && y < headerHeight + body.height(); });
    QCOMPARE(inHeader, headerRule);
    QCOMPARE(inFooter, footerRule);
    QVERIFY(!inBody);
}

void tst_TextPrint::chapterOfEveryPage()
{
    style()->setHeaderLeft(QStringLiteral("%chapterid% %chaptertitle%"));
    QVERIFY(m_view->needsPagePreparation());
    PrintedPages printed;
    PRINT_OR_SKIP(printed);
    // The chapter heads are the central idea and its level 2 ideas; each page
    // belongs to the last one that starts on it or before.
    for (int page = 1; page <= printed.pageCount(); ++page) {
        const IdeaNode* chapter = m_chapters.first();
        // There is no break, so a later head overwrites an earlier one and the last that qualifies
        // wins. If Alpha starts on page 1 and both Beta and Gamma on page 3, page 2 belongs to
        // Alpha and page 3 to Gamma. Page numbers below 1 are passed over.
        for (const IdeaNode* head : std::as_const(m_chapters)) {
            if (head->pageNumber() >= 1 && head->pageNumber() <= page)
                chapter = head;
        }
        // With an empty heading id the text would start with a blank, which simplified() removes,
        // as firstLine() does on the printed side.
        const QString expected = QStringLiteral("%1 %2").arg(chapter->headingIdString(0), chapter->title());
        QCOMPARE(firstLine(printed.text(page - 1)), expected.simplified());
    }
    // Otherwise the loop could pass with the whole book on one page number, showing nothing about
    // a change of chapter.
    QVERIFY(m_chapters.last()->pageNumber() > 1);
}

void tst_TextPrint::needsPagePreparation_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("footer");
    QTest::addColumn<bool>("needed");
    QTest::newRow("a table of contents") << int(Document::IdeaNodeTypes::TOC) << QString() << true;
    QTest::newRow("an image") << int(Document::IdeaNodeTypes::Image) << QString() << true;
    QTest::newRow("chaptertitle in a footer") << int(Document::IdeaNodeTypes::Text)
                                              << QStringLiteral("%chaptertitle%") << true;
    QTest::newRow("none") << int(Document::IdeaNodeTypes::Text) << QStringLiteral("%pageno%") << false;
}

void tst_TextPrint::needsPagePreparation()
{
    QFETCH(int, kind);
    QFETCH(QString, footer);
    QFETCH(bool, needed);
    Test::addSubIdea(m_chapters.first(), QStringLiteral("Extra"))->setIdeaType(kind);
    style()->setFooterRight(footer);
    QCOMPARE(m_view->needsPagePreparation(), needed);
}

void tst_TextPrint::pageWithoutRoomPrintsNothing()
{
    // Header and footer bands taller than the page leave no body.
    QFont huge = style()->headerFont();
    huge.setPointSize(200);
    style()->setHeaderFont(huge);
    style()->setHeaderCentre(QStringLiteral("%title%"));
    // Listening starts before the preparing pass, so the single message expected below covers both
    // calls: the view may not say it once for each.
    QSignalSpy log(m_view.data(), &DocWindowMan::DocViewFrame::logMessage);
    m_view->preparePages(pageRect);
    QVERIFY(m_view->pages(pageRect, false, nullptr).isEmpty());
    QCOMPARE(log.size(), 1);
    QVERIFY(log.first().at(1).toString().contains(QStringLiteral("Nothing printed")));
}

void tst_TextPrint::runEndsWithThePagesMadeSoFar_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("cancelled") << "cancel";
    QTest::newRow("window closed") << "close";
    QTest::newRow("document replaced") << "replace";
}

// Interrupts a print from inside: a queued call cancels it, deletes the window or takes the
// document away while pages() is still running. The call must still return, with fewer pages than
// the full run counted beforehand.
void tst_TextPrint::runEndsWithThePagesMadeSoFar()
{
    QFETCH(QString, what);
    style()->setFooterCentre(QStringLiteral("%pageno%"));
    const int all = m_view->pages(pageRect, false, nullptr).size();
    QVERIFY(all >= 3);
    QProgressDialog progress;
    // Runs on the first page's turn of the event loop.
    QMetaObject::invokeMethod(
        this,
        [&] {
            if (what == QLatin1String("cancel"))
                progress.cancel();
            else if (what == QLatin1String("close"))
                delete m_window.data();
            else
                m_view->setDoc(nullptr);
        },
        Qt::QueuedConnection);
    const QPointer<TView::TextEditImpl> view(m_view);
    const QList<QPicture> pages = view->pages(pageRect, false, &progress);
    QVERIFY(pages.size() < all);
    QCOMPARE(progress.labelText(), QStringLiteral("Printing..."));
    QCOMPARE(view.isNull(), what == QLatin1String("close"));
}

void tst_TextPrint::windowAndReadOnlyViewPrintTheirText()
{
    if (!PrintedPages::missingTools().isEmpty())
        QSKIP("poppler's pdftotext and pdfinfo are not installed");
    IdeaNode* alpha = m_chapters.at(1);
    alpha->setText(paragraphs(alpha->title(), 40));
    DocUI::IdeaTextEditMainWidget window(alpha, m_window->container(), m_document, 0, nullptr, alpha->title(), -1);
    QCOMPARE(window.documentName(), m_document->caption());
    QVERIFY(window.printSettings());
    const QList<QPicture> windowPages = window.pages(pageRect, false, nullptr);
    // Used for two prints in turn, so the checks on the window's pages must stand before the
    // read-only view is printed.
    PrintedPages printed;
    QVERIFY2(printed.print(windowPages, pageRect, m_folder->filePath(QStringLiteral("window.pdf"))),
             qPrintable(printed.errorString()));
    QVERIFY(printed.pageCount() >= 2);
    QVERIFY(printed.text(0).contains(QStringLiteral("Alpha line 1 runs on")));
    QVERIFY(printed.text(printed.pageCount() - 1).contains(QStringLiteral("Alpha line 40 runs on")));

    TView::TextViewImpl readOnly(nullptr, "tview", {}, m_window->container(), m_document);
    const QList<QPicture> viewPages = readOnly.pages(pageRect, false, nullptr);
    QVERIFY2(printed.print(viewPages, pageRect, m_folder->filePath(QStringLiteral("readonly.pdf"))),
             qPrintable(printed.errorString()));
    QVERIFY(printed.pageCount() >= 3);
    QVERIFY(printed.text(0).contains(QStringLiteral("Book")));
    QVERIFY(printed.pageTexts().join(QString()).contains(QStringLiteral("Gamma notes")));
}

void tst_TextPrint::tableWindowPrintsItsTable()
{
    TableLib::registerTablesLibrary();
    // A guard that takes the factory away again on whichever return ends the test, a failed check
    // or a skip included. The pointer is just a token: unique_ptr calls its deleter only for a
    // non-null pointer, and this deleter ignores the value.
    const std::unique_ptr<void, void (*)(void*)> unregister(this, [](void*) { Document::setTableFactory({}); });
    IdeaNode* figures = Test::addSubIdea(m_chapters.first(), QStringLiteral("Figures"));
    figures->setIdeaType(Document::IdeaNodeTypes::Table);
    auto* table = qobject_cast<TableLib::Table*>(figures->ensureTable());
    QVERIFY(table);
    QList<QStringList> rows;
    for (int row = 1; row <= 80; ++row)
        rows.append({QStringLiteral("Harbour%1").arg(row), QStringLiteral("Ships"), QString::number(row * 7)});
    table->setTextGrid(rows, true);
    DocUI::IdeaTableEditMainWidget window(figures, m_window->container(), m_document, 0, nullptr, figures->title(),
                                          -1);
    QCOMPARE(window.documentName(), m_document->caption());
    QVERIFY(!window.needsPagePreparation());
    // Tables print across the page.
    QCOMPARE(window.preferredOrientation(), 1);
    UIUtil::PrintSettings* settings = window.printSettings();
    QVERIFY(settings);
    QCOMPARE(int(settings->pageOrientation()), 1);
    QSignalSpy messages(&window, &TableEditUI::TableEditMainWidget::message);
    window.logPrintMessage(8, QStringLiteral("a note"));
    QCOMPARE(messages.size(), 1);

    // Made and counted before the tools are asked for, so this much is tested without poppler too.
    const QList<QPicture> pages = window.pages(pageRect, false, nullptr);
    QVERIFY(pages.size() >= 2);
    if (!PrintedPages::missingTools().isEmpty())
        QSKIP("poppler's pdftotext and pdfinfo are not installed");
    PrintedPages printed;
    QVERIFY2(printed.print(pages, pageRect, m_folder->filePath(QStringLiteral("table.pdf"))),
             qPrintable(printed.errorString()));
    QCOMPARE(printed.pageCount(), pages.size());
    QVERIFY2(printed.text(0).contains(QRegularExpression(QStringLiteral("Harbour1\\s+Ships\\s+7\\b"))),
             qPrintable(printed.text(0)));
    const QString last = printed.text(printed.pageCount() - 1);
    QVERIFY2(last.contains(QRegularExpression(QStringLiteral("Harbour80\\s+Ships\\s+560"))), qPrintable(last));
    // Every row printed once, none lost between pages.
    const QString all = printed.pageTexts().join(QString());
    // The word boundaries keep Harbour1 from being counted in Harbour10 to Harbour19. A count of 0
    // means a lost row, 2 a row printed twice.
    for (int row = 1; row <= 80; ++row)
        QCOMPARE(all.count(QRegularExpression(QStringLiteral("\\bHarbour%1\\b").arg(row))), 1);
}

ORBEL_TEST_MAIN(tst_TextPrint)
#include "tst_textprint.moc"
