// Attaching a map fits every idea's shape to its title inside one memo and
// with each title shaped once: each item ends with the shape a fit of the
// same idea on its own gives, whatever titles, fonts and stored shapes the
// ideas share.
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "model/idea/ideanode.h"
#include "shapes/shape.h"
#include "shapes/shapedrawdata.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QFont>
#include <QTest>
#include <QTransform>

using namespace Orbel::Document;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::ShapeLib::ShapeDrawData;
using Orbel::Test::CanvasFixture;
using Orbel::UIUtil::Vec2D;

namespace {

bool sameTransform(const QTransform& a, const QTransform& b)
{
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21()
        && a.m22() == b.m22() && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32()
        && a.m33() == b.m33();
}

} // namespace

class TestTitleFitAttach : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }
    void attachFitsAsEachIdeaAlone_data();
    void attachFitsAsEachIdeaAlone();
};

void TestTitleFitAttach::attachFitsAsEachIdeaAlone_data()
{
    QTest::addColumn<QTransform>("stored");
    // Read without a size, ideas grow from the smallest shape shown (10 by
    // 10); saved by the program, they hold shapes near their fit. Every
    // axis is at least 10 long: each is shown as it is stored.
    QTest::newRow("smallest") << QTransform::fromScale(10, 10);
    QTest::newRow("sized") << QTransform::fromScale(96, 64);
    QTest::newRow("sheared") << QTransform(80, 12, 6, 50, 0, 0);
}

void TestTitleFitAttach::attachFitsAsEachIdeaAlone()
{
    QFETCH(QTransform, stored);

    const QStringList titles = {
        QString(),
        QStringLiteral("plan"),
        QStringLiteral("Idea 42"),
        QStringLiteral("Plan the summer field trip with the class"),
        QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitaen"),
        QStringLiteral("first line\nsecond line"),
        QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d"),
        QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac review \xe6\x97\xa5\xe6\x9c\xac outline plan"),
    };
    QFont large(QStringLiteral("DejaVu Sans"));
    large.setPointSize(20);
    large.setBold(true);

    CanvasFixture fixture(false);
    // Every title twice in each of two fonts, so that ideas share titles,
    // fonts and shapes, as a document's do.
    QList<IdeaNode*> ideas;
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < titles.size(); ++i) {
            IdeaNode* idea = fixture.addIdea(titles.at(i), Vec2D(300.0 * i, 200.0 * round));
            QVERIFY(idea);
            idea->setWMatrix(stored);
            if (round % 2)
                idea->setFont(large);
            ideas.append(idea);
        }
    }
    fixture.attach();
    for (int i = 0; i < ideas.size(); ++i) {
        const CanvasIdeaNode* item = fixture.itemOf(ideas.at(i));
        QVERIFY(item);
        const ShapeDrawData& shown = *item;
        ShapeDrawData alone(stored, shown.text(), shown.baseFont(), shown.titleLocation());
        alone.setFitTitleOption(shown.fitTitleOption());
        QVERIFY(item->boundShape()->fitTitle(&alone));
        QVERIFY2(sameTransform(shown.transform(), alone.transform()),
                 qPrintable(QStringLiteral("idea %1: %2").arg(i).arg(shown.text())));
        item->boundShape()->applyTitleLayout(item->zoom(), &alone);
        QCOMPARE(shown.size(), alone.size());
        QCOMPARE(shown.shapeSize(), alone.shapeSize());
    }
}

ORBEL_TEST_MAIN(TestTitleFitAttach)
#include "tst_titlefitattach.moc"
