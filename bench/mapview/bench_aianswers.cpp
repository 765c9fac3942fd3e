// AI answers applied on a 2,000-idea generated map ("bushy", realistic
// content) shown in a 1920 x 1080 map view, the requests sent and answered
// through the test AI service, in the same run:
// - a free brainstorm answer of 200 items (each a new central idea at a free
//   spot near the view's centre);
// - a split answer of 300 units in five levels below a new central idea;
// - a grouping answer of 50 groups of three over 150 free central ideas.
// Baseline of each: the model alone making the same ideas and links in one
// operation (createTextIdeaAt, setCentral, setTitle, setText,
// addSubSectionIdea, addLinkBetween). Goal <= 2. Each answer should cost
// one repaint: the paints of the map's viewport after it are counted, with
// the selection pulses held still (a selected item's pulse repaints it in
// every frame, answer or not), and a second turn's paint is told apart when
// an animation ran into it (the arrangement's move animation). (Not
// the scene's changed() signal: a scene with that signal connected keeps
// reporting through it instead of updating its views directly, reports one
// turn's changes up to three times, and is slower for it.)
// Printed: the median of three runs both ways, the ratio, the goal, and the
// repaints per answer.
#include "bench/mapview/mapbench.h"
#include "app/ai/airequest.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasitem.h"
#include "mapview/items/ideamovedriver.h"
#include "mapview/items/selectionpulse.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/support/fakeaiservice.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"
#include "widgets/anim/smoothscrollareaanimation.h"

#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QList>
#include <QPaintEvent>
#include <QRegion>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

using Orbel::Document::IdeaNode;
using Orbel::Document::LayeredNode;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::FakeAIService;
using Orbel::Test::GeneratedMap;

namespace {

constexpr int rounds = 3;

QString body(int i)
{
    return QStringLiteral("<p>Item %1 explains <b>why</b> this matters, with a few words more.</p>").arg(i);
}

QByteArray brainstormReply()
{
    QJsonArray items;
    for (int i = 0; i < 200; ++i)
        items.append(QJsonObject{{"title", QStringLiteral("Idea %1").arg(i)}, {"description", body(i)}});
    return QJsonDocument(QJsonObject{{"items", items}}).toJson(QJsonDocument::Compact);
}

// Five levels: 4 x 3 x 3 x 2 x ... units, 300 in all.
QJsonArray splitUnits(int level, int& left)
{
    static const int widths[] = {5, 4, 3, 2, 2};
    QJsonArray units;
    for (int i = 0; i < widths[level] && left > 0; ++i) {
        --left;
        QJsonObject unit{{"title", QStringLiteral("Unit %1.%2").arg(level).arg(i)}, {"idea", body(left)}};
        if (level + 1 < 5)
            unit.insert("ideas", splitUnits(level + 1, left));
        units.append(unit);
    }
    return units;
}

QByteArray splitReply(int& units)
{
    int left = 300;
    QJsonArray all;
    while (left > 0) {
        const QJsonArray part = splitUnits(0, left);
        for (const QJsonValue& unit : part)
            all.append(unit);
    }
    units = 300 - left;
    return QJsonDocument(QJsonObject{{"title", "Text"}, {"ideas", all}}).toJson(QJsonDocument::Compact);
}

QByteArray groupReply()
{
    QJsonArray groups;
    for (int g = 0; g < 50; ++g) {
        QJsonArray subjects;
        for (int m = 1; m <= 3; ++m)
            subjects.append(QJsonObject{{"index", g * 3 + m}});
        groups.append(QJsonObject{{"name", QStringLiteral("Group %1").arg(g)}, {"subjects", subjects}});
    }
    return QJsonDocument(QJsonObject{{"groups", groups}}).toJson(QJsonDocument::Compact);
}

// Counts the paints a widget gets.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    ~PaintCounter() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    int count = 0;
    // The area each paint covered, in the widget's coordinates.
    std::vector<QRegion> areas;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint) {
            ++count;
            areas.push_back(static_cast<QPaintEvent*>(event)->region());
        }
        return false;
    }

private:
    QPointer<QWidget> m_widget;
};

// The map's items whose selection pulse is running. A selected item pulses
// for as long as it stays selected: a frame every few milliseconds, each a
// repaint of the item's area, whatever else happens.
QList<Orbel::MMView::CanvasItem*> pulsingItems(MindmapViewImpl* view)
{
    QList<Orbel::MMView::CanvasItem*> pulsing;
    const QList<QGraphicsItem*> items = view->canvas()->items();
    for (QGraphicsItem* item : items) {
        auto* canvasItem = dynamic_cast<Orbel::MMView::CanvasItem*>(item);
        if (canvasItem && canvasItem->selectionPulseStarted())
            pulsing.append(canvasItem);
    }
    return pulsing;
}

// The part of the viewport where the pulsing items stand (with a margin for
// their antialiased edges).
QRegion pulseArea(MindmapViewImpl* view)
{
    QRegion area;
    for (const Orbel::MMView::CanvasItem* item : pulsingItems(view)) {
        const QRect rect = view->canvasView()->mapFromScene(item->sceneBoundingRect()).boundingRect();
        area += rect.adjusted(-3, -3, 3, 3);
    }
    return area;
}

// Holds every pulse still where it stands, also those a paint starts (an
// idea's pulse starts with its first paint as selected): their frames are
// not an answer's paints.
void holdPulses()
{
    if (Orbel::MMView::SelectionPulse* pulse = Orbel::MMView::SelectionPulse::shared())
        pulse->hold(true);
}

// Nothing on the map moves any more: no idea on its way (the last round's
// undo), no canvas animation and no smooth scroll to a new selection.
bool settled(MindmapViewImpl* view)
{
    if (Orbel::MMView::IdeaMoveDriver::instance()->moveCount() != 0 || view->canvas()->isAnimating())
        return false;
    for (const auto* scroll : view->findChildren<Orbel::UIUtil::SmoothScrollAreaAnimation*>()) {
        const auto* animation = scroll->findChild<QVariantAnimation*>();
        if (animation && animation->state() == QAbstractAnimation::Running)
            return false;
    }
    return true;
}

// The paints of the map in two turns of the event loop, as an answer's are
// counted, and what still ran after the first turn: an animation of the
// map (a move, the canvas's own animation, a smooth scroll) or a selection
// pulse that the first paint started. A paint of the second turn while one
// ran is that animation's frame, not the answer's.
struct Turns
{
    int paints = 0;
    int paintsInSecondTurn = 0;
    bool animating = false;
    bool pulsing = false;
    // Every paint of the second turn lay inside the running pulses' items.
    bool secondTurnInPulses = true;
    // The bounding rectangle of the second turn's paints, and the viewport's.
    QRect secondTurnArea;
    QRect viewport;
};

Turns paintsOfTwoTurns(MindmapViewImpl* view, const std::function<void()>& work)
{
    PaintCounter paints(view->canvasView()->viewport());
    work();
    QCoreApplication::processEvents();
    Turns turns;
    turns.animating = !settled(view);
    const QRegion pulses = pulseArea(view);
    turns.pulsing = !pulses.isEmpty();
    const int first = paints.count;
    QCoreApplication::processEvents();
    turns.paints = paints.count;
    turns.paintsInSecondTurn = paints.count - first;
    turns.viewport = view->canvasView()->viewport()->rect();
    for (size_t i = size_t(first); i < paints.areas.size(); ++i) {
        turns.secondTurnArea |= paints.areas[i].boundingRect();
        if (!(paints.areas[i] - pulses).isEmpty())
            turns.secondTurnInPulses = false;
    }
    return turns;
}

// The time from the reply's arrival to the applied answer, and the map's
// repaints after it; also the paints of the same turns with no answer
// before it (what else the map still had to show: should be 0).
struct Applied
{
    double ms = 0;
    Turns turns;
    int idlePaints = 0;

    // The answer's own paints: those of its turn, and those of the next
    // unless an animation's frame explains them: a move or scroll running,
    // or a pulse whose items hold all that the second turn painted.
    int ownPaints() const
    {
        const bool explained = turns.animating || (turns.pulsing && turns.secondTurnInPulses);
        return turns.paints - (explained ? turns.paintsInSecondTurn : 0);
    }
};

Applied applyReply(MindmapViewImpl* view, FakeAIService& fake, const QByteArray& reply)
{
    QPointer<Orbel::AI::AIRequest> request = fake.sent(fake.count() - 1).request;
    // What the last round's undo and the new selection started ends first:
    // its frames are not the answer's.
    if (!QTest::qWaitFor([view] { return settled(view); }, 5000))
        qWarning("the map still moves after five seconds");
    holdPulses();
    QCoreApplication::processEvents();
    Applied applied;
    applied.idlePaints = paintsOfTwoTurns(view, [] {}).paints;
    applied.turns = paintsOfTwoTurns(view, [&] {
        QElapsedTimer timer;
        timer.start();
        request->deliverReply(reply);
        applied.ms = Orbel::Bench::elapsedMs(timer);
    });
    Orbel::Bench::flushDeferredDeletes();
    return applied;
}

double timed(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return Orbel::Bench::elapsedMs(timer);
}

void report(const char* what, std::vector<double> measured, std::vector<double> baseline,
            const std::vector<Applied>& answers)
{
    Orbel::Bench::reportAgainstBaseline(what, Orbel::Bench::median(measured), Orbel::Bench::median(baseline), 2.0);
    QStringList repaints;
    QStringList idle;
    bool met = true;
    for (const Applied& applied : answers) {
        QString ran;
        if (applied.turns.animating)
            ran += QStringLiteral(", a move or scroll running");
        if (applied.turns.pulsing)
            ran += QStringLiteral(", a selection pulse running");
        if (applied.turns.paintsInSecondTurn > 0) {
            const QRect a = applied.turns.secondTurnArea;
            ran += QStringLiteral(", the second turn painted %1x%2 at %3,%4 of %5x%6%7")
                       .arg(a.width())
                       .arg(a.height())
                       .arg(a.x())
                       .arg(a.y())
                       .arg(applied.turns.viewport.width())
                       .arg(applied.turns.viewport.height())
                       .arg(applied.turns.secondTurnInPulses ? QStringLiteral(", inside the pulsing items")
                                                             : QStringLiteral(", outside the pulsing items"));
        }
        repaints << QStringLiteral("%1 (%2 in the second turn%3)")
                        .arg(applied.turns.paints)
                        .arg(applied.turns.paintsInSecondTurn)
                        .arg(ran);
        idle << QString::number(applied.idlePaints);
        met = met && applied.ownPaints() <= 1;
    }
    QStringList own;
    for (const Applied& applied : answers)
        own << QString::number(applied.ownPaints());
    qInfo("%s: repaints of the map per answer, round by round: %s; the same turns without an answer: %s",
          what, qPrintable(repaints.join(QStringLiteral(", "))), qPrintable(idle.join(QStringLiteral(", "))));
    qInfo("%s: the answer's own repaints (a second turn's paint while an animation ran is its frame): %s (goal 1) %s",
          what, qPrintable(own.join(QStringLiteral(", "))), met ? "met" : "MISSED");
}

} // namespace

class BenchAIAnswers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Orbel::Bench::makeMapServices(); }
    void cleanupTestCase()
    {
        Orbel::Bench::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void answers()
    {
        FakeAIService fake;
        GeneratedMap map(QStringLiteral("bushy"), Orbel::Bench::ideaCount(2000));
        QVERIFY(map.isComplete());
        Orbel::Bench::ShownMap shown;
        QVERIFY(shown.show(map));
        MindmapViewImpl* view = shown.view();
        LayeredNode* layers = map.document()->documentNode();
        Orbel::Document::DocumentUndoStack* stack = map.stack();
        const QPointF centre = view->viewCentreScenePoint();
        const Orbel::UIUtil::Vec2D at(centre.x(), centre.y());

        // Free brainstorm.
        const QByteArray brainstorm = brainstormReply();
        std::vector<double> measured, baseline;
        std::vector<Applied> answers;
        for (int round = 0; round < rounds; ++round) {
            layers->clearSelection();
            map.root()->setSelected(true, false);
            view->aiFreeBrainstorm();
            const Applied applied = applyReply(view, fake, brainstorm);
            QCOMPARE(stack->undoText(), QStringLiteral("AI free brainstorm"));
            measured.push_back(applied.ms);
            answers.push_back(applied);
            stack->undo();
            baseline.push_back(timed([&] {
                const auto step = layers->startOperation(QStringLiteral("baseline"));
                for (int i = 0; i < 200; ++i) {
                    IdeaNode* idea = Orbel::Document::createTextIdeaAt(layers, 0, at);
                    idea->setCentral(0, true);
                    idea->setTitle(QStringLiteral("Idea %1").arg(i));
                    idea->setText(body(i));
                }
            }));
            stack->undo();
            QCoreApplication::processEvents();
        }
        report("200-item free brainstorm", measured, baseline, answers);

        // Split text.
        int units = 0;
        const QByteArray split = splitReply(units);
        QCOMPARE(units, 300);
        measured.clear();
        baseline.clear();
        answers.clear();
        for (int round = 0; round < rounds; ++round) {
            view->aiGenerateMapFromStructuredText(QStringLiteral("text"));
            const Applied applied = applyReply(view, fake, split);
            QCOMPARE(stack->undoText(), QStringLiteral("split text"));
            measured.push_back(applied.ms);
            answers.push_back(applied);
            stack->undo();
            baseline.push_back(timed([&] {
                const auto step = layers->startOperation(QStringLiteral("baseline"));
                IdeaNode* top = Orbel::Document::createTextIdeaAt(layers, 0, at);
                top->setCentral(0, true);
                top->setTitle(QStringLiteral("Text"));
                int left = 300;
                std::function<void(IdeaNode*, int)> add = [&](IdeaNode* parent, int level) {
                    static const int widths[] = {5, 4, 3, 2, 2};
                    for (int i = 0; i < widths[level] && left > 0; ++i) {
                        --left;
                        IdeaNode* idea = parent->addSubSectionIdea(0, Orbel::Document::IdeaNodeTypes::Text);
                        idea->setTitle(QStringLiteral("Unit %1.%2").arg(level).arg(i));
                        idea->setText(body(left));
                        if (level + 1 < 5)
                            add(idea, level + 1);
                    }
                };
                while (left > 0)
                    add(top, 0);
            }));
            stack->undo();
            QCoreApplication::processEvents();
        }
        report("300-unit five-level split", measured, baseline, answers);

        // Grouping: 150 free central ideas, away from the map.
        QList<IdeaNode*> loose;
        {
            const auto step = layers->startOperation(QStringLiteral("loose ideas"));
            for (int i = 0; i < 150; ++i) {
                IdeaNode* idea = Orbel::Document::createTextIdeaAt(
                    layers, 0, Orbel::UIUtil::Vec2D(6000 + 150 * (i % 15), 150 * (i / 15)));
                idea->setTitle(QStringLiteral("Loose %1").arg(i));
                loose.append(idea);
            }
        }
        stack->clear();
        const QByteArray groups = groupReply();
        measured.clear();
        baseline.clear();
        answers.clear();
        for (int round = 0; round < rounds; ++round) {
            layers->clearSelection();
            for (IdeaNode* idea : std::as_const(loose))
                idea->setSelected(true, false);
            view->aiGroupIdeas();
            const Applied applied = applyReply(view, fake, groups);
            QCOMPARE(stack->undoText(), QStringLiteral("group ideas"));
            measured.push_back(applied.ms);
            answers.push_back(applied);
            stack->undo();
            baseline.push_back(timed([&] {
                const auto step = layers->startOperation(QStringLiteral("baseline"));
                for (int g = 0; g < 50; ++g) {
                    IdeaNode* group = Orbel::Document::createTextIdeaAt(layers, 0, at);
                    group->setCentral(0, true);
                    group->setTitle(QStringLiteral("Group %1").arg(g));
                    for (int m = 0; m < 3; ++m)
                        Orbel::Document::addLinkBetween(layers, 0, group->id(), loose.at(g * 3 + m)->id(),
                                                        Orbel::UIUtil::Vec2DList(), group->id());
                }
            }));
            stack->undo();
            QCoreApplication::processEvents();
        }
        report("50-group grouping", measured, baseline, answers);
    }
};

ORBEL_TEST_MAIN(BenchAIAnswers)
#include "bench_aianswers.moc"
