// Find on a shown bushy map of 10,000 ideas (titles, bodies, pictures and a
// second layer, as the program holds them), each figure the median of seven
// runs against a baseline of the same run:
// - a forward step from the last idea of the map, which walks the whole map
//   to find where to start, and a forward step from the start that matches
//   nothing (every title read), against a loop over the same titles with
//   QString::contains (goal at most 2x);
// - find all with a regular expression, against QRegularExpression::match
//   over the same titles (goal at most 1.5x); the selection of the matches is
//   part of the figure.
#include "bench/mapview/mapbench.h"
#include "core/util/singleton.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "tests/support/testenvironment.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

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
            // The titles are read from the nodes as the search reads them.
            for (Document::NodeVectorIterator it = layers()->childIterator(); !it.atEnd(); it.next(1)) {
                const Document::Node* node = it.currentNode();
                if ((Document::constIdeaNodeCast(node) || Document::constLinkNodeCast(node))
                    && node->title().contains(what, Qt::CaseInsensitive))
                    ++found;
            }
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

    void stepForward()
    {
        const QString what = QStringLiteral("no such title here");
        Document::IdeaNode* last = lastIdea();
        QVERIFY(last);
        std::vector<double> fromLast;
        std::vector<double> fromStart;
        for (int round = 0; round < rounds; ++round) {
            layers()->clearSelection();
            last->setSelected(true, false);
            QCoreApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            QCOMPARE(view()->find(what, forward), 0);
            fromLast.push_back(elapsedMs(timer));
            QVERIFY(!last->isSelected());

            timer.restart();
            QCOMPARE(view()->find(what, forward | fromEnd), 0);
            fromStart.push_back(elapsedMs(timer));
        }
        const double baseline = containsBaseline(what);
        Orbel::Bench::reportAgainstBaseline("find next from the last idea", Orbel::Bench::median(fromLast), baseline,
                                            2.0);
        Orbel::Bench::reportAgainstBaseline("find next from the start, no match", Orbel::Bench::median(fromStart),
                                            baseline, 2.0);
    }

    void findAllWithAPattern()
    {
        const QString pattern = QStringLiteral("q*u[a-e]");
        std::vector<double> measured;
        int found = 0;
        for (int round = 0; round < rounds; ++round) {
            layers()->clearSelection();
            QCoreApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            found = view()->find(pattern, findAll);
            QCoreApplication::processEvents();
            measured.push_back(elapsedMs(timer));
        }
        layers()->clearSelection();
        QCoreApplication::processEvents();

        const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
        std::vector<double> baseline;
        int matched = 0;
        for (int round = 0; round < rounds; ++round) {
            matched = 0;
            QElapsedTimer timer;
            timer.start();
            for (Document::NodeVectorIterator it = layers()->childIterator(); !it.atEnd(); it.next(1)) {
                const Document::Node* node = it.currentNode();
                if ((Document::constIdeaNodeCast(node) || Document::constLinkNodeCast(node))
                    && expression.match(node->title()).hasMatch())
                    ++matched;
            }
            baseline.push_back(elapsedMs(timer));
        }
        QCOMPARE(found, matched);
        qInfo("%d matches selected", found);
        Orbel::Bench::reportAgainstBaseline("find all with a regular expression", Orbel::Bench::median(measured),
                                            Orbel::Bench::median(baseline), 1.5);
    }
};

ORBEL_TEST_MAIN(BenchFind)
#include "bench_find.moc"
