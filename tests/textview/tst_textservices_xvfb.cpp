// The text view's Find as a user drives it on an X server (Xvfb): a click in
// the first chapter's title, Ctrl+F, a word typed into the find bar and
// Return reach the word in the last chapter, whose idea is then selected on
// the map as well. Screenshots of the window before and after are saved
// beside the test executable.
//
// Run headless, the test starts itself again under xvfb-run on the xcb
// platform and passes when that run passes.
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "tests/support/testenvironment.h"
#include "tests/support/xserver.h"
#include "tests/textview/helper_textwindow.h"
#include "textview/blocks/ideaeditor.h"
#include "textview/view/texteditimpl.h"
#include "windows/docwindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTextEdit>

#include <memory>

using namespace Orbel;
using Document::IdeaNode;
using Test::TextWindowFixture;

namespace {

QString paragraphs(const QString& topic, int count)
{
    QString html;
    for (int i = 0; i < count; ++i)
        html += QStringLiteral("<p>%1, paragraph %2, tells of the harbour.</p>").arg(topic).arg(i + 1);
    return html;
}

void saveScreen(const QWidget* window, const QString& name)
{
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(window->winId());
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    QVERIFY2(picture.save(path), qPrintable(path));
}

} // namespace

class tst_TextServicesXvfb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void underAnXServer();
    void findReachesTheLastChapter();

private:
    std::unique_ptr<TextWindowFixture> m_fixture;
    QPointer<DocWindowMan::DocWindow> m_window;
    Document::DocumentObj* m_document = nullptr;
    QPointer<TView::TextEditImpl> m_view;
    QList<IdeaNode*> m_chapters;
};

void tst_TextServicesXvfb::initTestCase()
{
    if (!Test::onXcb())
        return;
    m_fixture = std::make_unique<TextWindowFixture>();
    m_window = TextWindowFixture::openWindow();
    QVERIFY(m_window);
    m_document = TextWindowFixture::documentOf(m_window);
    m_view = TextWindowFixture::textViewOf(m_window);
    IdeaNode* book = Test::addIdea(m_document, QStringLiteral("Book"));
    for (const QString& title : {QStringLiteral("Arrival"), QStringLiteral("Storm"), QStringLiteral("Departure")}) {
        IdeaNode* chapter = Test::addSubIdea(book, title);
        chapter->setText(paragraphs(title, 6));
        m_chapters.append(chapter);
    }
    m_chapters.last()->setText(m_chapters.last()->text()
                               + QStringLiteral("<p>At dawn the lighthouse went dark.</p>"));
    m_window->move(0, 0);
    m_window->resize(1280, 900);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // There is no window manager: the keyboard goes to the window asked.
    Test::xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(m_window->winId())});
    m_window->activateWindow();
    QTRY_VERIFY(m_window->isActiveWindow());
}

void tst_TextServicesXvfb::cleanupTestCase()
{
    if (!Test::onXcb())
        return;
    m_chapters.clear();
    m_fixture.reset();
}

// Headless: the same test again on an X server of its own.
void tst_TextServicesXvfb::underAnXServer()
{
    Test::passesUnderXServer(QStringLiteral("tst_textservices_xvfb"),
                             {"tst_TextServicesXvfb::findReachesTheLastChapter()"});
}

void tst_TextServicesXvfb::findReachesTheLastChapter()
{
    if (!Test::onXcb())
        QSKIP("runs on the X server (see underAnXServer)");
    TView::IdeaEditor* first = m_view->findEditor(m_chapters.first()->id());
    QVERIFY(first && first->ensureParts());
    m_view->ensureVisible(first->ideaId());
    QTextEdit* title = first->titleTextEdit();
    QTRY_VERIFY(title->isVisible());
    // The view scrolls smoothly; the click lands once the title stands still.
    // Half of it must show: the viewport is what paints, and an opaque
    // viewport leaves its edit itself no visible region of its own.
    QPoint previous;
    QTRY_VERIFY([&] {
        const QPoint now = title->mapToGlobal(QPoint(0, 0));
        const bool still = now == previous;
        previous = now;
        return still && title->viewport()->visibleRegion().boundingRect().height() >= title->height() / 2;
    }());
    saveScreen(m_window, QStringLiteral("tst_textservices-before-find.png"));
    Test::clickAt(title->mapToGlobal(QPoint(10, title->height() / 2)));
    QTRY_VERIFY(m_chapters.first()->isSelected());

    Test::keys({QStringLiteral("ctrl+f")});
    QCoreApplication::processEvents();
    Test::type(QStringLiteral("lighthouse"));
    Test::keys({QStringLiteral("Return")});
    QTRY_VERIFY(m_chapters.last()->isSelected());
    QVERIFY(!m_chapters.first()->isSelected());
    TView::IdeaEditor* last = m_view->findEditor(m_chapters.last()->id());
    QVERIFY(last && last->bodyTextEdit());
    QCOMPARE(last->bodyTextEdit()->textCursor().selectedText(), QStringLiteral("lighthouse"));
    // The match is in sight.
    QTextEdit* body = last->bodyTextEdit();
    QTRY_VERIFY(body->viewport()->visibleRegion().boundingRect().contains(body->cursorRect()));
    saveScreen(m_window, QStringLiteral("tst_textservices-found.png"));
}

ORBEL_TEST_MAIN(tst_TextServicesXvfb)
#include "tst_textservices_xvfb.moc"
