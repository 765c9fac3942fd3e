// Link style commands through the map view's command interface: the steps
// they make, the defaults they fall back on, and the map-wide settings.
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/mindmapview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/style/ideamapstyle.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"

#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// Three ideas in a row and the two links between them.
struct Row
{
    QList<IdeaNode*> ideas;
    QList<LinkNode*> links;

    explicit Row(ViewFixture& fixture)
    {
        for (int i = 0; i < 3; ++i)
            ideas.append(fixture.addIdea(QStringLiteral("I%1").arg(i), Vec2D(300.0 * i, 0)));
        links.append(fixture.link(ideas[0], ideas[1]));
        links.append(fixture.link(ideas[1], ideas[2]));
        links[0]->setTitle(QStringLiteral("first"));
        links[1]->setTitle(QStringLiteral("second"));
        fixture.clearHistory();
    }
};

} // namespace

class TestMapLinkStyle : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void directionAndArrowInOneStep();
    void minusOneDoesNothing();
    void styleChangeInsideTheStep();
    void textAlgorithmDefaultWithoutOperation();
    void explicitColourEndsTheAlgorithm();
    void penStyleHasNoDefault();
    void allLockedNamedOnce();
    void mapWideSettingsWithoutStep();
};

void TestMapLinkStyle::directionAndArrowInOneStep()
{
    ViewFixture fixture;
    Row row(fixture);
    fixture.select({ row.links[0], row.links[1] });
    fixture.view()->setLinkDirectionAndArrowStyle(3, 2);
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("set link direction and arrow style"));
    for (const LinkNode* link : row.links) {
        QCOMPARE(link->direction(), 3);
        QCOMPARE(link->arrowStyle(), 2);
    }
    fixture.view()->clearLinkDirection();
    for (const LinkNode* link : row.links) {
        QCOMPARE(link->direction(), 0);
        QCOMPARE(link->arrowStyle(), 0);
    }
    fixture.stack()->undo();
    fixture.stack()->undo();
    QCOMPARE(row.links[0]->direction(), 0);
    fixture.stack()->redo();
    QCOMPARE(row.links[1]->arrowStyle(), 2);
}

void TestMapLinkStyle::minusOneDoesNothing()
{
    ViewFixture fixture;
    Row row(fixture);
    const IdeaMapStyle* style = fixture.view()->ideaMapStyle();
    const int location = style->defaultLinkTitleLocation();
    for (bool selected : { true, false }) {
        fixture.select(selected ? QList<Node*>{ row.links[0] } : QList<Node*>{});
        fixture.view()->setLinkTitleLocation(-1);
        fixture.view()->setLinkDirectionAndArrowStyle(1, -1);
        fixture.view()->setLinkLineWidthStyle(-1);
    }
    QCOMPARE(fixture.stack()->count(), 0);
    QCOMPARE(int(style->defaultLinkTitleLocation()), location);
}

// With ideas but no links selected the default for new links changes.
void TestMapLinkStyle::styleChangeInsideTheStep()
{
    ViewFixture fixture;
    Row row(fixture);
    const IdeaMapStyle* style = fixture.view()->ideaMapStyle();
    const int before = style->defaultLinkLineStyle();
    QVERIFY(before != 0);
    fixture.select({ row.ideas[0] });
    fixture.clearHistory();
    fixture.view()->setLinkLineStyle(0);
    QCOMPARE(int(style->defaultLinkLineStyle()), 0);
    QCOMPARE(row.links[0]->lineStyle(), before);
    // A map that was never read records the change as well, inside the
    // command's own step.
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("set link type"));
    for (int round = 0; round < 2; ++round) {
        fixture.stack()->undo();
        QCOMPARE(int(style->defaultLinkLineStyle()), before);
        fixture.stack()->redo();
        QCOMPARE(int(style->defaultLinkLineStyle()), 0);
    }
}

void TestMapLinkStyle::textAlgorithmDefaultWithoutOperation()
{
    ViewFixture fixture;
    Row row(fixture);
    const IdeaMapStyle* style = fixture.view()->ideaMapStyle();
    fixture.select({});
    fixture.clearHistory();
    const int before = style->defaultLinkTitleTextColorAlgorithm();
    QVERIFY(before != 1);
    fixture.view()->setLinkTitleTextColorAlgorithm(1);
    QCOMPARE(int(style->defaultLinkTitleTextColorAlgorithm()), 1);
    QVERIFY(fixture.stack()->undoText() != QStringLiteral("toggle automatic link text color"));
    // The style's own step, which undo takes back.
    QCOMPARE(fixture.stack()->count(), 1);
    fixture.stack()->undo();
    QCOMPARE(int(style->defaultLinkTitleTextColorAlgorithm()), before);
    fixture.stack()->redo();
    fixture.view()->setLinkTitleFillColorAlgorithm(1);
    QCOMPARE(int(style->defaultLinkTitleFillColorAlgorithm()), 1);
}

void TestMapLinkStyle::explicitColourEndsTheAlgorithm()
{
    ViewFixture fixture;
    Row row(fixture);
    LinkNode* link = row.links[0];
    link->setTitleTextColorAlgorithm(2);
    link->setTitleFillColorAlgorithm(2);
    fixture.select({ link });
    fixture.clearHistory();
    fixture.view()->setLinkTextColor(Qt::red);
    QCOMPARE(link->titleTextColorAlgorithm(), 0);
    QCOMPARE(link->textColor(), QColor(Qt::red));
    fixture.view()->setLinkTitleFillColor(Qt::blue);
    QCOMPARE(link->titleFillColorAlgorithm(), 0);
    QCOMPARE(link->fillColor(), QColor(Qt::blue));
    QCOMPARE(fixture.stack()->count(), 2);
    fixture.stack()->undo();
    fixture.stack()->undo();
    QCOMPARE(link->titleTextColorAlgorithm(), 2);
    QVERIFY(link->textColor() != QColor(Qt::red));
}

void TestMapLinkStyle::penStyleHasNoDefault()
{
    ViewFixture fixture;
    Row row(fixture);
    const IdeaMapStyle* style = fixture.view()->ideaMapStyle();
    const Qt::PenStyle before = style->defaultLinkLinePenStyle();
    fixture.select({ row.ideas[0] });
    fixture.view()->setPenStyle(Qt::DashLine);
    QCOMPARE(style->defaultLinkLinePenStyle(), before);
    QCOMPARE(row.links[0]->penStyle(), Qt::SolidLine);
    fixture.select({ row.links[0] });
    fixture.view()->setPenStyle(Qt::DotLine);
    QCOMPARE(row.links[0]->penStyle(), Qt::DotLine);
}

void TestMapLinkStyle::allLockedNamedOnce()
{
    ViewFixture fixture;
    Row row(fixture);
    for (LinkNode* link : row.links)
        link->setLocked(true);
    fixture.select({ row.links[0], row.links[1] });
    const int before = row.links[0]->lineStyle();
    QSignalSpy log(fixture.view(), &Orbel::DocWindowMan::DocViewFrame::logMessage);
    fixture.view()->setLinkLineStyle(before == 1 ? 0 : 1);
    QCOMPARE(row.links[0]->lineStyle(), before);
    QCOMPARE(row.links[1]->lineStyle(), before);
    QCOMPARE(log.count(), 1);
    QCOMPARE(log.first().at(1).toString(),
             QStringLiteral("Could not set link type for first,second because the links are locked"));
}

void TestMapLinkStyle::mapWideSettingsWithoutStep()
{
    ViewFixture fixture;
    Row row(fixture);
    fixture.select({ row.links[0] });
    const IdeaMapStyle* style = fixture.view()->ideaMapStyle();
    fixture.view()->setConstantLinkWidthFactor(3.0);
    fixture.view()->setGraduatedLinkWidthFactor(0.5);
    fixture.view()->setDottedReferenceLink(!style->dottedReferenceLink());
    QCOMPARE(style->constantLinkWidthFactor(), 3.0);
    QCOMPARE(style->graduatedLinkWidthFactor(), 0.5);
    const QStringList names{ "link direction", "set link type", "change width type" };
    QVERIFY(!names.contains(fixture.stack()->undoText()));
}

ORBEL_TEST_MAIN(TestMapLinkStyle)
#include "tst_maplinkstyle.moc"
