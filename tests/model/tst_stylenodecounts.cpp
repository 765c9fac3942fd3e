// The model counts the ideas and links of a map that carry the style flag,
// so that the selection menu asks "is there any style item" without a walk
// of thousands of ideas. The counts must follow every way a flag, an idea or
// a link changes: each step here compares them with a walk of the living
// children.
#include "core/util/singleton.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/node/stylenodecounts.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapesfactory.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QList>
#include <QString>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// The living ideas and links the parent lists with the style flag.
QList<int> flagsWalked(const Node* parent)
{
    QList<int> counts{ 0, 0 };
    for (Node* child : parent->childNodes()) {
        if (child->state() == Node::Zombie)
            continue;
        if (const IdeaNode* idea = ideaNodeCast(child))
            counts[0] += idea->isStyle() ? 1 : 0;
        else if (const LinkNode* link = linkNodeCast(child))
            counts[1] += link->isStyle() ? 1 : 0;
    }
    return counts;
}

QList<int> flagsCounted(const Node* parent)
{
    return { StyleNodeCounts::count(parent, StyleNodeCounts::Ideas),
             StyleNodeCounts::count(parent, StyleNodeCounts::Links) };
}

} // namespace

class TestStyleNodeCounts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;

    LayeredNode* layers() const { return m_fixture->document()->documentNode(); }
    DocumentUndoStack* stack() const { return m_fixture->stack(); }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
        m_fixture = std::make_unique<DocumentFixture>();
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Four ideas, the first two style ideas, and a style link between the
    // last two. Each row changes the map one way, and the counts equal the
    // walk after every step, undo and redo included.
    void countsFollowTheMap_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QList<int>>("expected");
        const auto row = [](const char* change, QList<int> expected) {
            QTest::newRow(change) << QString::fromLatin1(change) << expected;
        };
        row("flag set", { 3, 1 });
        row("flag cleared", { 1, 1 });
        row("flag set and undone", { 2, 1 });
        row("flag set, undone and redone", { 3, 1 });
        row("style idea deleted", { 1, 0 });
        row("deletion undone", { 2, 1 });
        row("deletion redone", { 1, 0 });
        row("deleted idea destroyed", { 1, 0 });
        row("copied from another", { 3, 1 });
        row("taken off the list", { 1, 1 });
        row("link flag cleared", { 2, 0 });
        row("link deleted", { 2, 0 });
        row("link deletion undone", { 2, 1 });
    }
    void countsFollowTheMap()
    {
        QFETCH(QString, change);
        QFETCH(QList<int>, expected);
        QList<IdeaNode*> ideas;
        for (int i = 0; i < 4; ++i) {
            ideas.append(createTextIdeaAt(layers(), 0, Vec2D(100.0 * i, 0)));
            QVERIFY(ideas.last());
        }
        IdeaNode* first = ideas.at(0);
        IdeaNode* second = ideas.at(1);
        first->setIsStyle(true);
        second->setIsStyle(true);
        const QUuid from = ideas.at(2)->id();
        LinkNode* link = addLinkBetween(layers(), 0, from, ideas.at(3)->id(), Orbel::UIUtil::Vec2DList(), from);
        QVERIFY(link);
        link->setIsStyle(true);
        QCOMPARE(flagsWalked(layers()), (QList<int>{ 2, 1 }));
        QCOMPARE(flagsCounted(layers()), flagsWalked(layers()));

        const auto step = [this](const char* what) {
            QVERIFY2(flagsCounted(layers()) == flagsWalked(layers()), what);
        };
        if (change == QLatin1String("flag set")) {
            ideas.at(2)->setIsStyle(true);
        } else if (change == QLatin1String("flag cleared")) {
            first->setIsStyle(false);
        } else if (change.startsWith(QLatin1String("flag set and")) || change.startsWith(QLatin1String("flag set,"))) {
            ideas.at(3)->setIsStyle(true);
            step("set");
            stack()->undo();
            step("undone");
            if (change.endsWith(QLatin1String("redone")))
                stack()->redo();
        } else if (change == QLatin1String("style idea deleted") || change.startsWith(QLatin1String("deletion"))
                   || change == QLatin1String("deleted idea destroyed")) {
            // The link goes with its idea.
            deleteIdea(ideas.at(2));
            deleteIdea(second);
            step("deleted");
            if (change == QLatin1String("deleted idea destroyed")) {
                Orbel::Test::flushDeferredDeletes();
            } else if (change.startsWith(QLatin1String("deletion"))) {
                stack()->undo();
                stack()->undo();
                step("deletion undone");
                if (change == QLatin1String("deletion redone")) {
                    stack()->redo();
                    stack()->redo();
                    step("deletion redone");
                    Orbel::Test::flushDeferredDeletes();
                }
            }
        } else if (change == QLatin1String("copied from another")) {
            ideas.at(3)->copyFrom(second);
        } else if (change == QLatin1String("taken off the list")) {
            layers()->removeChild_p(first);
            step("taken off");
            // Its flag changes while no list holds it.
            first->setIsStyle_p(false);
            first->setIsStyle_p(true);
            delete first;
        } else if (change == QLatin1String("link flag cleared")) {
            link->setIsStyle(false);
        } else if (change.startsWith(QLatin1String("link deletion")) || change == QLatin1String("link deleted")) {
            layers()->deleteChild(link);
            step("link deleted");
            if (change == QLatin1String("link deletion undone"))
                stack()->undo();
        }
        QCOMPARE(flagsCounted(layers()), flagsWalked(layers()));
        QCOMPARE(flagsCounted(layers()), expected);
    }

    // A read document counts its style ideas as the file gives them; a
    // second document's counts are its own.
    void readDocumentsCountTheirOwn()
    {
        QDomDocument file;
        QVERIFY(file.setContent(Orbel::Test::nativeDocumentText(
            QStringLiteral("<Text title=\"a\" isstyle=\"true\"/><Text title=\"b\"/><Text title=\"c\" isstyle=\"1\"/>"))));
        m_fixture->document()->readDom(file, false, true, false, false, nullptr);
        QCOMPARE(flagsWalked(layers()), (QList<int>{ 2, 0 }));
        QCOMPARE(flagsCounted(layers()), flagsWalked(layers()));

        DocumentFixture other;
        QVERIFY(file.setContent(Orbel::Test::nativeDocumentText(QStringLiteral("<Text title=\"a\"/>"))));
        other.document()->readDom(file, false, true, false, false, nullptr);
        QCOMPARE(flagsCounted(other.document()->documentNode()), (QList<int>{ 0, 0 }));
        QCOMPARE(flagsCounted(layers()), flagsWalked(layers()));
    }
};

ORBEL_TEST_MAIN(TestStyleNodeCounts)
#include "tst_stylenodecounts.moc"
