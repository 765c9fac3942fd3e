// The undo and redo of a move that changes the order of ideas below a
// parent, as the program's undo runs them (the document repairs its tree
// after each): every idea's heading number is the one it had before or
// after the move, each idea whose number changed was told its new number,
// no other was told anything, the number each keeps is the one it shows,
// and the history keeps its one step.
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
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::addTreeIdea;
using Orbel::Test::addTreeLink;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// The map's ideas in the order the number lists name them.
const QStringList names{ QStringLiteral("root"), QStringLiteral("a"),  QStringLiteral("a1"),
                         QStringLiteral("a2"),   QStringLiteral("b"),  QStringLiteral("b1"),
                         QStringLiteral("c"),    QStringLiteral("c1"), QStringLiteral("c2") };

} // namespace

class TestReorderHistory : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    QHash<QString, IdeaNode*> m_ideas;
    // The heading number notices since the last look, in order.
    QList<QPair<QString, QString>> m_notices;

    IdeaNode* ideaAt(const QString& name, const QPointF& position, IdeaNode* parent)
    {
        LayeredNode* layers = m_fixture->document()->documentNode();
        IdeaNode* idea = addTreeIdea(layers, IdeaNodeTypes::Text);
        idea->setTitle_p(name);
        idea->moveTo_p(0, Vec2D(position.x(), position.y()), false, false, false);
        idea->setSubtreeLayout_p(0, Orbel::Global::Enums::LeftToRight);
        if (parent)
            addTreeLink(layers, parent, idea)->checkSubtreeLayout();
        m_ideas.insert(name, idea);
        connect(idea, &IdeaNode::headingIdChanged, this,
                [this, name](const QUuid&, int layer, const QString& number) {
                    if (layer == 0)
                        m_notices.append({ name, number });
                });
        return idea;
    }

    QStringList numbers() const
    {
        QStringList list;
        for (const QString& name : names)
            list << m_ideas.value(name)->headingId(0).toString();
        return list;
    }

    // The notices since the last look are one for each idea whose number
    // changed from was, with its number now, and none for the others, as a
    // renumbering of the map tells them; and each idea keeps the number it
    // shows: bringing the kept one up to date tells nothing.
    void checkNotices(const char* when, const QStringList& was)
    {
        const QStringList now = numbers();
        QHash<QString, QStringList> told;
        for (const auto& [name, number] : std::as_const(m_notices))
            told[name] << number;
        m_notices.clear();
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString& name = names.at(i);
            const QString where = QStringLiteral("%1, %2").arg(QLatin1String(when), name);
            if (now.at(i) == was.at(i)) {
                QVERIFY2(!told.contains(name), qPrintable(where + QStringLiteral(": told, its number stayed")));
                continue;
            }
            QVERIFY2(told.contains(name), qPrintable(where + QStringLiteral(": not told of its new number")));
            QCOMPARE(told.value(name), QStringList{ now.at(i) });
        }
        for (const QString& name : names)
            m_ideas.value(name)->updateHeadingId(0);
        QVERIFY2(m_notices.isEmpty(), qPrintable(QStringLiteral("%1: %2 kept another number")
                                                     .arg(QLatin1String(when), m_notices.value(0).first)));
    }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        // The document repairs its tree only where it has a canvas.
        QVERIFY(Orbel::Test::documentCanvas(*m_fixture));
        // Left to right, children are ordered from the top down.
        IdeaNode* root = ideaAt(QStringLiteral("root"), QPointF(0, 0), nullptr);
        IdeaNode* a = ideaAt(QStringLiteral("a"), QPointF(200, -200), root);
        IdeaNode* b = ideaAt(QStringLiteral("b"), QPointF(200, 0), root);
        IdeaNode* c = ideaAt(QStringLiteral("c"), QPointF(200, 200), root);
        ideaAt(QStringLiteral("a1"), QPointF(400, -230), a);
        ideaAt(QStringLiteral("a2"), QPointF(400, -170), a);
        ideaAt(QStringLiteral("b1"), QPointF(400, 0), b);
        ideaAt(QStringLiteral("c1"), QPointF(400, 170), c);
        ideaAt(QStringLiteral("c2"), QPointF(400, 230), c);
        root->updateNeighbourSequence(0, true, false);
        m_fixture->document()->clearUndoStack();
        m_notices.clear();
    }
    void cleanup()
    {
        m_ideas.clear();
        m_notices.clear();
        m_fixture.reset();
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void undoAndRedoGiveTheNumbersBack_data()
    {
        QTest::addColumn<QStringList>("moved");
        QTest::addColumn<QList<QPointF>>("to");
        // The numbers after the move, in the order of names.
        QTest::addColumn<QStringList>("after");
        QTest::newRow("first branch to the end")
            << QStringList{ QStringLiteral("a") } << QList<QPointF>{ { 200, 400 } }
            << QStringList{ "", "3", "3.1", "3.2", "1", "1.1", "2", "2.1", "2.2" };
        QTest::newRow("last branch to the front")
            << QStringList{ QStringLiteral("c") } << QList<QPointF>{ { 200, -400 } }
            << QStringList{ "", "2", "2.1", "2.2", "3", "3.1", "1", "1.1", "1.2" };
        QTest::newRow("leaves trade places")
            << QStringList{ QStringLiteral("a2") } << QList<QPointF>{ { 400, -260 } }
            << QStringList{ "", "1", "1.2", "1.1", "2", "2.1", "3", "3.1", "3.2" };
        QTest::newRow("branches trade places")
            << QStringList{ QStringLiteral("a"), QStringLiteral("c") } << QList<QPointF>{ { 200, 220 }, { 200, -220 } }
            << QStringList{ "", "3", "3.1", "3.2", "2", "2.1", "1", "1.1", "1.2" };
    }
    void undoAndRedoGiveTheNumbersBack()
    {
        QFETCH(QStringList, moved);
        QFETCH(QList<QPointF>, to);
        QFETCH(QStringList, after);
        const QStringList before{ "", "1", "1.1", "1.2", "2", "2.1", "3", "3.1", "3.2" };
        QCOMPARE(numbers(), before);
        DocumentUndoStack* stack = m_fixture->stack();

        // Moved as a drag moves them: every idea of each subtree written on
        // its own, then one renumbering around the ideas written.
        {
            const auto operation =
                m_fixture->document()->documentNode()->startOperation(QStringLiteral("Move Ideas"));
            QList<IdeaNode*> ideas;
            QList<IdeaNode*> written;
            for (qsizetype i = 0; i < moved.size(); ++i) {
                IdeaNode* idea = m_ideas.value(moved.at(i));
                const Vec2D from = idea->position(0);
                const Vec2D shift(to.at(i).x() - from.x, to.at(i).y() - from.y);
                for (IdeaNode* below : idea->subtreeIdeas(0, false)) {
                    const Vec2D at = below->position(0);
                    below->moveTo(0, Vec2D(at.x + shift.x, at.y + shift.y), false, false, false);
                    written << below;
                }
                ideas << idea;
            }
            IdeaNode::updateNeighbourSequenceAfterMoves(ideas, written, 0);
        }
        QCOMPARE(stack->count(), 1);
        QCOMPARE(numbers(), after);
        checkNotices("the move", before);
        if (QTest::currentTestFailed())
            return;

        stack->undo();
        stack->afterUndoRedo();
        QCOMPARE(numbers(), before);
        checkNotices("the undo", after);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(stack->count(), 1);
        QVERIFY(stack->canRedo());

        stack->redo();
        stack->afterUndoRedo();
        QCOMPARE(numbers(), after);
        checkNotices("the redo", before);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(stack->count(), 1);
        QVERIFY(!stack->canRedo());
    }
};

ORBEL_TEST_MAIN(TestReorderHistory)

#include "tst_reorderhistory.moc"
