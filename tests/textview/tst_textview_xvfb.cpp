// The text view as a user drives it on an X server (Xvfb), with the mouse
// and keys sent through the server (xdotool):
// - a click in a chapter's title selects it and gives the text view the
//   status commands, Done marks it, and Undo takes the marker off again;
// - the Text View settings page, shown in a dialog, gets a footer typed in
//   and a heading colour picked in the colour dialog; after OK the text
//   view's second-level headings show the colour, and the pages the view
//   prints carry the footer, numbered, on every page.
// Screenshots of each step are saved beside the test executable.
//
// Run headless, the test starts itself again under xvfb-run on the xcb
// platform and passes when that run passes.
#include "app/base/container.h"
#include "app/opman/operationmanager.h"
#include "editing/ideastatusman/ideastatusmanager.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "tests/support/buttonfor.h"
#include "tests/support/testenvironment.h"
#include "tests/support/xserver.h"
#include "tests/textview/helper_printedpages.h"
#include "tests/textview/helper_textwindow.h"
#include "textview/blocks/ideaeditor.h"
#include "textview/settings/fontlistitem.h"
#include "textview/settings/tviewsettingsdialog.h"
#include "textview/settings/tviewsettingssubdialogfactory.h"
#include "textview/view/texteditimpl.h"
#include "windows/docwindow.h"
#include "windows/ribbon/ribbonbutton.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPicture>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

using namespace Orbel;
using Document::IdeaNode;
using Test::TextWindowFixture;

namespace {

constexpr int doneMarker = 2;
const QColor headingColour(0xc0, 0x30, 0x10);
const QString footer = QStringLiteral("Page %pageno% of %nopages%");

// The window as the screen shows it, kept as <name>.png beside the test.
// Pending paints are done first, so that the picture shows the last step.
void keepScreen(QWidget* window, const QString& name)
{
    QCoreApplication::sendPostedEvents();
    window->repaint();
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/tst_textview_xvfb-%1.png").arg(name);
    QVERIFY2(QGuiApplication::primaryScreen()->grabWindow(window->winId()).save(path), qPrintable(path));
}

// A click in the middle of the widget, through the X server.
void clickOn(const QWidget* widget, QPoint at = QPoint(-1, -1))
{
    if (at.x() < 0)
        at = widget->rect().center();
    Test::clickAt(widget->mapToGlobal(at));
}

// The keyboard to the window, as a window manager would give it.
void focusWindow(QWidget* window)
{
    Test::xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window->winId()) });
    window->activateWindow();
}

// The colour the title of the block shows its text in.
QColor titleColour(TView::IdeaEditor* editor)
{
    if (!editor || !editor->titleTextEdit())
        return {};
    QTextCursor cursor(editor->titleTextEdit()->document());
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat().foreground().color();
}

} // namespace

class tst_TextViewXvfb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void underAnXServer();
    void statusSetAndUndone();
    void settingsPageReachesViewAndPages();

private:
    // Scrolls the block into view and waits until its title stands still.
    QTextEdit* settledTitle(IdeaNode* idea);

    std::unique_ptr<TextWindowFixture> m_fixture;
    QPointer<DocWindowMan::DocWindow> m_window;
    Document::DocumentObj* m_document = nullptr;
    QPointer<TView::TextEditImpl> m_view;
    IdeaNode* m_book = nullptr;
    QList<IdeaNode*> m_chapters;
};

void tst_TextViewXvfb::initTestCase()
{
    if (!Test::onXcb())
        return;
    m_fixture = std::make_unique<TextWindowFixture>();
    m_window = TextWindowFixture::openWindow();
    QVERIFY(m_window);
    m_document = TextWindowFixture::documentOf(m_window);
    m_view = TextWindowFixture::textViewOf(m_window);
    QVERIFY(m_view);
    m_book = Test::addIdea(m_document, QStringLiteral("Voyage"));
    for (const QString& title : { QStringLiteral("Harbour"), QStringLiteral("Open Sea"), QStringLiteral("Landfall") }) {
        IdeaNode* chapter = Test::addSubIdea(m_book, title);
        QString body;
        for (int line = 1; line <= 14; ++line)
            body += QStringLiteral("<p>%1: line %2 of the log, wind and water as they were.</p>").arg(title).arg(line);
        chapter->setText(body);
        m_chapters.append(chapter);
    }
    m_window->move(0, 0);
    m_window->resize(1280, 900);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    focusWindow(m_window);
    QTRY_VERIFY(m_window->isActiveWindow());
    QTRY_COMPARE(m_view->orderedEditors().size(), 4);
}

void tst_TextViewXvfb::cleanupTestCase()
{
    if (!Test::onXcb())
        return;
    m_chapters.clear();
    m_fixture.reset();
}

// Headless: the same tests again on an X server of their own.
void tst_TextViewXvfb::underAnXServer()
{
    Test::passesUnderXServer(QStringLiteral("tst_textview_xvfb"),
                             { "tst_TextViewXvfb::statusSetAndUndone()",
                               "tst_TextViewXvfb::settingsPageReachesViewAndPages()" });
}

QTextEdit* tst_TextViewXvfb::settledTitle(IdeaNode* idea)
{
    TView::IdeaEditor* editor = m_view->findEditor(idea->id());
    if (!editor || !editor->ensureParts())
        return nullptr;
    m_view->ensureVisible(idea->id());
    QTextEdit* title = editor->titleTextEdit();
    if (!title || !QTest::qWaitFor([&] { return title->isVisible(); }))
        return nullptr;
    // The view scrolls smoothly: the click lands once the title stands still.
    // Half of it must show: the viewport is what paints, and an opaque
    // viewport leaves its edit itself no visible region of its own.
    QPoint previous(-1, -1);
    const bool still = QTest::qWaitFor([&] {
        const QPoint now = title->mapToGlobal(QPoint(0, 0));
        const bool same = now == previous;
        previous = now;
        return same && title->viewport()->visibleRegion().boundingRect().height() >= title->height() / 2;
    });
    return still ? title : nullptr;
}

// A click in "Open Sea"'s title gives the text view the window's status
// commands; Done marks the chapter as one undo step, and the quick tool
// bar's Undo, clicked through the X server, takes the marker off again.
void tst_TextViewXvfb::statusSetAndUndone()
{
    if (!Test::onXcb())
        QSKIP("runs on the X server (see underAnXServer)");
    IdeaNode* chapter = m_chapters.at(1);
    QCOMPARE(chapter->status(), 0);
    QTextEdit* title = settledTitle(chapter);
    QVERIFY(title);
    // In the real window too the title shows in its level's heading font.
    const QFont heading = chapter->textViewHeadingFont(0);
    QCOMPARE(QFontInfo(title->font()).pointSize(), heading.pointSize());
    QVERIFY(title->document()->documentLayout()->blockBoundingRect(title->document()->firstBlock()).height()
            >= QFontMetrics(heading).height());
    clickOn(title, QPoint(12, title->height() / 2));
    QTRY_VERIFY(chapter->isSelected());
    QCOMPARE(m_document->documentNode()->selectionCount(), 1);

    // The status commands follow the focused view: here the text view.
    IdeaStatusMan::IdeaStatusManager* statuses = m_window->container()->ideaStatusManager();
    QVERIFY(statuses && statuses->ui());
    QTRY_COMPARE(statuses->connectedViewObject(), static_cast<QObject*>(m_view.data()));
    QAction* done = statuses->ui()->markerActions[doneMarker];
    QVERIFY(done);
    QTRY_VERIFY(done->isEnabled());
    keepScreen(m_window, QStringLiteral("status-selected"));

    // The ribbon shows the status markers on the map's Idea page only, which
    // the text view's focus hides, so the walk runs the command itself.
    auto* undo = m_document->undoStack();
    const int steps = undo->index();
    done->trigger();
    QTRY_COMPARE(chapter->status(), doneMarker);
    QCOMPARE(undo->index(), steps + 1);
    QTRY_VERIFY(done->isChecked());
    keepScreen(m_window, QStringLiteral("status-done"));

    // Undo from the quick tool bar: the window's Undo command works on the
    // focused part of the text view, which hands it the document's stack.
    // (Ctrl+Z in a title is the title field's own text undo.)
    QAction* undoCommand = m_window->container()->operationManager()->undoAction();
    QVERIFY(undoCommand);
    QTRY_VERIFY(undoCommand->isEnabled());
    auto* undoButton = Test::buttonFor<RibbonLib::RibbonButton>(m_window, undoCommand);
    QVERIFY2(undoButton && undoButton->isVisible(), "no Undo button in sight");
    clickOn(undoButton);
    QTRY_COMPARE(chapter->status(), 0);
    QCOMPARE(undo->index(), steps);
    QCOMPARE(m_chapters.at(0)->status(), 0);
    QCOMPARE(m_chapters.at(2)->status(), 0);
    keepScreen(m_window, QStringLiteral("status-undone"));
}

// The Text View page in a dialog as the settings dialog will show it: the
// footer typed on the Print Style tab, Heading 2's colour picked, OK.
void tst_TextViewXvfb::settingsPageReachesViewAndPages()
{
    if (!Test::onXcb())
        QSKIP("runs on the X server (see underAnXServer)");
    if (!Test::PrintedPages::missingTools().isEmpty())
        QSKIP("poppler's pdftotext and pdfinfo are not installed");
    Document::TextViewStyle* style = m_document->documentSettings()->textViewStyle();
    QVERIFY(style);
    QVERIFY(style->footerCentre() != footer);
    QVERIFY(titleColour(m_view->findEditor(m_chapters.at(0)->id())) != headingColour);

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Document Settings"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* factory = TViewSettingsUI::TViewSettingsSubDialogFactory::Instance();
    QVERIFY(factory);
    // Made as the settings dialog makes its pages: without a parent, then
    // placed in the dialog, which takes it in as a child widget.
    auto* page = dynamic_cast<TViewSettingsUI::TViewSettingsDialog*>(
        factory->createPage(nullptr, m_document, nullptr, nullptr));
    QVERIFY(page);
    page->load();
    layout->addWidget(page->widget());
    QVERIFY(!page->isWindow());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        page->store();
        dialog.accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.move(40, 40);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    focusWindow(&dialog);
    QTRY_VERIFY(dialog.isActiveWindow());

    // Print Style: the footer's middle field.
    QTabBar* tabs = page->tabWidget->tabBar();
    clickOn(tabs, tabs->tabRect(page->tabWidget->indexOf(page->tab)).center());
    QTRY_VERIFY(page->footerCentreLE->isVisible());
    clickOn(page->footerCentreLE);
    QTRY_VERIFY(page->footerCentreLE->hasFocus());
    Test::keys({ QStringLiteral("ctrl+a") });
    Test::type(footer);
    QTRY_COMPARE(page->footerCentreLE->text(), footer);
    keepScreen(&dialog, QStringLiteral("settings-footer"));

    // Text Style: Heading 2, Select..., the colour's HTML name, Return.
    clickOn(tabs, tabs->tabRect(page->tabWidget->indexOf(page->textStyleTabPage)).center());
    QTRY_VERIFY(page->fontListView->isVisible());
    TViewSettingsUI::FontListItem* heading = nullptr;
    for (TViewSettingsUI::FontListItem* row : page->fontListItems()) {
        if (row->element() == 2)
            heading = row;
    }
    QVERIFY(heading);
    page->fontListView->scrollToItem(heading);
    const QRect rowRect = page->fontListView->visualItemRect(heading);
    QVERIFY(!rowRect.isEmpty());
    clickOn(page->fontListView->viewport(), rowRect.center());
    QTRY_COMPARE(page->currentFontListItem(), heading);
    QTRY_VERIFY(page->chooseItemColorPB->isEnabled());
    clickOn(page->chooseItemColorPB);
    QPointer<QColorDialog> colours;
    QTRY_VERIFY((colours = page->findChild<QColorDialog*>()) && colours->isVisible());
    QLineEdit* htmlName = nullptr;
    for (QLineEdit* field : colours->findChildren<QLineEdit*>()) {
        if (field->isVisible() && field->text().startsWith(QLatin1Char('#')))
            htmlName = field;
    }
    QVERIFY2(htmlName, "the colour dialog has no HTML field");
    focusWindow(colours);
    clickOn(htmlName);
    QTRY_VERIFY(htmlName->hasFocus());
    Test::keys({ QStringLiteral("ctrl+a") });
    Test::type(headingColour.name());
    QTRY_COMPARE(colours->currentColor(), headingColour);
    keepScreen(colours, QStringLiteral("settings-colour"));
    Test::keys({ QStringLiteral("Return") });
    QTRY_VERIFY(!colours || !colours->isVisible());
    QTRY_COMPARE(heading->color(), headingColour);
    // Nothing reaches the document before OK.
    QVERIFY(style->footerCentre() != footer);
    keepScreen(&dialog, QStringLiteral("settings-heading"));

    focusWindow(&dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    clickOn(ok);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(style->footerCentre(), footer);

    // The chapters are second-level headings; the book keeps its colour.
    for (IdeaNode* chapter : std::as_const(m_chapters))
        QTRY_COMPARE(titleColour(m_view->findEditor(chapter->id())), headingColour);
    QVERIFY(titleColour(m_view->findEditor(m_book->id())) != headingColour);
    QVERIFY(settledTitle(m_chapters.at(0)));
    keepScreen(m_window, QStringLiteral("heading-coloured"));

    // The pages the view prints, as a PDF read back by poppler.
    const QRect pageRect(0, 0, 500, 420);
    if (m_view->needsPagePreparation())
        m_view->preparePages(pageRect);
    const QList<QPicture> pages = m_view->pages(pageRect, false, nullptr);
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    QTemporaryDir folder;
    Test::PrintedPages printed;
    const QString pdf = folder.filePath(QStringLiteral("view.pdf"));
    QVERIFY2(printed.print(pages, pageRect, pdf), qPrintable(printed.errorString()));
    const QString kept = QCoreApplication::applicationDirPath() + QStringLiteral("/tst_textview_xvfb-pages.pdf");
    QFile::remove(kept);
    QVERIFY(QFile::copy(pdf, kept));
    QCOMPARE(printed.pageCount(), int(pages.size()));
    for (int number = 1; number <= printed.pageCount(); ++number) {
        const QString expected = QStringLiteral("Page %1 of %2").arg(number).arg(printed.pageCount());
        QVERIFY2(printed.text(number - 1).contains(expected), qPrintable(expected + u'\n' + printed.text(number - 1)));
    }
}

ORBEL_TEST_MAIN(tst_TextViewXvfb)
#include "tst_textview_xvfb.moc"
