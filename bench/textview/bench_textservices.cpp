// The text view's services on generated maps with text bodies, pictures and
// a second layer, at 1280 x 800, offscreen. Each measurement is printed
// beside its baseline in the same run, with the ratio and the goal:
// - printing about 200 pages to PDF (the pages, then their pictures drawn
//   into a QPdfWriter) against QTextDocument::print of the same filled text
//   (goal 1.5), and apart from it the page preparation of a small map;
// - a forward find from the first block that hits the last one, on 10,000
//   ideas, against searching the ideas' titles and texts in the model
//   (goal 2), with the blocks it made;
// - switching to the second layer and back, on 10,000 ideas, against the
//   model's renumbering of that layer's trees plus one order rebuild
//   (goal 1.5). The renumbering is timed on a twin of the map that no view
//   follows, switched alike: renumbered again right after the view's
//   switch, the map itself had nothing left to renumber;
// - an AI split answer of 500 units built by the text view, on 1,000
//   ideas, against the same 500 sub-ideas made with addSubSectionIdea in
//   one operation on a twin map no view follows (goal 1.5).
#include "core/features/featuremanager.h"
#include "core/ops/operationhandle.h"
#include "core/util/singleton.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/doccontainer.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/ideanodeneighbouriterator.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/node/nodevectoriterator.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "shapes/shapesfactory.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatedmap.h"
#include "textview/blocks/ideaeditor.h"
#include "textview/view/texteditimpl.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariantList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <tuple>

using namespace Orbel;
using Document::DocumentObj;
using Document::IdeaNode;

namespace {

// Prints one row and never fails the test: a missed goal shows only as MISSED in the output. The
// goal itself still counts as met, so 300 ms over 200 ms gives 1.50 and meets a goal of 1.5.
void report(const char* what, double value, double baseline, double goal)
{
    // A baseline of zero gives the ratio 0 instead of a division by zero.
    const double ratio = baseline > 0 ? value / baseline : 0;
    std::printf("%-44s %10.1f ms  baseline %10.1f ms  ratio %6.2f  goal <= %.1f  %s\n", what, value, baseline, ratio,
                goal, ratio <= goal ? "met" : "MISSED");
}

// Brings a view to the state in which timing may start: exposed, its pending events handled and
// painted once, so that the first paint is not charged to what is measured next.
void showAndPaint(QWidget* widget)
{
    widget->resize(1280, 800);
    widget->show();
    // Only a warning: a QVERIFY here would return from this helper and not from the test that
    // called it.
    if (!QTest::qWaitForWindowExposed(widget))
        qWarning("the view was not exposed");
    QCoreApplication::processEvents();
    // Unlike update(), repaint() paints before it returns, so the paint is over when the caller
    // starts its timer.
    widget->repaint();
}

// A4 with 2 cm margins at 96 dots per inch, as the print state computes it.
const QRect pageRect(0, 0, 641, 970);

// Both PDF writers get the same page, so that baseline and view differ only in what they draw. It
// has to run before a painter or a print starts on the writer, since the first page takes its
// layout from here.
void setUpWriter(QPdfWriter* writer)
{
    // At 96 dots per inch one painter unit is one unit of pageRect, so the page pictures need no
    // scaling.
    writer->setResolution(96);
    writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                      QPageLayout::Millimeter));
}

// Puts the cursor at position 0 with nothing selected, whatever an earlier search left there. A
// null editor is skipped, so callers can pass on what a block returns without checking it.
void moveToStart(QTextEdit* edit)
{
    if (edit)
        edit->setTextCursor(QTextCursor(edit->document()));
}

} // namespace

// QtTest runs the private slots in the order of their declaration, between initTestCase and
// cleanupTestCase. Each test builds its own maps and views; they share only the singletons and the
// temporary folder.
class BenchTextServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void printing();
    void findToTheLastBlock();
    void layerSwitch();
    void splitAnswer();

private:
    // Keeps a map's document while its view goes: the last view of a
    // document takes it with it, and the map deletes it itself.
    struct Holder : DocLib::DocContainer
    {
        explicit Holder(DocLib::Doc* document)
            : DocContainer(document, 1)
        {
        }
        // The holder shows nothing, so it has nothing to reset and nothing to follow.
        void resetView() override {}
        void onDocPtrChanged(DocLib::Doc*, DocLib::Doc*) override {}
    };

    // Takes the two PDFs, which each run overwrites; the folder is removed with the test object.
    QTemporaryDir m_folder;
};

void BenchTextServices::initTestCase()
{
    FeatureMan::FeatureManager::create();
    IconDB::SVGIconDatabase::create(2);
    DocLib::DocRegistrySingleton::create();
    ShapeLib::ShapesFactory::create();
    UIUtil::WidgetActivationSwitcherQueue::create();
}

// Objects still waiting for their deferred deletion go first, while the singletons they may use
// exist.
void BenchTextServices::cleanupTestCase()
{
    Bench::flushDeferredDeletes();
    Util::Singleton::destroyAll();
}

void BenchTextServices::printing()
{
    // Declared before the map but filled after it. Locals go in reverse order, so the view goes
    // first, then the map with its document, and the holder last. A holder that went before the
    // map would be the document's last view and take the document with it. The other tests keep
    // the same order.
    std::unique_ptr<Holder> holder;
    Test::GeneratedMap map(QStringLiteral("bushy"), Bench::ideaCount(3200), Test::GeneratedMap::Content::Realistic);
    QVERIFY(map.isComplete());
    DocumentObj* document = map.document();
    holder = std::make_unique<Holder>(document);
    Document::TextViewStyle* style = document->documentSettings()->textViewStyle();
    style->setHeaderLeft(QStringLiteral("%title%"));
    style->setHeaderRight(QStringLiteral("%chaptertitle%"));
    style->setFooterCentre(QStringLiteral("Page %pageno% of %nopages%"));
    auto view = std::make_unique<TView::TextEditImpl>(nullptr, "tview", Qt::WindowFlags(), nullptr, document);

    // The part of the page the style leaves for the text; the baseline's document is filled for
    // the same size.
    const QRect body = style->pageBodyRect(pageRect);
    // Qt's own print of the same filled text, then the view's pages drawn
    // into a PDF; each the best of a few alternating runs, as processor
    // time (the machine is shared: wall time counts the waits for a core)
    // and as wall time.
    auto printBaseline = [&] {
        // Made anew in each run, so the filling of the document counts in the baseline as well as
        // its printing.
        QTextDocument text;
        document->fillTextDocument(&text, 0, body.size(), DocumentObj::ParagraphHeadings);
        QPdfWriter writer(m_folder.filePath(QStringLiteral("baseline.pdf")));
        setUpWriter(&writer);
        text.print(&writer);
    };
    int pageCount = 0;
    double paging = 0;
    auto printPages = [&] {
        const double start = Bench::processorMilliseconds();
        const QList<QPicture> pages = view->pages(pageRect, false, nullptr);
        // Each run overwrites this, so the row printed below shows the last run's value, while the
        // job's own times are the best of all runs.
        paging = Bench::processorMilliseconds() - start;
        pageCount = int(pages.size());
        // The writer is declared before the painter, so the painter ends first, while its device
        // still exists.
        QPdfWriter writer(m_folder.filePath(QStringLiteral("view.pdf")));
        setUpWriter(&writer);
        QPainter painter(&writer);
        for (qsizetype index = 0; index < pages.size(); ++index) {
            // A painter begins on an open first page, so three pictures need only two new pages.
            if (index > 0)
                writer.newPage();
            // The writer's origin lies inside the page margins, so a picture made for pageRect is
            // drawn at 0, 0.
            painter.drawPicture(0, 0, pages.at(index));
        }
    };
    constexpr int runs = 3;
    double baseline = 0;
    double baselineWall = 0;
    double printing = 0;
    double printingWall = 0;
    // Zero stands for no time yet, so the first value is taken as it is: 120, 95 and 110 keep 120,
    // then 95, then 95.
    auto best = [](double& kept, double value) { kept = kept > 0 ? std::min(kept, value) : value; };
    // The block is entered once; the repeated runs are made by the loop inside it.
    QBENCHMARK_ONCE {
        for (int run = 0; run < runs; ++run) {
            using Job = std::tuple<std::function<void()>, double*, double*>;
            // Each round runs the baseline and then the view, so a slow spell of the machine can
            // fall on both. The jobs are copies of the lambdas, but these capture by reference, so
            // pageCount and paging still reach the variables outside.
            for (const auto& [job, processor, wall] :
                 {Job{printBaseline, &baseline, &baselineWall}, Job{printPages, &printing, &printingWall}}) {
                QElapsedTimer timer;
                timer.start();
                const double start = Bench::processorMilliseconds();
                job();
                best(*processor, Bench::processorMilliseconds() - start);
                best(*wall, Bench::elapsedMs(timer));
            }
        }
    }
    std::printf("%d ideas, %d pages, of which the pictures took %.1f ms of processor time\n", int(map.ideas().size()),
                pageCount, paging);
    report("pages drawn into a PDF (processor time)", printing, baseline, 1.5);
    report("pages drawn into a PDF (wall time)", printingWall, baselineWall, 1.5);

    std::unique_ptr<Holder> smallHolder;
    Test::GeneratedMap small(QStringLiteral("bushy"), Bench::ideaCount(150), Test::GeneratedMap::Content::Realistic);
    smallHolder = std::make_unique<Holder>(small.document());
    auto smallView
        = std::make_unique<TView::TextEditImpl>(nullptr, "tview", Qt::WindowFlags(), nullptr, small.document());
    QElapsedTimer timer;
    timer.start();
    // Timed alone on a fresh view. The time is read before pages() is called for the page count,
    // so drawing the pictures is not in it.
    smallView->preparePages(pageRect);
    const double preparation = Bench::elapsedMs(timer);
    std::printf("page preparation of %d ideas (%d pages): %.1f ms\n", int(small.ideas().size()),
                int(smallView->pages(pageRect, false, nullptr).size()), preparation);
}

void BenchTextServices::findToTheLastBlock()
{
    std::unique_ptr<Holder> holder;
    Test::GeneratedMap map(QStringLiteral("bushy"), Bench::ideaCount(10000), Test::GeneratedMap::Content::EveryBody);
    QVERIFY(map.isComplete());
    DocumentObj* document = map.document();
    holder = std::make_unique<Holder>(document);
    auto view = std::make_unique<TView::TextEditImpl>(nullptr, "tview", Qt::WindowFlags(), nullptr, document);
    showAndPaint(view.get());
    // The last block in the order of the text, so a forward find has to pass all the others.
    TView::IdeaEditor* last = view->orderedEditors().last();
    QVERIFY(last && last->idea());
    const QString word = QStringLiteral("quetzalcoatl");
    // The word goes into the last idea only; the check for exactly one hit in the baseline would
    // fail if the generated texts held it too.
    last->idea()->setText(last->idea()->text() + QStringLiteral("<p>The %1 at the end.</p>").arg(word));
    QCoreApplication::processEvents();
    // Fetched once outside the timing, so the baseline counts the searching and not the collecting
    // of nodes.
    const QList<Document::Node*> nodes = document->documentNode()->childNodes();

    std::vector<double> baselines;
    std::vector<double> finds;
    int made = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        int hits = 0;
        for (Document::Node* node : nodes) {
            const IdeaNode* idea = Document::constIdeaNodeCast(node);
            // A child that is not an idea gives null here and is passed over. An idea whose title
            // lacks the word has its text searched too, so the baseline reads nearly everything.
            if (idea && (idea->title().contains(word, Qt::CaseInsensitive)
                         || idea->plainText().contains(word, Qt::CaseInsensitive)))
                ++hits;
        }
        baselines.push_back(Bench::elapsedMs(timer));
        QCOMPARE(hits, 1);

        // From here each run is put back to the same start: the cursors of the last block at their
        // beginning and only the root selected. Otherwise the second find would begin at the hit
        // of the first.
        moveToStart(last->titleTextEdit());
        moveToStart(last->bodyTextEdit());
        document->documentNode()->clearSelection();
        map.root()->setSelected(true, false);
        QCoreApplication::processEvents();
        const int before = view->partsMadeCount();
        QBENCHMARK_ONCE {
            timer.restart();
            QCOMPARE(view->find(word, 4), 1);
            finds.push_back(Bench::elapsedMs(timer));
        }
        // The largest number of the runs is kept, because a later find may meet blocks that
        // already have their parts and make fewer.
        made = std::max(made, view->partsMadeCount() - before);
        // The return value tells only that something was found; the selection shows that it was
        // the last block.
        QVERIFY(last->idea()->isSelected());
        QCoreApplication::processEvents();
    }
    report("find forward to the last block", Bench::median(finds), Bench::median(baselines), 2.0);
    std::printf("blocks given parts by one find: at most %d\n", made);
}

void BenchTextServices::layerSwitch()
{
    std::unique_ptr<Holder> holder;
    Test::GeneratedMap map(QStringLiteral("bushy"), Bench::ideaCount(10000), Test::GeneratedMap::Content::Realistic);
    QVERIFY(map.isComplete());
    DocumentObj* document = map.document();
    holder = std::make_unique<Holder>(document);
    auto* layered = qobject_cast<Document::LayeredNode*>(document->documentNode());
    // Without a second layer there would be nothing to switch to.
    QVERIFY(layered && layered->layerCount() >= 2);
    auto view = std::make_unique<TView::TextEditImpl>(nullptr, "tview", Qt::WindowFlags(), nullptr, document);
    showAndPaint(view.get());
    // The same arguments give the same map.
    Test::GeneratedMap twin(QStringLiteral("bushy"), Bench::ideaCount(10000), Test::GeneratedMap::Content::Realistic);
    QVERIFY(twin.isComplete());
    auto* twinLayers = twin.document()->documentNode();

    std::vector<double> baselines;
    std::vector<double> switches;
    for (int run = 0; run < 3; ++run) {
        // There and back, so each run starts on the first layer again. Three runs give six times
        // on each side, and both directions go into one median.
        for (int layer : {1, 0}) {
            QElapsedTimer timer;
            ORBEL_CALLGRIND_START();
            timer.start();
            view->setCurrentLayer(layer);
            switches.push_back(Bench::elapsedMs(timer));
            ORBEL_CALLGRIND_STOP("layer switch");
            // Handled after the time is taken, so that events the switch left behind do not run
            // into the baseline.
            QCoreApplication::processEvents();

            ORBEL_CALLGRIND_START();
            timer.restart();
            for (Document::NodeVectorIterator it = IdeaNode::centralIdeaIterator(layer, twinLayers); !it.atEnd();
                 it.next(0)) {
                IdeaNode* central = Document::ideaNodeCast(it.currentNode());
                // A central idea with fewer than two connections has no order among them to
                // renumber.
                if (central && central->connectedIdeaCount(layer, nullptr) > 1)
                    central->updateNeighbourSequence(layer, false, false);
            }
            // The twin has no view, so the rebuild half of the baseline uses the view of the first
            // map, which already stands on the new layer.
            view->rebuildEditorList();
            baselines.push_back(Bench::elapsedMs(timer));
            ORBEL_CALLGRIND_STOP("renumbering and one rebuild");
        }
    }
    report("layer switch", Bench::median(switches), Bench::median(baselines), 1.5);
}

void BenchTextServices::splitAnswer()
{
    // ORBEL_BENCH_UNITS fewer, to profile.
    const int asked = qEnvironmentVariableIntValue("ORBEL_BENCH_UNITS");
    // An unset or unreadable variable reads as 0 and means 500, as does a negative one; 50 gives
    // 50 and 900 is cut to 500.
    const int units = asked > 0 ? std::min(asked, 500) : 500;
    std::unique_ptr<Holder> holder;
    Test::GeneratedMap map(QStringLiteral("bushy"), Bench::ideaCount(1000), Test::GeneratedMap::Content::Realistic);
    Test::GeneratedMap twin(QStringLiteral("bushy"), Bench::ideaCount(1000), Test::GeneratedMap::Content::Realistic);
    QVERIFY(map.isComplete() && twin.isComplete());
    DocumentObj* document = map.document();
    holder = std::make_unique<Holder>(document);
    auto view = std::make_unique<TView::TextEditImpl>(nullptr, "tview", Qt::WindowFlags(), nullptr, document);
    showAndPaint(view.get());
    // The same leaf of both maps: a text idea.
    qsizetype leaf = -1;
    // The position is kept rather than the idea, because the same position in the twin's list then
    // gives the matching idea there.
    const QList<IdeaNode*> leaves = map.ideasFromTheEnd(20, false);
    for (qsizetype i = 0; i < leaves.size() && leaf < 0; ++i) {
        if (leaves.at(i)->ideaType() == 1)
            leaf = i;
    }
    QVERIFY(leaf >= 0);
    IdeaNode* idea = leaves.at(leaf);
    IdeaNode* twinIdea = twin.ideasFromTheEnd(20, false).at(leaf);
    idea->setText(QStringLiteral("<p>A text in five hundred parts.</p>"));
    QCoreApplication::processEvents();

    QJsonArray answerUnits;
    for (int unit = 0; unit < units; ++unit)
        answerUnits.append(QJsonObject{{QStringLiteral("title"), QStringLiteral("Part %1").arg(unit)},
                                       {QStringLiteral("idea"), QStringLiteral("Sentence %1 of the text.").arg(unit)}});
    const QJsonDocument answer(answerUnits);
    // The instruction is built from the idea's text as it is now, so this has to follow the
    // setText above.
    const QVariantList cookie{document->uuid(), idea->id(), TView::TextEditImpl::splitInstruction(idea->plainText())};
    const int stepsBefore = document->undoStack()->count();
    double split = 0;
    double splitProcessor = 0;
    // Both clocks include the events the answer sets off, so work the view puts off until the
    // event loop is counted too.
    QBENCHMARK_ONCE {
        ORBEL_CALLGRIND_START();
        QElapsedTimer timer;
        timer.start();
        const double start = Bench::processorMilliseconds();
        view->onAISplitTextReceived(cookie, answer);
        QCoreApplication::processEvents();
        splitProcessor = Bench::processorMilliseconds() - start;
        split = Bench::elapsedMs(timer);
        ORBEL_CALLGRIND_STOP("split answer");
    }
    // However many units came, the whole answer has to be a single undo step.
    QCOMPARE(document->undoStack()->count(), stepsBefore + 1);
    int made = 0;
    // The idea was a leaf, so all its children now come from the answer and their number must
    // equal the units sent.
    for (Document::IdeaNodeNeighbourIterator child = idea->childIdeaIterator(0); !child.atEnd(); child.next())
        ++made;
    QCOMPARE(made, units);

    ORBEL_CALLGRIND_START();
    QElapsedTimer timer;
    timer.start();
    const double start = Bench::processorMilliseconds();
    {
        // The operation ends with this scope, before the clocks are read, so closing it counts in
        // the baseline.
        const OrbelUtil::OperationHandle operation = twin.document()->documentNode()->startOperation(
            QStringLiteral("sub-ideas"));
        for (int unit = 0; unit < units; ++unit) {
            IdeaNode* child = twinIdea->addSubSectionIdea(0, 1);
            QVERIFY(child);
            child->setTitle(QStringLiteral("Part %1").arg(unit));
            child->setText(QStringLiteral("<p>Sentence %1 of the text.</p>").arg(unit));
        }
    }
    // The view's side was timed with its events handled, so the baseline is as well.
    QCoreApplication::processEvents();
    const double baselineProcessor = Bench::processorMilliseconds() - start;
    const double baseline = Bench::elapsedMs(timer);
    ORBEL_CALLGRIND_STOP("500 sub-ideas, no view");
    std::printf("%d units\n", units);
    report("a split answer (processor time)", splitProcessor, baselineProcessor, 1.5);
    report("a split answer (wall time)", split, baseline, 1.5);
}

QTEST_MAIN(BenchTextServices)
#include "bench_textservices.moc"
