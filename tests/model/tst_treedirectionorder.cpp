#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "model/idea/cleanclimbs.h"
#include "model/idea/ideanode.h"
#include "model/idea/layouttreebuilding.h"
#include "model/idea/linknode.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "tests/model/helper_layoutfixture.h"
#include "tests/support/testenvironment.h"

#include <QList>
#include <QTest>

#include <memory>
#include <vector>

using namespace Orbel::Document;
using Orbel::Test::LayoutFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

// The tree layout takes an idea's children in heading order without sorting
// them where their numbers are known to rise with their order already: the
// children it takes must be those the full sort gives, in every case.
class TestTreeDirectionOrder : public QObject
{
    Q_OBJECT

private slots:
    void childrenAsTheSortGivesThem_data()
    {
        QTest::addColumn<QList<int>>("priorities");
        QTest::addColumn<QList<bool>>("collapsed");
        QTest::addColumn<QList<bool>>("stale");
        QTest::addColumn<bool>("labelled");
        const QList<bool> none(6, false);
        const QList<bool> all(6, true);
        struct Case
        {
            const char* name;
            QList<int> priorities;
            QList<bool> collapsed;
            QList<bool> stale;
        };
        const QList<Case> cases{
            { "rising", { 1, 2, 3, 4, 5, 6 }, none, all },
            { "rising with gaps", { -3, 0, 7, 8, 20, 21 }, none, all },
            { "falling", { 6, 5, 4, 3, 2, 1 }, none, all },
            { "one out of place", { 1, 2, 5, 3, 4, 6 }, none, all },
            { "equal pair", { 1, 2, 2, 3, 4, 5 }, none, all },
            { "all equal", { 1, 1, 1, 1, 1, 1 }, none, all },
            // A collapsed child is left out but still counts among the
            // siblings; unlabelled, three of them lower the last child's
            // number below the others'.
            { "collapsed rising", { 1, 2, 3, 4, 5, 6 }, { false, true, false, true, false, false }, all },
            { "collapsed with a shared priority", { 1, 3, 3, 3, 2, 4 }, { false, true, true, true, false, false },
              all },
            { "collapsed out of place", { 1, 9, 2, 3, 4, 5 }, { false, true, false, false, false, false }, all },
            // Numbers kept from before are compared whole.
            { "one number kept", { 1, 2, 3, 4, 5, 6 }, none, { true, true, false, true, true, true } },
            { "numbers kept, falling", { 6, 5, 4, 3, 2, 1 }, none, none },
            { "numbers kept, rising", { 1, 2, 3, 4, 5, 6 }, none, none },
        };
        for (const Case& entry : cases) {
            for (const bool labelled : { true, false }) {
                const QByteArray name = QByteArray(entry.name) + (labelled ? ", labelled" : ", unlabelled");
                QTest::newRow(name.constData()) << entry.priorities << entry.collapsed << entry.stale << labelled;
            }
        }
    }
    void childrenAsTheSortGivesThem()
    {
        QFETCH(QList<int>, priorities);
        QFETCH(QList<bool>, collapsed);
        QFETCH(QList<bool>, stale);
        QFETCH(bool, labelled);

        LayoutFixture fixture;
        IdeaNode* root = fixture.ideaAt(Vec2D(0, 0), Enums::TopDown);
        if (!labelled)
            root->documentSettings()->textViewStyle()->setIncludeLabelNumbersInText(false);
        // A child with children of its own, so that its climb is asked too.
        IdeaNode* parent = fixture.childOf(root, Vec2D(0, 200), Enums::TopDown);
        QList<IdeaNode*> children;
        for (qsizetype i = 0; i < priorities.size(); ++i)
            children << fixture.childOf(parent, Vec2D(double(i) * 150.0, 400), Enums::TopDown);
        for (qsizetype i = 0; i < children.size(); ++i) {
            children.at(i)->setPriority_p(0, priorities.at(i));
            children.at(i)->setCollapsed_p(0, collapsed.at(i));
        }
        // Marked after the priorities, which may renumber.
        for (qsizetype i = 0; i < children.size(); ++i)
            children.at(i)->setHeadingIdStale(0, stale.at(i));
        QCOMPARE(children.constFirst()->showsLabelNumber(0), labelled);

        for (const bool skipCollapsed : { false, true }) {
            const QList<IdeaNode*> sorted = layoutChildren(parent, 0, skipCollapsed);
            CleanClimbs climbs(0, 8);
            // The root first, as the tree layout asks top down.
            std::vector<const LinkNode*> ups;
            layoutChildren(root, 0, skipCollapsed, climbs, ups);
            const QList<IdeaNode*> taken = layoutChildren(parent, 0, skipCollapsed, climbs, ups);
            QCOMPARE(taken, sorted);
            QCOMPARE(qsizetype(ups.size()), taken.size());
            for (qsizetype i = 0; i < taken.size(); ++i)
                QCOMPARE(ups.at(std::size_t(i)), static_cast<const LinkNode*>(treeUpLink(taken.at(i), 0)));
        }
    }
};

ORBEL_TEST_MAIN(TestTreeDirectionOrder)

#include "tst_treedirectionorder.moc"
