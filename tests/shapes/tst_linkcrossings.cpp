// A link's end along a curve, found in one walk of its points, against the
// same crossings asked segment by segment: every registered shape, with its
// title on top, invisible, underneath and left (no crossing), under plain,
// turned and sheared transforms, both ways along lines that enter, leave
// and enter the outline again.
#include "core/global/enums.h"
#include "media/icons/svgicondatabase.h"
#include "shapes/shape.h"
#include "shapes/shapedrawdata.h"
#include "shapes/shapesfactory.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QPolygonF>
#include <QTest>
#include <QTransform>

#include <cmath>
#include <limits>

using namespace Orbel::ShapeLib;
namespace Enums = Orbel::Global::Enums;

namespace {

const QPointF itemPos(300, 200);

// What the walk must give: the first segment linkAttachPoint finds a finite
// point on.
qsizetype segmentBySegment(const Shape& shape, const QPolygonF& line, bool backward, const ShapeDrawData& data,
                           QPointF* out)
{
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QPointF& from = backward ? line.at(i + 1) : line.at(i);
        const QPointF& to = backward ? line.at(i) : line.at(i + 1);
        QPointF at;
        if (shape.linkAttachPoint(from, to, itemPos, 1.0, &data, &at) && std::isfinite(at.x())
            && std::isfinite(at.y())) {
            *out = at;
            return i;
        }
    }
    return -1;
}

// A wave through the item: in from the left, out at the top, back in, out
// to the right, with a repeated point on the way.
QPolygonF wave()
{
    QPolygonF line;
    for (int k = 0; k <= 40; ++k) {
        const double x = -160.0 + 8.0 * k;
        line << itemPos + QPointF(x, 70.0 * std::sin(k * 0.45));
        if (k == 20)
            line << line.last();
    }
    return line;
}

} // namespace

class TestLinkCrossings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::IconDB::SVGIconDatabase::create(2);
        QVERIFY(ShapesFactory::create());
        QVERIFY(!ShapesFactory::Instance()->selectableShapes().isEmpty());
    }

    void walkGivesWhatEachSegmentGives_data()
    {
        QTest::addColumn<int>("location");
        QTest::addColumn<QTransform>("transform");
        QTest::addColumn<QPolygonF>("line");
        // Whether some shape's outline is met.
        QTest::addColumn<bool>("reached");
        const QPolygonF through = wave();
        QPolygonF towardsCentre;
        for (int k = 0; k <= 12; ++k)
            towardsCentre << itemPos + QPointF(-240.0 + 20.0 * k, -90.0 + 7.5 * k);
        QPolygonF past;
        for (int k = 0; k <= 12; ++k)
            past << itemPos + QPointF(-240.0 + 40.0 * k, 300.0 + 5.0 * k);
        // Segments across the whole item, each meeting the outline twice:
        // which crossing comes first depends on the way along.
        const QPolygonF across{ itemPos + QPointF(-400, -20), itemPos + QPointF(400, 30), itemPos + QPointF(-390, 60),
                                itemPos + QPointF(10, 5) };
        QPolygonF broken = through;
        broken[5] = QPointF(std::numeric_limits<double>::quiet_NaN(), 0.0);
        const QTransform plain = QTransform::fromScale(0.8, 0.6);
        const QTransform turned = QTransform().rotate(30).scale(0.7, 0.5);
        const QTransform sheared = QTransform(0.6, 0.2, 0.1, 0.5, 0, 0);
        const struct
        {
            const char* name;
            int location;
        } locations[] = { { "on top", Enums::TitleOnTop },
                          { "invisible", Enums::TitleInvisible },
                          { "underneath", Enums::TitleUnderneath },
                          { "left", Enums::TitleLeft } };
        for (const auto& where : locations) {
            const bool meets = where.location != Enums::TitleLeft;
            QTest::addRow("%s, wave", where.name) << where.location << plain << through << meets;
            QTest::addRow("%s, wave, turned", where.name) << where.location << turned << through << meets;
            QTest::addRow("%s, wave, sheared", where.name) << where.location << sheared << through << meets;
            QTest::addRow("%s, towards the centre", where.name) << where.location << plain << towardsCentre << meets;
            QTest::addRow("%s, across", where.name) << where.location << plain << across << meets;
            QTest::addRow("%s, across, turned", where.name) << where.location << turned << across << meets;
            QTest::addRow("%s, passing by", where.name) << where.location << turned << past << false;
            QTest::addRow("%s, a point not a number", where.name) << where.location << plain << broken << meets;
            QTest::addRow("%s, one point", where.name) << where.location << plain << QPolygonF{ itemPos } << false;
        }
    }

    void walkGivesWhatEachSegmentGives()
    {
        QFETCH(int, location);
        QFETCH(QTransform, transform);
        QFETCH(QPolygonF, line);
        QFETCH(bool, reached);
        int crossed = 0;
        for (const Shape* shape : ShapesFactory::Instance()->selectableShapes()) {
            ShapeDrawData data;
            data.setTransform(transform);
            data.setShapeSize(QSizeF(200, 100));
            data.setSize(QSizeF(200, 130));
            data.setShapeOffset(QPointF(4, -6));
            data.setTitleLocation(location);
            for (const bool backward : { false, true }) {
                QPointF expected(-1, -1);
                const qsizetype at = segmentBySegment(*shape, line, backward, data, &expected);
                QPointF walked(-1, -1);
                const qsizetype found = shape->linkAttachPointAlong(line, backward, itemPos, 1.0, &data, &walked);
                const QString what = QStringLiteral("%1, %2").arg(shape->className(), backward ? "backward" : "forward");
                QVERIFY2(found == at,
                         qPrintable(QStringLiteral("%1: segment %2 against %3").arg(what).arg(found).arg(at)));
                // Bit for bit: the same arithmetic on the same points.
                QVERIFY2(walked.x() == expected.x() && walked.y() == expected.y(),
                         qPrintable(QStringLiteral("%1: %2,%3 against %4,%5")
                                        .arg(what)
                                        .arg(walked.x(), 0, 'g', 17)
                                        .arg(walked.y(), 0, 'g', 17)
                                        .arg(expected.x(), 0, 'g', 17)
                                        .arg(expected.y(), 0, 'g', 17)));
                crossed += at >= 0;
            }
        }
        QCOMPARE(crossed > 0, reached);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestLinkCrossings)
#include "tst_linkcrossings.moc"
