// The text view on the bushy 10,000-idea map with a body on every idea, at
// 1280 x 800, offscreen. Each measurement is printed beside its baseline in
// the same run, with the ratio and the goal:
// - the editable view built until its first paint, against the model's HTML
//   of the layer (goal 1.5), and the memory it adds against the document's
//   (goal 1, 2 after scrolling to the end);
// - the read-only view built until its first paint (goal 2.5);
// - a retitle inside a tree until the view shows it, against the model's
//   HTML of that idea, heading and content (goal 20), and a sub-idea added
//   (goal 50), medians of five rounds, with the order rebuilds, blocks made
//   and blocks moved per step, and beside them the same edits in the model
//   with no view, so that the view's own share shows;
// - a map retitle in the read-only view: one export and one setHtml into a
//   shown edit (1.2);
// - a keystroke in a body of the view, against the same keystroke in an
//   idea text editor of its own (goal 1.5), in processor time;
// - 1,000 leaves deleted with the map view's Delete command (pressed twice:
//   cut from their trees, then deleted), with a text view of the same map
//   shown beside it, against the same deletes on a map shown in a map view
//   alone (the text view adds at most 10 %: goal 1.1), in processor time,
//   until both views have settled; twice each, the means.
#include "core/features/featuremanager.h"
#include "core/util/singleton.h"
#include "editing/docui/ideatexteditwidget.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "media/icons/markerdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/doccontainer.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapesfactory.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatedmap.h"
#include "tests/support/ribboncontainer.h"
#include "textview/blocks/ideaeditor.h"
#include "textview/view/texteditimpl.h"
#include "textview/view/textviewer.h"
#include "textview/view/textviewimpl.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <cstdio>
#include <memory>
#include <tuple>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace Orbel;
using Document::DocumentObj;

namespace {

// The heap in use, in MB: what the views hold, whether or not the pages were
// resident before (the resident size hides memory reused from freed views
// and earlier rounds, and printed 0 MB on a second round).
double heapInUseMb()
{
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#else
    return 0;
#endif
}

void report(const char* what, double value, double baseline, double goal, const char* unit = "ms")
{
    const double ratio = baseline > 0 ? value / baseline : 0;
    std::printf("%-44s %10.3f %s  baseline %10.3f %s  ratio %6.2f  goal <= %.1f  %s\n", what, value, unit, baseline,
                unit, ratio, goal, ratio <= goal ? "met" : "MISSED");
}

// Shows the widget and waits until it has painted once.
void showAndPaint(QWidget* widget)
{
    widget->resize(1280, 800);
    widget->show();
    if (!QTest::qWaitForWindowExposed(widget))
        qWarning("the view was not exposed");
    QCoreApplication::processEvents();
    widget->repaint();
}

// Runs the event loop until the view has settled: no block placed or given
// parts and the view not moving for a few turns (a scroll to the selection
// runs on a timer).
void settle(TView::TextEditImpl* view)
{
    QScrollBar* bar = view->textScrollArea()->verticalScrollBar();
    auto state = [view, bar] {
        return std::tuple(view->partsMadeCount(), view->blocksPlaced(), bar->value(), view->rebuildCount());
    };
    auto last = state();
    for (int quiet = 0, round = 0; quiet < 5 && round < 500; ++round) {
        QTest::qWait(20);
        const auto now = state();
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
}

} // namespace

class BenchTextView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void buildAndFirstPaint();
    void editsFromTheMap();
    void readOnlyRefresh();
    void typing();
    void deleteOnTheMap();

private:
    // Keeps the map's document while views come and go: the last view of a
    // document takes it with it.
    struct Holder : DocLib::DocContainer
    {
        explicit Holder(DocLib::Doc* document)
            : DocContainer(document, 1)
        {
        }
        void resetView() override {}
        void onDocPtrChanged(DocLib::Doc*, DocLib::Doc*) override {}
    };
    std::unique_ptr<Test::GeneratedMap> m_map;
    std::unique_ptr<Holder> m_holder;
};

void BenchTextView::initTestCase()
{
    FeatureMan::FeatureManager::create();
    IconDB::SVGIconDatabase::create(2);
    IconDB::MarkerDatabaseImpl::create();
    DocLib::DocRegistrySingleton::create();
    ShapeLib::ShapesFactory::create();
    UIUtil::WidgetActivationSwitcherQueue::create();
    const double before = heapInUseMb();
    m_map = std::make_unique<Test::GeneratedMap>(QStringLiteral("bushy"), Bench::ideaCount(10000),
                                                  Test::GeneratedMap::Content::EveryBody);
    QVERIFY(m_map->isComplete());
    m_holder = std::make_unique<Holder>(m_map->document());
    std::printf("map: %d ideas, document %.1f MB\n", int(m_map->ideas().size()), heapInUseMb() - before);
}

void BenchTextView::cleanupTestCase()
{
    m_map.reset();
    m_holder.reset();
    Bench::flushDeferredDeletes();
    Util::Singleton::destroyAll();
}

void BenchTextView::buildAndFirstPaint()
{
    DocumentObj* document = m_map->document();
    using D = DocumentObj;
    double baseline = 0;
    QBENCHMARK_ONCE {
        QElapsedTimer timer;
        timer.start();
        const QString html = document->textViewHtml(0, D::LinkAnchors | D::ParagraphHeadings);
        baseline = Bench::elapsedMs(timer);
        QVERIFY(!html.isEmpty());
    }
    const double documentMb = double(m_map->ideas().size()) * 9.7 / 1000.0;
    Bench::flushDeferredDeletes();
    const double before = heapInUseMb();
    QElapsedTimer timer;
    timer.start();
    auto view = std::make_unique<TView::TextEditImpl>(nullptr, "tview", Qt::WindowFlags(), nullptr, document);
    showAndPaint(view.get());
    const double editable = Bench::elapsedMs(timer);
    report("editable view, built and painted", editable, baseline, 1.5);
    report("memory the editable view adds", heapInUseMb() - before, documentMb, 1.0, "MB");
    std::printf("blocks made %d, given parts %d\n", view->createdEditorCount(), view->partsMadeCount());
    QScrollBar* bar = view->textScrollArea()->verticalScrollBar();
    for (int step = 0; step < 40 && bar->value() < bar->maximum(); ++step) {
        bar->setValue(bar->value() + bar->maximum() / 40 + 1);
        QCoreApplication::processEvents();
    }
    report("memory after scrolling to the end", heapInUseMb() - before, documentMb, 2.0, "MB");
    view.reset();
    Bench::flushDeferredDeletes();

    timer.restart();
    auto readOnly = std::make_unique<TView::TextViewImpl>(nullptr, "tview", Qt::WindowFlags(), nullptr, document);
    showAndPaint(readOnly.get());
    report("read-only view, built and painted", Bench::elapsedMs(timer), baseline, 2.5);
}

void BenchTextView::editsFromTheMap()
{
    DocumentObj* document = m_map->document();
    // Every round gives a new title: a title set twice changes nothing, and
    // a second round timed no refresh at all.
    static int round = 0;
    Document::IdeaNode* idea = m_map->ideasFromTheEnd(1, false).first();
    constexpr int rounds = 5;
    QElapsedTimer timer;
    // One retitle until the events it posted are handled; the new title.
    auto retitle = [&](std::vector<double>& times, const char* mark) {
        const QString title = QStringLiteral("A retitled idea %1").arg(++round);
        ORBEL_CALLGRIND_START();
        timer.restart();
        idea->setTitle(title);
        QCoreApplication::processEvents();
        times.push_back(Bench::elapsedMs(timer));
        ORBEL_CALLGRIND_STOP(mark);
        return title;
    };
    // The same edits in the model alone, no view following them.
    std::vector<double> modelRetitles;
    std::vector<double> modelInserts;
    for (int run = 0; run < rounds; ++run)
        retitle(modelRetitles, "retitle, no view");
    for (int run = 0; run < rounds; ++run) {
        ORBEL_CALLGRIND_START();
        timer.restart();
        QVERIFY(idea->addSubSectionIdea(0, 1));
        QCoreApplication::processEvents();
        modelInserts.push_back(Bench::elapsedMs(timer));
        ORBEL_CALLGRIND_STOP("insert, no view");
    }

    auto view = std::make_unique<TView::TextEditImpl>(nullptr, "tview", Qt::WindowFlags(), nullptr, document);
    showAndPaint(view.get());
    TView::IdeaEditor* block = view->findEditor(idea->id());
    QVERIFY(block && block->ensureParts());
    // The block's parts change its height, and the view scrolls to the
    // selected idea: that belongs to making the view, not to the retitle.
    settle(view.get());
    // A retitle takes a tenth of a millisecond or so: the median of a few
    // rounds, the baseline's too. The baseline is the idea's share of the
    // model's text: its heading and its content, as the text view's HTML
    // writes them.
    std::vector<double> baselines;
    for (int run = 0; run < rounds; ++run) {
        timer.restart();
        const QString html = idea->textViewHeadingHtml(0, true, true, true, true)
            + idea->contentHtml(0, Document::IdeaNode::ContentWithLinks);
        baselines.push_back(Bench::elapsedMs(timer));
        QVERIFY(!html.isEmpty());
    }
    const double baseline = Bench::median(baselines);

    int rebuilds = view->rebuildCount();
    int made = view->createdEditorCount();
    qsizetype placed = view->blocksPlaced();
    std::vector<double> retitles;
    QBENCHMARK_ONCE {
        for (int run = 0; run < rounds; ++run) {
            const QString title = retitle(retitles, "retitle");
            // The view may let a far block's parts go once it has moved.
            QVERIFY(block->ensureParts() && block->titleTextEdit());
            QCOMPARE(block->titleTextEdit()->toPlainText(), title);
            settle(view.get());
        }
    }
    report("retitle inside a tree", Bench::median(retitles), baseline, 20);
    std::printf("  the model alone %.3f ms, the view's share %.3f ms (%.2f x the baseline)\n",
                Bench::median(modelRetitles), Bench::median(retitles) - Bench::median(modelRetitles),
                (Bench::median(retitles) - Bench::median(modelRetitles)) / baseline);
    std::printf("per retitle: order rebuilds %.1f, blocks made %.1f, blocks moved %.1f\n",
                double(view->rebuildCount() - rebuilds) / rounds, double(view->createdEditorCount() - made) / rounds,
                double(view->blocksPlaced() - placed) / rounds);

    rebuilds = view->rebuildCount();
    made = view->createdEditorCount();
    placed = view->blocksPlaced();
    std::vector<double> inserts;
    for (int run = 0; run < rounds; ++run) {
        ORBEL_CALLGRIND_START();
        timer.restart();
        Document::IdeaNode* child = idea->addSubSectionIdea(0, 1);
        QVERIFY(child);
        QCoreApplication::processEvents();
        inserts.push_back(Bench::elapsedMs(timer));
        ORBEL_CALLGRIND_STOP("insert");
        QVERIFY(view->findEditor(child->id()));
        // What the insert left for later turns (the scroll to the new idea)
        // is the next round's start, not its cost.
        settle(view.get());
    }
    report("sub-idea added on the map", Bench::median(inserts), baseline, 50);
    std::printf("  the model alone %.3f ms, the view's share %.3f ms (%.2f x the baseline)\n",
                Bench::median(modelInserts), Bench::median(inserts) - Bench::median(modelInserts),
                (Bench::median(inserts) - Bench::median(modelInserts)) / baseline);
    std::printf("per sub-idea: order rebuilds %.1f, blocks made %.1f, blocks moved %.1f\n",
                double(view->rebuildCount() - rebuilds) / rounds, double(view->createdEditorCount() - made) / rounds,
                double(view->blocksPlaced() - placed) / rounds);
}

void BenchTextView::readOnlyRefresh()
{
    DocumentObj* document = m_map->document();
    auto view = std::make_unique<TView::TextViewImpl>(nullptr, "tview", Qt::WindowFlags(), nullptr, document);
    showAndPaint(view.get());
    Document::IdeaNode* idea = m_map->ideasFromTheEnd(1, false).first();
    QElapsedTimer timer;
    timer.start();
    const QString html = TView::TextViewImpl::renderHtml(document);
    const double exportMs = Bench::elapsedMs(timer);
    // setHtml as the view does it: into a shown edit of the view's size,
    // which lays the text out and paints it. Into an edit never shown it
    // lays nothing out; printed beside it.
    QTextEdit hidden;
    timer.restart();
    hidden.setHtml(html);
    const double hiddenMs = Bench::elapsedMs(timer);
    QTextEdit plain;
    showAndPaint(&plain);
    timer.restart();
    plain.setHtml(html);
    QCoreApplication::processEvents();
    const double setHtmlMs = Bench::elapsedMs(timer);
    std::printf("export %.1f ms, setHtml %.1f ms into a shown edit (%.1f ms into one never shown)\n", exportMs,
                setHtmlMs, hiddenMs);
    static int round = 0;
    const int renders = view->renderCount();
    QBENCHMARK_ONCE {
        timer.restart();
        idea->setTitle(QStringLiteral("Retitled on the map %1").arg(++round));
        QCoreApplication::processEvents();
    }
    report("read-only refresh after a retitle", Bench::elapsedMs(timer), exportMs + setHtmlMs, 1.2);
    std::printf("renders %d\n", view->renderCount() - renders);
    QCOMPARE(view->renderCount() - renders, 1);
}

void BenchTextView::typing()
{
    DocumentObj* document = m_map->document();
    auto view = std::make_unique<TView::TextEditImpl>(nullptr, "tview", Qt::WindowFlags(), nullptr, document);
    showAndPaint(view.get());
    // Two text ideas with bodies: one typed into in the view, the other in
    // an editor of its own as wide as the view's body.
    QList<Document::IdeaNode*> ideas;
    for (Document::IdeaNode* idea : m_map->ideasFromTheEnd(40, false)) {
        if (idea->ideaType() == 1 && !idea->plainText().isEmpty())
            ideas.append(idea);
    }
    QVERIFY(ideas.size() >= 2);
    TView::IdeaEditor* block = view->findEditor(ideas.at(0)->id());
    QVERIFY(block && block->ensureParts() && block->bodyTextEdit());
    view->ensureVisible(ideas.at(0)->id());
    settle(view.get());
    QTextEdit* inView = block->bodyTextEdit();
    QWidget holder;
    auto* alone = new DocUI::IdeaTextEditWidget(nullptr, document, ideas.at(1), nullptr, 0, &holder, document, true);
    alone->resize(inView->width(), 400);
    showAndPaint(&holder);

    auto type = [](QTextEdit* edit, std::vector<double>& times) {
        edit->setFocus(Qt::OtherFocusReason);
        QTextCursor cursor = edit->textCursor();
        cursor.movePosition(QTextCursor::End);
        edit->setTextCursor(cursor);
        for (int key = 0; key < 26; ++key) {
            const double start = Bench::processorMilliseconds();
            QTest::keyClick(edit, char('a' + key));
            QCoreApplication::processEvents();
            times.push_back(Bench::processorMilliseconds() - start);
        }
    };
    std::vector<double> inViewTimes;
    std::vector<double> aloneTimes;
    QBENCHMARK_ONCE {
        for (int round = 0; round < 2; ++round) {
            type(alone, aloneTimes);
            type(inView, inViewTimes);
        }
    }
    report("a keystroke in a body of the view", Bench::median(inViewTimes), Bench::median(aloneTimes), 1.5);
}

void BenchTextView::deleteOnTheMap()
{
    const int leaves = std::max(1, Bench::ideaCount(10000) / 10);
    // One map, shown in a map view and perhaps a text view: the leaves from
    // its end selected, deleted with the map view's command, and the turns
    // that follow until the views settle, in processor time.
    auto deleteLeaves = [leaves](bool withText) {
        // The holder goes after the map, which takes the document with it.
        std::unique_ptr<Holder> holder;
        Test::GeneratedMap map(QStringLiteral("bushy"), Bench::ideaCount(10000),
                               Test::GeneratedMap::Content::EveryBody);
        if (!map.isComplete())
            return -1.0;
        DocumentObj* document = map.document();
        const QList<Document::IdeaNode*> chosen = map.ideasFromTheEnd(leaves, false);
        // The map keeps the document; no view's use of it may end it.
        document->addUse(MMView::MindmapViewImpl::viewUseKind);
        holder = std::make_unique<Holder>(document);
        Test::RibbonTestContainer container;
        auto mapView = std::make_unique<MMView::MindmapViewImpl>(nullptr, "mindmapview", Qt::WindowFlags(),
                                                                 &container, document);
        showAndPaint(mapView.get());
        if (!QTest::qWaitFor([&mapView] { return !mapView->canvas()->isAnimating(); }, 60000))
            qWarning("the map kept moving");
        std::unique_ptr<TView::TextEditImpl> text;
        qsizetype blocksBefore = 0;
        if (withText) {
            text = std::make_unique<TView::TextEditImpl>(nullptr, "tview", Qt::WindowFlags(), nullptr, document);
            showAndPaint(text.get());
            settle(text.get());
            blocksBefore = text->orderedEditors().size();
        }
        Document::LayeredNode* layers = document->documentNode();
        layers->clearSelection();
        for (Document::IdeaNode* idea : chosen)
            idea->setSelected(true, false);
        document->clearUndoStack();
        QCoreApplication::processEvents();
        if (text)
            settle(text.get());

        const int partsBefore = text ? text->partsMadeCount() : 0;
        ORBEL_CALLGRIND_START();
        const double start = Bench::processorMilliseconds();
        // The first press cuts the leaves from their trees, the second
        // deletes the lone ideas they have become.
        mapView->editDelete();
        mapView->editDelete();
        // The text view rebuilds its order, makes the parts of the blocks
        // that come into sight and lets far ones go, and the map repaints,
        // on later turns; sleeping is not counted.
        for (int turn = 0; turn < 5; ++turn) {
            QCoreApplication::processEvents();
            Bench::flushDeferredDeletes();
        }
        if (text) {
            settle(text.get());
        } else {
            for (int turn = 0; turn < 5; ++turn)
                QTest::qWait(20);
        }
        const double spent = Bench::processorMilliseconds() - start;
        ORBEL_CALLGRIND_STOP(withText ? "delete, map and text view" : "delete, map view alone");
        if (document->undoStack()->count() != 2)
            qWarning("the deletes made %d steps", document->undoStack()->count());
        // The blocks coming into sight differ with where the view lands.
        if (text)
            std::printf("blocks given parts in the delete: %d\n", text->partsMadeCount() - partsBefore);
        if (text && text->orderedEditors().size() != blocksBefore - chosen.size())
            qWarning("the text view kept %lld blocks of %lld", qlonglong(text->orderedEditors().size()),
                     qlonglong(blocksBefore));
        text.reset();
        if (mapView->canvasView())
            mapView->canvasView()->setScene(nullptr);
        mapView.reset();
        document->removeUse(MMView::MindmapViewImpl::viewUseKind);
        Bench::flushDeferredDeletes();
        return spent;
    };
    // Alone, with, with, alone: the map's own time drifts with the machine's
    // load over a run, and either kind of delete first or last would take
    // that drift alone.
    double alone = 0;
    double withText = 0;
    QBENCHMARK_ONCE {
        alone = 0;
        withText = 0;
        for (const bool text : {false, true, true, false}) {
            const double spent = deleteLeaves(text);
            QVERIFY(spent > 0);
            std::printf("  %s %.1f ms\n", text ? "with a text view" : "map view alone  ", spent);
            (text ? withText : alone) += spent / 2;
        }
    }
    std::printf("%d leaves deleted of %d ideas\n", leaves, Bench::ideaCount(10000));
    report("delete on the map, with a text view", withText, alone, 1.1);
}

QTEST_MAIN(BenchTextView)
#include "bench_textview.moc"
