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
#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QTest>

#include <memory>
#include <random>
#include <vector>

// Under valgrind --tool=callgrind --instr-atstart=no only the arrangements
// are measured (building a map costs far more), one dump per row; elsewhere
// the requests do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ORBEL_CALLGRIND_START()                                                                                      \
    do {                                                                                                               \
        CALLGRIND_START_INSTRUMENTATION;                                                                               \
        CALLGRIND_ZERO_STATS;                                                                                          \
    } while (false)
#define ORBEL_CALLGRIND_STOP(name)                                                                                     \
    do {                                                                                                               \
        CALLGRIND_DUMP_STATS_AT(name);                                                                                 \
        CALLGRIND_STOP_INSTRUMENTATION;                                                                                \
    } while (false)
#else
#define ORBEL_CALLGRIND_START() ((void)0)
#define ORBEL_CALLGRIND_STOP(name) ((void)(name))
#endif

using namespace Orbel::Document;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

namespace {

// A document holding one generated idea tree on layer 0, built without
// operations the way a read document holds it.
class GeneratedMap
{
public:
    GeneratedMap(const QString& shape, int count)
        : m_shape(shape)
        , m_count(count)
        , m_document(std::make_unique<DocumentObj>())
    {
        m_document->createDefaultNodes();
        m_document->setState(Node::Active);

        std::mt19937 random(42);
        std::uniform_real_distribution<double> coordinate(-2000.0, 2000.0);
        const auto idea = [&](IdeaNode* parent) {
            IdeaNode* made = newIdea(Vec2D(coordinate(random), coordinate(random)));
            if (parent)
                link(parent, made);
            return made;
        };

        m_root = idea(nullptr);
        if (shape == QLatin1String("wide")) {
            while (int(m_ideas.size()) < count)
                idea(m_root);
        } else if (shape == QLatin1String("comb")) {
            // Each spine idea's leaf comes before its spine child.
            IdeaNode* spine = m_root;
            while (int(m_ideas.size()) < count) {
                idea(spine);
                if (int(m_ideas.size()) < count)
                    spine = idea(spine);
            }
        } else {
            // Bushy: every parent with 4 to 12 children, level by level.
            std::uniform_int_distribution<int> fan(4, 12);
            std::vector<IdeaNode*> level{ m_root };
            while (int(m_ideas.size()) < count) {
                std::vector<IdeaNode*> next;
                for (IdeaNode* parent : level) {
                    for (int i = fan(random); i > 0 && int(m_ideas.size()) < count; --i)
                        next.push_back(idea(parent));
                }
                level.swap(next);
            }
        }
        m_document->clearUndoStack();
    }

    ~GeneratedMap()
    {
        m_document.reset();
        // Deleting a node defers the deletion of its children, so repeat.
        for (int round = 0; round < 64; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    GeneratedMap(const GeneratedMap&) = delete;
    GeneratedMap& operator=(const GeneratedMap&) = delete;

    bool is(const QString& shape, int count) const { return m_shape == shape && m_count == count; }
    bool isComplete() const { return m_root && int(m_ideas.size()) == m_count; }
    IdeaNode* root() const { return m_root; }
    DocumentUndoStack* stack() const { return m_document->undoStack(); }

    void setLayout(int layout)
    {
        for (IdeaNode* idea : m_ideas)
            idea->setSubtreeLayout_p(0, layout);
    }

private:
    // Placed while still central alone, so that the move renumbers nothing
    // but the idea itself.
    IdeaNode* newIdea(const Vec2D& position)
    {
        const QUuid id = QUuid::createUuid();
        m_document->documentNode()->createChild_p(IdeaNodeTypes::nodeTypeOfIdeaType(1), id);
        IdeaNode* idea = ideaNodeCast(m_document->documentNode()->childById(id));
        if (!idea)
            return nullptr;
        idea->setState(Node::Active);
        idea->moveTo_p(0, position, false, false, false);
        m_ideas.push_back(idea);
        return idea;
    }

    void link(IdeaNode* from, IdeaNode* to)
    {
        const QUuid id = QUuid::createUuid();
        m_document->documentNode()->createChild_p(Node::LinkNodeType, id);
        LinkNode* link = linkNodeCast(m_document->documentNode()->childById(id));
        if (!link || !from || !to)
            return;
        link->setState(Node::Active);
        link->setVisible_p(0, true);
        link->setReference_p(false);
        link->addNeighbour_p(0, from);
        link->addNeighbour_p(0, to);
        to->setCentral_p(0, false, false);
        to->setLevel_p(0, from->level(0) + 1);
        to->setPriority_p(0, ++m_children[from]);
    }

    QString m_shape;
    int m_count = 0;
    std::unique_ptr<DocumentObj> m_document;
    IdeaNode* m_root = nullptr;
    std::vector<IdeaNode*> m_ideas;
    // Children so far per parent: the next child's priority.
    QHash<const IdeaNode*, int> m_children;
};

struct Family
{
    const char* name;
    int layout;
};

const Family families[] = {
    { "star", Enums::Star },
    { "top-down", Enums::TopDown },
    { "bottom-up", Enums::BottomUp },
    { "left-to-right", Enums::LeftToRight },
    { "right-to-left", Enums::RightToLeft },
    { "simple list", Enums::SimpleListRight },
    { "chain", Enums::ChainRight },
    { "circular chain", Enums::CircularChainClockwise },
    { "sideways", Enums::Sideways },
    { "sandwich", Enums::Sandwich },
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
        for (const int count : { 1000, 5000 }) {
            for (const char* shape : { "bushy", "wide", "comb" }) {
                for (const Family& family : families) {
                    const QString name = QStringLiteral("%1 %2 %3").arg(QLatin1String(shape)).arg(count).arg(
                        QLatin1String(family.name));
                    QTest::newRow(qPrintable(name)) << QString::fromLatin1(shape) << count << family.layout;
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
        GeneratedMap* map = mapFor(shape, count);
        QVERIFY(map->isComplete());
        map->setLayout(layout);
        const int steps = map->stack()->index();

        QBENCHMARK_ONCE {
            ORBEL_CALLGRIND_START();
            map->root()->autoArrange(0, -1, false, 0.0, false);
            ORBEL_CALLGRIND_STOP(QTest::currentDataTag());
        }

        QCOMPARE(map->stack()->index(), steps + 1);
        map->stack()->undo();
        QCOMPARE(map->stack()->index(), steps);
    }
};

ORBEL_TEST_GUILESS_MAIN(BenchAutoArrange)

#include "bench_autoarrange.moc"
