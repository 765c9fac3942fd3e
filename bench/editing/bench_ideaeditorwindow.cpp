// The text idea window over a 200 KB idea text like the program saves
// (paragraphs with bold and italic runs and links), each case beside its
// baseline in the same run; printed: time, baseline, ratio and goal.
// - Opening the window: its body made over the idea and shown, against a
//   lone rich-text edit taking the same HTML (goal <= 2).
// - A keystroke in the window while the idea's body is also open in a second
//   editor (as the text view shows it), until both show it, against the same
//   keystroke in a lone rich-text edit on a copy of the text (goal <= 5).
//   Typing on into the step on top is held back from the undo stack; the
//   first keystroke of a step and the step made at the end of the typing
//   run are printed beside it.
// - A cursor move in a 10,000-word body with its marks shown, against Qt's
//   rehighlighting of the one block (goal <= 3).
#include "core/features/featuremanager.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "editing/docui/ideatexteditmainwidget.h"
#include "editing/docui/ideatexteditwidget.h"
#include "editing/docui/textedithighlighter.h"
#include "editing/textedit/texteditrc.h"
#include "media/textdocument/sharedtextdocument.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/deferredstep.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapesfactory.h"
#include "tests/support/benchsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QTest>
#include <QTextBlock>

#include <memory>
#include <vector>

using Orbel::DocUI::IdeaTextEditMainWidget;
using Orbel::DocUI::IdeaTextEditWidget;
using Orbel::TextEditUI::TextEditRC;

namespace {

constexpr int rounds = 15;

QString essayHtml(int bytes)
{
    QString html = QStringLiteral("<html><body>");
    int paragraph = 0;
    while (html.size() < bytes) {
        html += QStringLiteral("<p>Paragraph %1 opens with <b>a bold claim</b> and goes on with plain words about "
                               "the subject, <i>a careful aside</i>, and a source at "
                               "<a href=\"https://example.org/%1\">example.org</a> before it ends. Then it "
                               "closes.</p>")
                    .arg(++paragraph);
    }
    return html + QStringLiteral("</body></html>");
}

void report(const char* what, double ms, const char* baselineText, double baselineMs, double goal)
{
    const double ratio = baselineMs > 0.0 ? ms / baselineMs : 0.0;
    qInfo("%s: %.2f ms; baseline (%s) %.2f ms; ratio %.2f (goal <= %.1f) %s", what, ms, baselineText, baselineMs,
          ratio, goal, ratio <= goal ? "met" : "MISSED");
}

} // namespace

class BenchIdeaEditorWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void openWindow();
    void keystrokeWithSecondEditor();
    void cursorMoveHighlighting();

private:
    Orbel::Document::IdeaNode* makeIdea(const QString& html);

    std::unique_ptr<Orbel::Document::DocumentObj> m_document;
};

void BenchIdeaEditorWindow::initTestCase()
{
    Orbel::FeatureMan::FeatureManager::create();
    Orbel::DocLib::DocRegistrySingleton::create();
    Orbel::ShapeLib::ShapesFactory::create();
    m_document = std::make_unique<Orbel::Document::DocumentObj>();
    m_document->createDefaultNodes();
    m_document->setState(Orbel::Document::Node::Active);
}

void BenchIdeaEditorWindow::cleanupTestCase()
{
    m_document.reset();
    Orbel::Bench::flushDeferredDeletes();
    Orbel::Util::Singleton::destroyAll();
}

Orbel::Document::IdeaNode* BenchIdeaEditorWindow::makeIdea(const QString& html)
{
    Orbel::Document::IdeaNode* idea =
        Orbel::Document::createTextIdeaAt(m_document->documentNode(), 0, Orbel::UIUtil::Vec2D(0, 0));
    idea->textDocument()->setHtml(html);
    return idea;
}

void BenchIdeaEditorWindow::openWindow()
{
    const QString html = essayHtml(200 * 1024);
    Orbel::Document::IdeaNode* idea = makeIdea(html);
    std::vector<double> opening;
    std::vector<double> baseline;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        {
            QWidget window;
            auto* layout = new QHBoxLayout(&window);
            auto* body = new IdeaTextEditMainWidget(idea, nullptr, m_document.get(), 0, &window,
                                                    QStringLiteral("Essay"), 16);
            layout->addWidget(body);
            window.resize(800, 600);
            window.show();
            QCoreApplication::processEvents();
            opening.push_back(Orbel::Bench::elapsedMs(timer));
        }
        timer.restart();
        {
            QWidget window;
            auto* layout = new QHBoxLayout(&window);
            auto* edit = new TextEditRC(nullptr, &window, m_document.get());
            edit->setHtml(html);
            layout->addWidget(edit);
            window.resize(800, 600);
            window.show();
            QCoreApplication::processEvents();
            baseline.push_back(Orbel::Bench::elapsedMs(timer));
        }
        Orbel::Bench::flushDeferredDeletes();
    }
    report("opening the text idea window on a 200 KB text", Orbel::Bench::median(opening),
           "a lone rich-text edit taking the same HTML", Orbel::Bench::median(baseline), 2.0);
}

void BenchIdeaEditorWindow::keystrokeWithSecondEditor()
{
    const QString html = essayHtml(200 * 1024);
    Orbel::Document::IdeaNode* idea = makeIdea(html);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* body = new IdeaTextEditMainWidget(idea, nullptr, m_document.get(), 0, &window, QStringLiteral("Essay"), 16);
    // The idea's body as the text view shows it.
    auto* second = new IdeaTextEditWidget(nullptr, m_document.get(), idea, nullptr, 0, &window, m_document.get(),
                                          true);
    auto* lone = new TextEditRC(nullptr, &window, m_document.get());
    lone->setHtml(html);
    layout->addWidget(body);
    layout->addWidget(second);
    layout->addWidget(lone);
    window.resize(1600, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTextEdit* editor = body->textEdit();
    editor->moveCursor(QTextCursor::End);
    lone->moveCursor(QTextCursor::End);

    std::vector<double> typing;
    std::vector<double> baseline;
    int length = editor->document()->characterCount();
    int loneLength = lone->document()->characterCount();
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        ORBEL_CALLGRIND_START();
        QTest::keyClick(editor, Qt::Key_X);
        QTRY_COMPARE(second->document()->characterCount(), length + 1);
        ORBEL_CALLGRIND_STOP("text window keystroke");
        typing.push_back(Orbel::Bench::elapsedMs(timer));
        ++length;
        timer.restart();
        QTest::keyClick(lone, Qt::Key_X);
        QCOMPARE(lone->document()->characterCount(), loneLength + 1);
        baseline.push_back(Orbel::Bench::elapsedMs(timer));
        ++loneLength;
    }
    QCOMPARE(idea->textDocument()->characterCount(), length);
    report("one keystroke in the text idea window, shown in a second editor", Orbel::Bench::median(typing),
           "the keystroke in a lone rich-text edit on a copy", Orbel::Bench::median(baseline), 5.0);

    // What the held-back typing leaves for the end of the run: the one step,
    // made when the user stops or anything reads the stack.
    Orbel::Document::DocumentUndoStack* stack = m_document->undoStack();
    const bool held = Orbel::OpMan::DeferredStep::isHeld(stack);
    QElapsedTimer timer;
    timer.start();
    ORBEL_CALLGRIND_START();
    Orbel::OpMan::DeferredStep::make(stack);
    ORBEL_CALLGRIND_STOP("typing step made");
    const double making = Orbel::Bench::elapsedMs(timer);
    QVERIFY(!Orbel::OpMan::DeferredStep::isHeld(stack));
    qInfo("the first keystroke of a step: %.2f ms; the step of the typing run made at its end: %.2f ms (%s)",
          typing.front(), making, held ? "held back" : "nothing was held back");
}

void BenchIdeaEditorWindow::cursorMoveHighlighting()
{
    // About 10,000 words.
    QString text;
    for (int sentence = 0; text.count(QLatin1Char(' ')) < 10000; ++sentence)
        text += QStringLiteral("Sentence %1 states a point with several plain words. ").arg(sentence)
              + (sentence % 8 == 7 ? QStringLiteral("\n") : QString());
    Orbel::Document::IdeaNode* idea = makeIdea(QString());
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* editor = new IdeaTextEditWidget(nullptr, m_document.get(), idea, nullptr, 0, &window, m_document.get(),
                                          false);
    layout->addWidget(editor);
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    editor->setPlainText(text);
    editor->highlighter()->setParagraphStructureEnabled(true);
    editor->setFocus();
    QTextCursor middle = editor->textCursor();
    middle.setPosition(int(text.size() / 2));
    editor->setTextCursor(middle);

    std::vector<double> moving;
    std::vector<double> baseline;
    for (int round = 0; round < rounds * 4; ++round) {
        QElapsedTimer timer;
        timer.start();
        editor->moveCursor(round % 2 ? QTextCursor::Right : QTextCursor::Down);
        moving.push_back(Orbel::Bench::elapsedMs(timer));
        const QTextBlock block = editor->textCursor().block();
        timer.restart();
        editor->highlighter()->rehighlightBlock(block);
        baseline.push_back(Orbel::Bench::elapsedMs(timer));
    }
    report("a cursor move in a 10,000-word idea text with its marks", Orbel::Bench::median(moving),
           "rehighlighting the one block", Orbel::Bench::median(baseline), 3.0);
}

QTEST_MAIN(BenchIdeaEditorWindow)
#include "bench_ideaeditorwindow.moc"
