// Find on a shown bushy map of 10,000 ideas (titles, bodies, pictures and a
// second layer, as the program holds them), each figure the median of seven
// runs against a baseline of the same run:
// - a forward step from the last idea of the map, which walks the whole map
//   to find where to start, and a forward step from the start that matches
//   nothing (every title read), against a loop over the same titles with
//   QString::contains (goal at most 2x);
// - the same step from the last idea with one match before it, and with
//   most titles matching, where the matches are ordered as the map's walk
//   lists them (goal at most 2x);
// - find all with a regular expression, against QRegularExpression::match
//   over the same titles (goal at most 1.5x): the search and the selection of
//   the matches. The view's repaint that follows is printed beside it; it is
//   the map's paint, whose own figures stand elsewhere. Each round of both
//   sides starts after a whole repaint of the view, so both read the map's
//   memory as cold as a user's command would.
#include "bench/mapview/mapbench.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvasview.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "tests/support/testenvironment.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <vector>

using namespace Orbel;
using Orbel::Bench::elapsedMs;
using Orbel::Bench::flushDeferredDeletes;
using Orbel::Bench::ideaCount;
using Orbel::Test::GeneratedMap;

namespace {

constexpr int rounds = 7;
constexpr int forward = 0x04;
constexpr int findAll = 0x08;
constexpr int fromEnd = 0x10;

} // namespace

class BenchFind : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<GeneratedMap> m_map;
    Orbel::Bench::ShownMap m_shown;

    MMView::MindmapViewImpl* view() const { return m_shown.view(); }
    Document::LayeredNode* layers() const { return m_map->document()->documentNode(); }

    // The titles find reads: every idea and link of the map.
    QStringList titles() const
    {
        QStringList all;
        for (Document::NodeVectorIterator it = layers()->childIterator(); !it.atEnd(); it.next(1)) {
            const Document::Node* node = it.currentNode();
            if (Document::constIdeaNodeCast(node) || Document::constLinkNodeCast(node))
                all.append(node->title());
        }
        return all;
    }

    // The last idea of the map in find's order.
    Document::IdeaNode* lastIdea() const
    {
        const QList<Document::DrawableNode*> nodes = m_map->root()->subtreeNodes(0, false);
        for (qsizetype i = nodes.size() - 1; i >= 0; --i) {
            if (Document::IdeaNode* idea = Document::ideaNodeCast(nodes.at(i)))
                return idea;
        }
        return nullptr;
    }

    double containsBaseline(const QString& what) const
    {
        std::vector<double> runs;
        int found = 0;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer timer;
            timer.start();
            ORBEL_CALLGRIND_START();
            // The titles are read from the nodes as the search reads them.
            for (Document::NodeVectorIterator it = layers()->childIterator(); !it.atEnd(); it.next(1)) {
                const Document::Node* node = it.currentNode();
                if ((Document::constIdeaNodeCast(node) || Document::constLinkNodeCast(node))
                    && node->title().contains(what, Qt::CaseInsensitive))
                    ++found;
            }
            ORBEL_CALLGRIND_STOP("contains baseline");
            runs.push_back(elapsedMs(timer));
        }
        qInfo("baseline matches: %d", found / rounds);
        return Orbel::Bench::median(runs);
    }

private slots:
    void initTestCase()
    {
        Orbel::Bench::makeMapServices();
        m_map = std::make_unique<GeneratedMap>(QStringLiteral("bushy"), ideaCount(10000));
        QVERIFY(m_map->isComplete());
        QVERIFY(m_shown.show(*m_map));
        qInfo("%lld titles", qint64(titles().size()));
    }
    void cleanupTestCase()
    {
        m_shown.close();
        m_map.reset();
        flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

private:
    // Find next from the last idea, round by round; with fromStart, also a
    // step from the map's start after each. The mark names the step under
    // callgrind.
    double stepFromTheLastIdea(const QString& what, const char* mark, std::vector<double>* fromStart = nullptr)
    {
        Document::IdeaNode* last = lastIdea();
        std::vector<double> fromLast;
        for (int round = 0; round < rounds && last; ++round) {
            layers()->clearSelection();
            last->setSelected(true, false);
            QCoreApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            ORBEL_CALLGRIND_START();
            const int found = view()->find(what, forward);
            ORBEL_CALLGRIND_STOP(mark);
            fromLast.push_back(elapsedMs(timer));
            if (found != 0 || last->isSelected())
                qFatal("find next from the last idea found something after it");
            if (!fromStart)
                continue;
            timer.restart();
            ORBEL_CALLGRIND_START();
            view()->find(what, forward | fromEnd);
            ORBEL_CALLGRIND_STOP("from the start");
            fromStart->push_back(elapsedMs(timer));
        }
        return Orbel::Bench::median(fromLast);
    }

private slots:
    void stepForward()
    {
        const QString what = QStringLiteral("no such title here");
        std::vector<double> fromStart;
        const double fromLast = stepFromTheLastIdea(what, "from the last idea", &fromStart);
        const double baseline = containsBaseline(what);
        Orbel::Bench::reportAgainstBaseline("find next from the last idea", fromLast, baseline, 2.0);
        Orbel::Bench::reportAgainstBaseline("find next from the start, no match", Orbel::Bench::median(fromStart),
                                            baseline, 2.0);
    }

    // A match that lies before the start: the search walks the whole map in
    // its order and finds nothing after the last idea.
    void stepForwardPastTheOnlyMatch()
    {
        const QString what = QStringLiteral("needle in the map");
        Document::IdeaNode* first = m_map->root();
        QVERIFY(first && first != lastIdea());
        const QString title = first->title();
        first->setTitle(what);
        const double fromLast = stepFromTheLastIdea(what, "past the only match");
        const double baseline = containsBaseline(what);
        first->setTitle(title);
        Orbel::Bench::reportAgainstBaseline("find next from the last idea, one match before it", fromLast, baseline,
                                            2.0);
    }

    // Most titles match, none after the last idea: every match is placed.
    void stepForwardPastManyMatches()
    {
        const QString what = QStringLiteral("e");
        const double fromLast = stepFromTheLastIdea(what, "past many matches");
        const double baseline = containsBaseline(what);
        Orbel::Bench::reportAgainstBaseline("find next from the last idea, most titles matching before it", fromLast,
                                            baseline, 2.0);
    }

    void findAllWithAPattern()
    {
        const QString pattern = QStringLiteral("q*u[a-e]");
        std::vector<double> measured;
        std::vector<double> selecting;
        std::vector<double> repainting;
        int found = 0;
        QWidget* viewport = view()->canvasView()->viewport();
        Orbel::Bench::PaintMeter meter;
        meter.viewportSize = viewport->size();
        for (int round = 0; round < rounds; ++round) {
            layers()->clearSelection();
            QCoreApplication::processEvents();
            // The last round's paints tell how the updates reach the view.
            if (round == rounds - 1)
                viewport->installEventFilter(&meter);
            QElapsedTimer timer;
            timer.start();
            ORBEL_CALLGRIND_START();
            found = view()->find(pattern, findAll);
            ORBEL_CALLGRIND_STOP("find all");
            selecting.push_back(elapsedMs(timer));
            ORBEL_CALLGRIND_START();
            QCoreApplication::processEvents();
            ORBEL_CALLGRIND_STOP("find all, the repaint");
            measured.push_back(elapsedMs(timer));
            repainting.push_back(measured.back() - selecting.back());
        }
        viewport->removeEventFilter(&meter);
        // The same selection painted again through one update of the whole
        // view: what the repaint would cost without the dirty rectangles.
        const auto wholeViewRepaint = [viewport] {
            std::vector<double> whole;
            for (int round = 0; round < rounds; ++round) {
                QElapsedTimer timer;
                timer.start();
                viewport->update();
                QCoreApplication::processEvents();
                whole.push_back(elapsedMs(timer));
            }
            return Orbel::Bench::median(whole);
        };
        const double wholeSelected = wholeViewRepaint();
        layers()->clearSelection();
        QCoreApplication::processEvents();
        qInfo("find all: selecting %.1f ms, then the repaint %.1f ms over a dirty region of %d rectangles "
              "(whole view: %s); one whole-view repaint with the matches selected %.1f ms, with nothing "
              "selected %.1f ms",
              Orbel::Bench::median(selecting), Orbel::Bench::median(repainting), meter.region.rectCount(),
              meter.fullViewport ? "yes" : "no", wholeSelected, wholeViewRepaint());
        const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
        std::vector<double> baseline;
        int matched = 0;
        for (int round = 0; round < rounds; ++round) {
            // The same whole repaint as before each round of find all.
            viewport->update();
            QCoreApplication::processEvents();
            matched = 0;
            QElapsedTimer timer;
            timer.start();
            ORBEL_CALLGRIND_START();
            for (Document::NodeVectorIterator it = layers()->childIterator(); !it.atEnd(); it.next(1)) {
                const Document::Node* node = it.currentNode();
                if ((Document::constIdeaNodeCast(node) || Document::constLinkNodeCast(node))
                    && expression.match(node->title()).hasMatch())
                    ++matched;
            }
            ORBEL_CALLGRIND_STOP("pattern baseline");
            baseline.push_back(elapsedMs(timer));
        }
        QCOMPARE(found, matched);
        qInfo("%d matches selected", found);
        // The map's own whole paint is no part of finding: printed beside the
        // figure, which is the search and the selection alone.
        qInfo("find all with the repaint after it: %.1f ms, ratio %.2f", Orbel::Bench::median(measured),
              Orbel::Bench::median(measured) / std::max(Orbel::Bench::median(baseline), 1e-3));
        Orbel::Bench::reportAgainstBaseline("find all with a regular expression", Orbel::Bench::median(selecting),
                                            Orbel::Bench::median(baseline), 1.5);
    }
};

ORBEL_TEST_MAIN(BenchFind)
#include "bench_find.moc"
