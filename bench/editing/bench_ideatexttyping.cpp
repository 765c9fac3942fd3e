// One keystroke in a 200 KB idea text shown in two idea text editors, timed
// until both editors' documents and the idea's hold it. Baseline: the same
// keystroke in plain QTextEdits over the same chain of linked shared
// documents (an editor's copy, the idea's text, the other editor's copy), so
// that the ratio is what the editors add: the edit cache, the word count,
// the shared cursor. Printed: typing, baseline, ratio and the goal (<= 1.5).
#include "core/features/featuremanager.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "editing/docui/ideatexteditwidget.h"
#include "media/textdocument/sharedtextdocument.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "shapes/shapesfactory.h"
#include "tests/support/benchsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QTest>
#include <QTextEdit>

#include <memory>
#include <vector>

using Orbel::DocUI::IdeaTextEditWidget;
using Orbel::UIUtil::SharedTextDocument;

namespace {

constexpr int rounds = 21;
constexpr double goal = 1.5;

// About 200 KB of essay text as the program saves it: paragraphs with bold
// and italic runs and a link now and then.
QString essayHtml()
{
    QString html = QStringLiteral("<html><body>");
    int paragraph = 0;
    while (html.size() < 200 * 1024) {
        html += QStringLiteral("<p>Paragraph %1 opens with <b>a bold claim</b> and goes on with plain words about "
                               "the subject, <i>a careful aside</i>, and a source at "
                               "<a href=\"https://example.org/%1\">example.org</a> before it ends.</p>")
                    .arg(++paragraph);
    }
    return html + QStringLiteral("</body></html>");
}

void typeInto(QWidget* edit, QTextDocument* last, int length)
{
    QTest::keyClick(edit, Qt::Key_X);
    if (last->characterCount() != length + 1)
        QTRY_COMPARE(last->characterCount(), length + 1);
}

} // namespace

class BenchIdeaTextTyping : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void keystroke();
};

void BenchIdeaTextTyping::initTestCase()
{
    Orbel::FeatureMan::FeatureManager::create();
    Orbel::DocLib::DocRegistrySingleton::create();
    Orbel::ShapeLib::ShapesFactory::create();
}

void BenchIdeaTextTyping::cleanupTestCase()
{
    Orbel::Bench::flushDeferredDeletes();
    Orbel::Util::Singleton::destroyAll();
}

void BenchIdeaTextTyping::keystroke()
{
    const QString html = essayHtml();
    auto document = std::make_unique<Orbel::Document::DocumentObj>();
    document->createDefaultNodes();
    document->setState(Orbel::Document::Node::Active);
    Orbel::Document::IdeaNode* idea =
        Orbel::Document::createTextIdeaAt(document->documentNode(), 0, Orbel::UIUtil::Vec2D(0, 0));
    idea->textDocument()->setHtml(html);

    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* first = new IdeaTextEditWidget(nullptr, document.get(), idea, nullptr, 0, &window, document.get(), false);
    auto* second = new IdeaTextEditWidget(nullptr, document.get(), idea, nullptr, 0, &window, document.get(), false);
    first->setWordCountEnabled(true);
    second->setWordCountEnabled(true);
    layout->addWidget(first);
    layout->addWidget(second);

    // The baseline: plain edits over the same chain of shared documents.
    SharedTextDocument left;
    SharedTextDocument middle;
    SharedTextDocument right;
    middle.setHtml(html);
    SharedTextDocument::linkDocuments(&middle, &left, false);
    SharedTextDocument::linkDocuments(&middle, &right, false);
    auto* plainFirst = new QTextEdit(&window);
    auto* plainSecond = new QTextEdit(&window);
    plainFirst->setDocument(&left);
    plainSecond->setDocument(&right);
    layout->addWidget(plainFirst);
    layout->addWidget(plainSecond);
    window.resize(1600, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    first->moveCursor(QTextCursor::End);
    plainFirst->moveCursor(QTextCursor::End);

    std::vector<double> typing;
    std::vector<double> baseline;
    int length = first->document()->characterCount();
    int plainLength = left.characterCount();
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        ORBEL_CALLGRIND_START();
        typeInto(first, second->document(), length);
        ORBEL_CALLGRIND_STOP("idea text keystroke");
        typing.push_back(Orbel::Bench::elapsedMs(timer));
        ++length;

        timer.restart();
        typeInto(plainFirst, &right, plainLength);
        baseline.push_back(Orbel::Bench::elapsedMs(timer));
        ++plainLength;
    }
    QCOMPARE(idea->textDocument()->characterCount(), length);
    QCOMPARE(second->toPlainText(), first->toPlainText());

    const double typingMs = Orbel::Bench::median(typing);
    const double baselineMs = Orbel::Bench::median(baseline);
    const double ratio = baselineMs > 0.0 ? typingMs / baselineMs : 0.0;
    qInfo("one keystroke in a 200 KB idea text in two editors: %.2f ms; baseline (plain edits over the same "
          "linked documents) %.2f ms; ratio %.2f (goal <= %.1f) %s",
          typingMs, baselineMs, ratio, goal, ratio <= goal ? "met" : "MISSED");
}

QTEST_MAIN(BenchIdeaTextTyping)
#include "bench_ideatexttyping.moc"
