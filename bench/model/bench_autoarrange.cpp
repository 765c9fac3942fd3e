#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/ops/ideanodexyop.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QTest>
#include <QUuid>
#include <QUndoCommand>

#include <ctime>
#include <memory>
#include <random>
#include <vector>

using namespace Orbel::Document;
using Orbel::Test::GeneratedMap;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;
using Orbel::Bench::processorMilliseconds;

namespace {

struct Family
{
    const char* name;
    int layout;
    // The goal of one arrangement of 5,000 ideas in milliseconds; smaller
    // maps scale linearly.
    double goalAt5k;
};

// The tree directions are the everyday layouts and the cheapest; the
// others place every idea against its siblings' places.
constexpr double treeGoal = 8;
constexpr double otherGoal = 50;

const Family families[] = {
    { "star", Enums::Star, otherGoal },
    { "top-down", Enums::TopDown, treeGoal },
    { "bottom-up", Enums::BottomUp, treeGoal },
    { "left-to-right", Enums::LeftToRight, treeGoal },
    { "right-to-left", Enums::RightToLeft, treeGoal },
    { "simple list", Enums::SimpleListRight, otherGoal },
    { "chain", Enums::ChainRight, otherGoal },
    { "circular chain", Enums::CircularChainClockwise, otherGoal },
    { "sideways", Enums::Sideways, otherGoal },
    { "sandwich", Enums::Sandwich, otherGoal },
};

} // namespace

class BenchAutoArrange : public QObject
{
    Q_OBJECT

private:
    // The map of the running rows, kept while the rows that follow share it:
    // building one is far slower than arranging it.
    std::unique_ptr<GeneratedMap> m_map;

    GeneratedMap* mapFor(const QString& shape, int count)
    {
        if (!m_map || !m_map->is(shape, count)) {
            m_map.reset();
            QElapsedTimer building;
            building.start();
            m_map = std::make_unique<GeneratedMap>(shape, count);
            qInfo("built the %s map of %d ideas in %lld ms", qPrintable(shape), count,
                  static_cast<long long>(building.elapsed()));
        }
        return m_map.get();
    }

private slots:
    void initTestCase() { Orbel::DocLib::DocRegistrySingleton::create(); }

    void cleanupTestCase()
    {
        m_map.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Rows sharing a map follow each other.
    void arrange_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("layout");
        QTest::addColumn<double>("goal");
        for (const int count : { 1000, 5000 }) {
            for (const char* shape : { "bushy", "wide", "comb" }) {
                for (const Family& family : families) {
                    const QString name = QStringLiteral("%1 %2 %3").arg(QLatin1String(shape)).arg(count).arg(
                        QLatin1String(family.name));
                    QTest::newRow(qPrintable(name)) << QString::fromLatin1(shape) << count << family.layout
                                                    << family.goalAt5k * count / 5000.0;
                }
            }
        }
    }

    // One arrangement as the layout commands run it: one operation whose
    // moves are undoable. It runs once per call so that every call arranges
    // the same generated positions; the undo afterwards restores them.
    void arrange()
    {
        QFETCH(QString, shape);
        QFETCH(int, count);
        QFETCH(int, layout);
        QFETCH(double, goal);
        GeneratedMap* map = mapFor(shape, count);
        QVERIFY(map->isComplete());
        map->setLayout(layout);
        const int steps = map->stack()->index();

        QBENCHMARK_ONCE {
            const Orbel::Bench::Usage usageAtStart = Orbel::Bench::usage();
            const double processorAtStart = processorMilliseconds();
            ORBEL_CALLGRIND_START();
            map->root()->autoArrange(0, -1, false, 0.0, false);
            ORBEL_CALLGRIND_STOP(QTest::currentDataTag());
            const double processor = processorMilliseconds() - processorAtStart;
            const Orbel::Bench::Usage used = Orbel::Bench::usage() - usageAtStart;
            qInfo("%s: %.1f ms of processor time (goal %.1f ms; %ld page faults, %.1f ms system)%s",
                  QTest::currentDataTag(), processor, goal, used.faults, used.systemMs,
                  processor <= goal ? "" : " over the goal");
        }

        // Every position and circle centre the arrangement gave, as one
        // number: two builds that arrange alike print the same.
        const auto placesOf = [map] {
            QCryptographicHash fingerprint(QCryptographicHash::Sha1);
            for (const IdeaNode* idea : map->ideas()) {
                const Vec2D at = idea->position(0);
                const Vec2D centre = idea->circleCentre(0);
                for (const double value : { at.x, at.y, centre.x, centre.y })
                    fingerprint.addData(QByteArrayView(reinterpret_cast<const char*>(&value), sizeof value));
            }
            return fingerprint.result().toHex().left(16);
        };
        const QByteArray arranged = placesOf();
        qInfo("%s: positions %s", QTest::currentDataTag(), arranged.constData());

        QCOMPARE(map->stack()->index(), steps + 1);
        // The step's moves (idea, layer and the place each puts back, in
        // order), and the places after its undo and redo, as one number more.
        QCryptographicHash history(QCryptographicHash::Sha1);
        QHash<QUuid, int> placeInMap;
        for (const IdeaNode* idea : map->ideas())
            placeInMap.insert(idea->id(), int(placeInMap.size()));
        std::vector<const QUndoCommand*> commands{ map->stack()->command(steps) };
        QVERIFY(commands.front());
        int moveCount = 0;
        while (!commands.empty()) {
            const QUndoCommand* command = commands.back();
            commands.pop_back();
            for (int i = command->childCount() - 1; i >= 0; --i)
                commands.push_back(command->child(i));
            const auto* move = dynamic_cast<const IdeaNodeXYOp*>(command);
            if (!move)
                continue;
            ++moveCount;
            const double values[] = { double(placeInMap.value(move->nodeId(), -1)), double(move->layer()),
                                      move->position().x, move->position().y, double(move->autoArrange()) };
            history.addData(QByteArrayView(reinterpret_cast<const char*>(values), sizeof values));
        }
        map->stack()->undo();
        QCOMPARE(map->stack()->index(), steps);
        history.addData(placesOf());
        map->stack()->redo();
        QCOMPARE(placesOf(), arranged);
        map->stack()->undo();
        QCOMPARE(map->stack()->index(), steps);
        qInfo("%s: %d moves, history %s", QTest::currentDataTag(), moveCount,
              history.result().toHex().left(16).constData());
    }
};

ORBEL_TEST_GUILESS_MAIN(BenchAutoArrange)

#include "bench_autoarrange.moc"
