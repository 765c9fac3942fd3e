#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "model/document/docregistrysingleton.h"
#include "model/idea/ideanode.h"
#include "model/ops/documentundostack.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QHash>
#include <QList>
#include <QMetaMethod>
#include <QRectF>
#include <QTest>
#include <QUuid>

#include <memory>
#include <vector>

using namespace Orbel::Document;
using Orbel::Test::GeneratedMap;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

namespace {

// One position signal as a receiver heard it.
struct Heard
{
    enum Kind { Rect, MovedTo, MovedBy };
    Kind kind;
    int layer;
    QRectF rect;
    Vec2D vector;
};

using HeardLog = QHash<const IdeaNode*, QList<Heard>>;

bool samePlace(const Vec2D& a, const Vec2D& b)
{
    return a.x == b.x && a.y == b.y;
}

// Hears every signal of one idea, as a receiver connected to the idea itself
// (not to one of its signals) does, and writes down the position signals.
class EverySignalListener : public QObject
{
public:
    // A place-blind listener says it follows the idea's place through
    // movedTo() alone, as a canvas item does.
    EverySignalListener(IdeaNode* idea, HeardLog& log, bool placeBlind = false)
        : m_idea(idea)
        , m_log(log)
        , m_placeBlind(placeBlind)
    {
        QMetaObject::connect(idea, -1, this, QObject::staticMetaObject.methodCount(), Qt::DirectConnection);
        if (m_placeBlind)
            idea->addPlaceBlindReceiver();
    }

    ~EverySignalListener() override
    {
        if (m_placeBlind)
            m_idea->removePlaceBlindReceiver();
    }

    int qt_metacall(QMetaObject::Call call, int id, void** arguments) override
    {
        id = QObject::qt_metacall(call, id, arguments);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        static const int rect = QMetaMethod::fromSignal(&IdeaNode::rectChanged).methodIndex();
        static const int movedTo = QMetaMethod::fromSignal(&IdeaNode::movedTo).methodIndex();
        static const int movedBy = QMetaMethod::fromSignal(&IdeaNode::movedBy).methodIndex();
        const int signal = senderSignalIndex();
        const int layer = signal == rect || signal == movedTo || signal == movedBy ? *static_cast<int*>(arguments[2])
                                                                                 : -1;
        if (id == 0 && signal == rect)
            m_log[m_idea].append({ Heard::Rect, layer, *static_cast<QRectF*>(arguments[3]), Vec2D() });
        else if (id == 0 && signal == movedTo)
            m_log[m_idea].append({ Heard::MovedTo, layer, QRectF(), *static_cast<Vec2D*>(arguments[3]) });
        else if (id == 0 && signal == movedBy)
            m_log[m_idea].append({ Heard::MovedBy, layer, QRectF(), *static_cast<Vec2D*>(arguments[3]) });
        return -1;
    }

private:
    IdeaNode* m_idea;
    HeardLog& m_log;
    bool m_placeBlind = false;
};

} // namespace

// What an arrangement's moves, and their undo and redo, tell the receivers of
// the ideas' position signals: each moved idea announces its new rect, its
// place and its shift, in that order, to a receiver of any one of those
// signals and to a receiver of every signal of the idea alike. A receiver of
// every signal that follows the place alone (a canvas item) hears only the
// place, unless another receiver joined the rect by name. An idea that kept
// its place announces nothing.
class TestArrangeSignals : public QObject
{
    Q_OBJECT

private:
    static QList<Heard::Kind> kindsOf(const QString& listener)
    {
        if (listener == QLatin1String("rect"))
            return { Heard::Rect };
        if (listener == QLatin1String("moved to"))
            return { Heard::MovedTo };
        if (listener == QLatin1String("moved by"))
            return { Heard::MovedBy };
        if (listener == QLatin1String("every signal, place blind"))
            return { Heard::MovedTo };
        return { Heard::Rect, Heard::MovedTo, Heard::MovedBy };
    }

    // The signals an idea announces in one step of the test: none when it
    // kept its place, else those the listener hears of its move from `from`.
    static void compareHeard(const IdeaNode* idea, const QList<Heard>& heard, const QList<Heard::Kind>& kinds,
                             const Vec2D& from, const char* step)
    {
        const Vec2D at = idea->position(0);
        if (samePlace(at, from)) {
            QVERIFY2(heard.isEmpty(), step);
            return;
        }
        QCOMPARE(heard.size(), kinds.size());
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            const Heard& signal = heard.at(i);
            QCOMPARE(signal.kind, kinds.at(i));
            QCOMPARE(signal.layer, 0);
            switch (signal.kind) {
            case Heard::Rect:
                QCOMPARE(signal.rect, idea->rect(0, false));
                break;
            case Heard::MovedTo:
                // The place as the move was given it; the stored one is its
                // nearest float.
                QCOMPARE(float(signal.vector.x), float(at.x));
                QCOMPARE(float(signal.vector.y), float(at.y));
                break;
            case Heard::MovedBy:
                QCOMPARE(float(from.x + signal.vector.x), float(at.x));
                QCOMPARE(float(from.y + signal.vector.y), float(at.y));
                break;
            }
        }
    }

private slots:
    void initTestCase()
    {
        if (!Orbel::DocLib::DocRegistrySingleton::hasInstance())
            Orbel::DocLib::DocRegistrySingleton::create();
    }

    void cleanupTestCase() { Orbel::Util::Singleton::destroyAll(); }

    void movesAreAnnounced_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("listener");
        for (const int layout : { int(Enums::TopDown), int(Enums::LeftToRight), int(Enums::Star) }) {
            for (const char* listener : { "rect", "moved to", "moved by", "every signal", "every signal, place blind",
                                          "every signal, place blind, rect also by name" }) {
                QTest::addRow("layout %d, %s", layout, listener) << layout << QString::fromLatin1(listener);
            }
        }
    }

    void movesAreAnnounced()
    {
        QFETCH(int, layout);
        QFETCH(QString, listener);

        GeneratedMap map(QStringLiteral("bushy"), 150);
        QVERIFY(map.isComplete());
        map.setLayout(layout);
        const std::vector<IdeaNode*>& ideas = map.ideas();
        // Every third idea has a receiver; the others none.
        HeardLog heard;
        std::vector<std::unique_ptr<EverySignalListener>> everySignal;
        QList<IdeaNode*> listened;
        for (std::size_t i = 0; i < ideas.size(); i += 3) {
            IdeaNode* idea = ideas.at(i);
            listened.append(idea);
            if (listener.startsWith(QLatin1String("every signal"))) {
                const bool blind = listener.contains(QLatin1String("blind"));
                everySignal.push_back(std::make_unique<EverySignalListener>(idea, heard, blind));
                // A receiver of the rect by name beside a blind one: the
                // blind one hears all three again.
                if (listener.contains(QLatin1String("by name")))
                    connect(idea, &IdeaNode::rectChanged, this, [] {});
            } else if (listener == QLatin1String("rect")) {
                connect(idea, &IdeaNode::rectChanged, this, [&heard, idea](const QUuid&, int layer, const QRectF& rect) {
                    heard[idea].append({ Heard::Rect, layer, rect, Vec2D() });
                });
            } else if (listener == QLatin1String("moved to")) {
                connect(idea, &IdeaNode::movedTo, this, [&heard, idea](const QUuid&, int layer, const Vec2D& at) {
                    heard[idea].append({ Heard::MovedTo, layer, QRectF(), at });
                });
            } else {
                connect(idea, &IdeaNode::movedBy, this, [&heard, idea](const QUuid&, int layer, const Vec2D& by) {
                    heard[idea].append({ Heard::MovedBy, layer, QRectF(), by });
                });
            }
        }
        const QList<Heard::Kind> kinds = kindsOf(listener);
        std::vector<Vec2D> before;
        for (const IdeaNode* idea : ideas)
            before.push_back(idea->position(0));

        map.root()->autoArrange(0, -1, false, 0.0, false);
        std::vector<Vec2D> arranged;
        for (const IdeaNode* idea : ideas)
            arranged.push_back(idea->position(0));
        int moved = 0;
        for (qsizetype i = 0; i < listened.size(); ++i) {
            const IdeaNode* idea = listened.at(i);
            compareHeard(idea, heard.value(idea), kinds, before.at(std::size_t(i) * 3), "arranged");
            if (QTest::currentTestFailed())
                return;
            moved += heard.contains(idea) ? 1 : 0;
        }
        QVERIFY(moved > listened.size() / 2);

        heard.clear();
        map.stack()->undo();
        for (qsizetype i = 0; i < listened.size(); ++i) {
            const IdeaNode* idea = listened.at(i);
            QVERIFY(samePlace(idea->position(0), before.at(std::size_t(i) * 3)));
            compareHeard(idea, heard.value(idea), kinds, arranged.at(std::size_t(i) * 3), "undone");
            if (QTest::currentTestFailed())
                return;
        }

        heard.clear();
        map.stack()->redo();
        for (qsizetype i = 0; i < listened.size(); ++i) {
            const IdeaNode* idea = listened.at(i);
            QVERIFY(samePlace(idea->position(0), arranged.at(std::size_t(i) * 3)));
            compareHeard(idea, heard.value(idea), kinds, before.at(std::size_t(i) * 3), "redone");
            if (QTest::currentTestFailed())
                return;
        }
    }
};

ORBEL_TEST_MAIN(TestArrangeSignals)

#include "tst_arrangesignals.moc"
