/*
 * Grows thirty ideas into small trees with a few extra links, deletes eight ideas and a link as
 * one undo step, then undoes and redoes that step twice. The state is compared as text: looks()
 * writes positions, shapes, rects and link ends, numbers() writes tree numbers and neighbour
 * order, and both find the nodes by ids taken before the deletion. makeIdea() follows the set-up
 * text of the data row, and the row's seed feeds the one generator that makes the random choices.
 * The helpers read members that init() fills, so they work only inside a running test.
 */
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"
#include "shapes/shapesquare.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QTransform>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2D;

// Undoing a deletion brings the deleted ideas and links back set up as
// reading them would set them up, and leaves every other idea as it is:
// positions, shapes, kept sizes and the canvas rect come back exactly as
// they were before the deletion, and setting every idea up again afterwards
// changes nothing, tree numbers and neighbour order included; in documents
// whose ideas were made in several ways.
class TestDeletionUndo : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    // Borrowed from the fixture's document, so it is valid only from init() until cleanup() resets
    // m_fixture.
    LayeredNode* m_layers = nullptr;
    // Ideas of one set-up hold this shape as a raw pointer, so it has to outlive them; one square
    // serves all thirty.
    std::unique_ptr<Orbel::ShapeLib::Shape> m_square;

    // A loose idea made the way the set-up names.
    IdeaNode* makeIdea(const QString& setUp, QRandomGenerator& random, int index)
    {
        // bounded() leaves out its upper limit, so x runs from -1000 to 999 and y from -800 to
        // 799, in whole steps.
        const Vec2D at(double(random.bounded(2000)) - 1000.0, double(random.bounded(1600)) - 800.0);
        IdeaNode* idea = nullptr;
        if (setUp == QLatin1String("made by the model") || setUp == QLatin1String("shapes of their own")) {
            idea = createTextIdeaAt(m_layers, 0, at);
            if (idea && setUp == QLatin1String("shapes of their own")) {
                static const char* const names[] = { "square", "ellipse", "diamond", "circle" };
                // The index from bounded(4) runs from 0 to 3 and has to match the length of the
                // list above.
                idea->setShape(Orbel::ShapeLib::ShapesFactory::Instance()->findShape(
                    QString::fromLatin1(names[random.bounded(4)])), false);
            }
        } else {
            // The two remaining set-ups share this branch. A set-up text that matches none of the
            // comparisons gets no shape from this helper, which is how "no shape at all" works.
            idea = Orbel::Test::addTreeIdea(m_layers, IdeaNodeTypes::Text);
            idea->moveTo_p(0, at, false, true, false);
            if (setUp == QLatin1String("a shape but no shape node"))
                idea->setShapePtr_p(m_square.get());
        }
        if (!idea)
            return nullptr;
        // The number in the title ends up in the snapshot lines, so a failed comparison points at
        // one idea.
        idea->setTitle_p(QStringLiteral("idea %1").arg(index));
        // The matrix only scales, by 40 to 99 across and 30 to 69 down; its shift is zero, as the
        // place comes from the position set above.
        idea->setWMatrix_p(QTransform(40 + random.bounded(60), 0, 0, 30 + random.bounded(40), 0, 0));
        idea->setCentral_p(0, true, false);
        return idea;
    }

    // How each idea and link looks, by id: position, shape, shape node,
    // kept and freshly computed size; the link ends; the canvas rect. Ideas
    // in skipped are left out.
    QStringList looks(const QList<QUuid>& ideaIds, const QList<QUuid>& linkIds, const QSet<QUuid>& skipped = {}) const
    {
        // Lines follow the order of the two id lists, so two snapshots match line by line only if
        // they were taken with the same lists and the same skipped set.
        QStringList lines;
        for (const QUuid& id : ideaIds) {
            if (skipped.contains(id))
                continue;
            const IdeaNode* idea = ideaNodeCast(m_layers->childById(id));
            // A deleted node may still be found by its id in the Zombie state, so that state
            // counts as gone just like a failed lookup.
            if (!idea || idea->state() == Node::Zombie) {
                lines << QStringLiteral("idea gone");
                continue;
            }
            const Orbel::ShapeLib::Shape* shape = idea->shape();
            const QRectF kept = idea->rect(0, false);
            const QRectF fresh = idea->rect(0, true);
            // Each arg() call fills the lowest marker still open, so the calls must stay in the
            // order of the markers.
            lines << QStringLiteral("idea %1 at %2,%3 shape %4 node %5 rect %6,%7 %8x%9 fresh %10x%11")
                         .arg(idea->title())
                         .arg(idea->position(0).x)
                         .arg(idea->position(0).y)
                         .arg(shape ? shape->name() : QStringLiteral("none"))
                         .arg(idea->shapeNodeId().toString())
                         .arg(kept.x())
                         .arg(kept.y())
                         .arg(kept.width())
                         .arg(kept.height())
                         .arg(fresh.width())
                         .arg(fresh.height());
        }
        for (const QUuid& id : linkIds) {
            const LinkNode* link = linkNodeCast(m_layers->childById(id));
            if (!link || link->state() == Node::Zombie) {
                lines << QStringLiteral("link gone");
                continue;
            }
            const IdeaNode* from = link->constFromIdea();
            const IdeaNode* to = link->constToIdea();
            // Link ends are written as places in ideaIds, such as "link 3 -> 7". A missing end is
            // looked up as a null id and comes out as -1.
            lines << QStringLiteral("link %1 -> %2")
                         .arg(ideaIds.indexOf(from ? from->id() : QUuid()))
                         .arg(ideaIds.indexOf(to ? to->id() : QUuid()));
        }
        return lines;
    }
    // The tree numbers and neighbour order of every idea.
    QStringList numbers(const QList<QUuid>& ideaIds, const QList<QUuid>& linkIds) const
    {
        QStringList lines;
        for (const QUuid& id : ideaIds) {
            const IdeaNode* idea = ideaNodeCast(m_layers->childById(id));
            if (!idea || idea->state() == Node::Zombie) {
                lines << QStringLiteral("idea gone");
                continue;
            }
            QString line = QStringLiteral("central %1 level %2 priority %3 |")
                               .arg(idea->isCentral(0))
                               .arg(idea->level(0))
                               .arg(idea->priority(0));
            // The neighbours are links here, so each is written as its place in linkIds; a link
            // that is not in that list shows as -1.
            for (int i = 0; i < idea->neighbourCount(0); ++i)
                line += QStringLiteral(" %1").arg(linkIds.indexOf(idea->neighbourAt(0, i)->id()));
            lines << line;
        }
        return lines;
    }
    // Gives a null rect when the document has no canvas node, so a lost canvas shows up as a
    // changed rect.
    QRectF canvasRect() const
    {
        const CanvasNode* canvas = Orbel::Test::documentCanvas(*m_fixture);
        return canvas ? canvas->canvasRect(0) : QRectF();
    }

private slots:
    void init()
    {
        // Runs before every data row, so each row gets a new document. The registry and the shapes
        // factory have to exist before the fixture makes its document and the ideas ask for
        // shapes.
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        m_square = std::make_unique<Orbel::ShapeLib::ShapeSquare>();
    }
    void cleanup()
    {
        // The fixture goes first because its ideas may still point at m_square; the singletons go
        // last, after the deferred deletions have run.
        m_fixture.reset();
        m_square.reset();
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void undoGivesBackWhatWasDeleted_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<quint32>("seed");
        // Four set-ups with three seeds each give twelve rows. makeIdea() and setUpInFull compare
        // these texts literally, so a changed wording has to be changed there too.
        for (const char* setUp :
             { "made by the model", "shapes of their own", "a shape but no shape node", "no shape at all" }) {
            for (quint32 seed = 1; seed <= 3; ++seed)
                QTest::newRow(qPrintable(QStringLiteral("%1, seed %2").arg(QLatin1String(setUp)).arg(seed)))
                    << QString::fromLatin1(setUp) << seed;
        }
    }
    void undoGivesBackWhatWasDeleted()
    {
        QFETCH(QString, setUp);
        QFETCH(quint32, seed);
        // One generator serves places, shapes, links and deletions in turn, so adding or removing
        // a draw changes everything drawn after it.
        QRandomGenerator random(seed);
        QList<IdeaNode*> ideas;
        for (int i = 0; i < 30; ++i) {
            IdeaNode* idea = makeIdea(setUp, random, i);
            QVERIFY(idea);
            ideas << idea;
        }
        // A few trees with a reference link here and there.
        QList<QUuid> linkIds;
        for (int i = 1; i < ideas.size(); ++i) {
            if (i % 10 == 0)
                continue;
            // Ideas 0, 10 and 20 stay roots, and a parent is one of up to four ideas just before
            // the child within the same ten. For i = 13 the draw is 0 to 2, giving parent 12, 11
            // or 10; for i = 17 it is 0 to 3, giving 16 down to 13.
            IdeaNode* parent = ideas.at(i - 1 - int(random.bounded(quint32(i % 10 == 1 ? 1 : qMin(i % 10, 4)))));
            LinkNode* link = addLinkBetween(m_layers, 0, parent->id(), ideas.at(i)->id(),
                                            Orbel::UIUtil::Vec2DList(), QUuid());
            QVERIFY(link);
            linkIds << link->id();
        }
        for (int i = 0; i < 4; ++i) {
            const int a = int(random.bounded(30));
            const int b = int(random.bounded(30));
            // Both ends are drawn freely and may be the same idea or an already linked pair, so a
            // refused link is simply passed over.
            if (LinkNode* link = addLinkBetween(m_layers, 0, ideas.at(a)->id(), ideas.at(b)->id(),
                                                Orbel::UIUtil::Vec2DList(), QUuid()))
                linkIds << link->id();
        }
        // Ids are kept because the nodes are looked up afresh after each undo and redo, whichever
        // objects then stand for them.
        QList<QUuid> ideaIds;
        for (const IdeaNode* idea : std::as_const(ideas))
            ideaIds << idea->id();
        // With the building steps dropped, the deletion below is the only step that undo() can
        // take back.
        m_fixture->stack()->clear();
        // Leaves and ideas with children, and a link, in one step.
        QSet<QUuid> deleted;
        // The set ignores repeated draws, so the loop runs until eight different ideas are chosen.
        while (deleted.size() < 8)
            deleted.insert(ideaIds.at(int(random.bounded(30))));
        const QStringList before = looks(ideaIds, linkIds);
        // The same snapshot without the chosen ideas, for the set-ups where those may come back
        // with another shape.
        const QStringList othersBefore = looks(ideaIds, linkIds, deleted);
        const QRectF rectBefore = canvasRect();
        {
            // The handle lives to the end of this block and groups the deletions, so that a single
            // undo() brings them all back.
            const Orbel::OrbelUtil::OperationHandle operation = m_layers->startOperation(QStringLiteral("delete"));
            for (const QUuid& id : std::as_const(deleted))
                m_layers->deleteChild(m_layers->childById(id));
            // Links may have gone with their ideas, so the first one still alive is taken; if none
            // is left, the step holds ideas only.
            for (const QUuid& id : std::as_const(linkIds)) {
                LinkNode* link = linkNodeCast(m_layers->childById(id));
                if (link && link->state() != Node::Zombie) {
                    LinkNode::deleteLink(link);
                    break;
                }
            }
        }
        const QStringList after = looks(ideaIds, linkIds);
        const QRectF rectAfter = canvasRect();
        // Makes sure the deletion was visible at all, as the later comparisons would otherwise
        // prove nothing.
        QVERIFY(after != before);

        // Ideas set up in full keep their look through the deletion and its
        // undo; an idea made without a shape node gets its shape from its
        // name when it comes back, as reading it would give, and the others
        // keep theirs.
        const bool setUpInFull = setUp == QLatin1String("made by the model") || setUp == QLatin1String("shapes of their own");
        // The second round undoes a step that has already been redone once, so leftovers of the
        // first round would show.
        for (int round = 0; round < 2; ++round) {
            m_fixture->stack()->undo();
            if (setUpInFull) {
                QCOMPARE(looks(ideaIds, linkIds), before);
                QCOMPARE(canvasRect(), rectBefore);
            } else {
                // All links are still compared here, including those that came back with a deleted
                // idea; only the deleted ideas themselves are left out.
                QCOMPARE(looks(ideaIds, linkIds, deleted), othersBefore);
                const QRectF undoneRect = canvasRect();
                // Fitting the rect anew must not move it, which shows that the undo already left
                // it fitted to the ideas.
                Orbel::Test::documentCanvas(*m_fixture)->fitCanvasRectToIdeas(0);
                QCOMPARE(canvasRect(), undoneRect);
            }
            // What came back is set up as a fresh set-up makes it: doing
            // it again, for every idea, changes nothing.
            const QStringList undone = looks(ideaIds, linkIds);
            const QStringList numbersUndone = numbers(ideaIds, linkIds);
            // The shape is restored before afterLoad(), and the lookup must succeed for each
            // deleted idea, since the undo is expected to have brought it back.
            for (const QUuid& id : std::as_const(deleted)) {
                IdeaNode* idea = ideaNodeCast(m_layers->childById(id));
                QVERIFY(idea);
                idea->RestoreShapePtr();
                idea->afterLoad();
            }
            // For the ideas set up in full the whole tree is set up again as well, not just the
            // ideas that came back.
            if (setUpInFull)
                m_layers->initChildren();
            QCOMPARE(looks(ideaIds, linkIds), undone);
            QCOMPARE(numbers(ideaIds, linkIds), numbersUndone);

            m_fixture->stack()->redo();
            // The state right after the first deletion is the yardstick for each redo, so the
            // repeated set-up above must not have disturbed the step.
            QCOMPARE(looks(ideaIds, linkIds), after);
            QCOMPARE(canvasRect(), rectAfter);
        }

    }
};

ORBEL_TEST_MAIN(TestDeletionUndo)

#include "tst_deletionundo.moc"
