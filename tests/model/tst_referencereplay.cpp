// Undo and redo of steps that turn a tree link into a reference or back
// give the same links and central ideas every time: a follow-up of the
// change (an idea made central) is recorded before the change itself, so
// its replay must not demote the central ideas of a tree that is not yet
// split or joined again.
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;

namespace {

// A central idea with a chain of count - 1 ideas below it.
QList<IdeaNode*> chain(LayeredNode* layers, int count)
{
    QList<IdeaNode*> ideas;
    for (int i = 0; i < count; ++i) {
        ideas.append(Orbel::Test::addTreeIdea(layers));
        ideas.last()->setTitle_p(QString::number(i));
        if (i > 0)
            Orbel::Test::addTreeLink(layers, ideas.at(i - 1), ideas.at(i));
    }
    return ideas;
}

// The link's ends, direction and kind, then which of the ideas are central.
QVariantList shape(const LinkNode* link, const QList<IdeaNode*>& ideas)
{
    QVariantList values{ QVariant::fromValue(static_cast<const void*>(link->fromIdea())),
                         QVariant::fromValue(static_cast<const void*>(link->toIdea())), link->direction(),
                         link->isReference() };
    for (const IdeaNode* idea : ideas)
        values.append(idea->isCentral(0));
    return values;
}

} // namespace

class TestReferenceReplay : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;

    DocumentUndoStack* stack() const { return m_fixture->stack(); }
    LayeredNode* layers() const { return m_fixture->document()->documentNode(); }

    // Undo gives before, redo gives after, twice over.
    void compareReplays(const LinkNode* link, const QList<IdeaNode*>& ideas, const QVariantList& before)
    {
        const QVariantList after = shape(link, ideas);
        QCOMPARE(stack()->count(), 1);
        for (int round = 0; round < 2; ++round) {
            stack()->undo();
            QCOMPARE(shape(link, ideas), before);
            stack()->redo();
            QCOMPARE(shape(link, ideas), after);
        }
    }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // The idea cut off by the new reference becomes central in the same
    // step; redone, the old centre keeps its flag and the link its ends.
    void cutOffIdeaStaysTheOnlyNewCentre()
    {
        const QList<IdeaNode*> ideas = chain(layers(), 4);
        LinkNode* link = ideas.at(2)->upLink(0);
        QVERIFY(link);
        m_fixture->document()->clearUndoStack();
        const QVariantList before = shape(link, ideas);

        link->setReference(true);
        QVERIFY(ideas.at(0)->isCentral(0));
        QVERIFY(ideas.at(2)->isCentral(0));
        QVERIFY(!ideas.at(1)->isCentral(0));
        compareReplays(link, ideas, before);
    }

    // A reference joins two trees as a tree link and the hung tree's centre
    // gives up its flag, in that order, in one step: undone, both centres
    // are central again and the link is the reference it was.
    void joinedTreeGivesItsCentreBack()
    {
        const QList<IdeaNode*> a = chain(layers(), 2);
        const QList<IdeaNode*> b = chain(layers(), 2);
        LinkNode* link = Orbel::Test::addTreeLink(layers(), a.at(1), b.at(1), 0, true);
        QVERIFY(link && link->isReference());
        m_fixture->document()->clearUndoStack();
        const QList<IdeaNode*> all = a + b;
        const QVariantList before = shape(link, all);

        stack()->beginMacro(QStringLiteral("join"));
        link->setReference(false);
        b.at(0)->setCentral(0, false);
        stack()->endMacro();
        QVERIFY(!link->isReference());
        QVERIFY(a.at(0)->isCentral(0));
        QVERIFY(!b.at(0)->isCentral(0));
        compareReplays(link, all, before);
    }
};

ORBEL_TEST_MAIN(TestReferenceReplay)
#include "tst_referencereplay.moc"
