// Attaching a map answers the items' title fits on several threads while
// the items are made. Every item must come out bit for bit as it does when
// each item fits its own title on the canvas's thread, whatever shapes,
// starting transforms, fonts, fit options, title locations and titles the
// ideas have; and every fit an item asks must have been foreseen.
#include "core/global/enums.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "model/idea/ideanode.h"
#include "shapes/shape.h"
#include "shapes/shapedrawdata.h"
#include "shapes/shapesfactory.h"
#include "shapes/titlefitmemo.h"
#include "shapes/titlefitpool.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QFont>
#include <QRandomGenerator>
#include <QTest>
#include <QTransform>

#include <cstring>

using namespace Orbel::Document;
using namespace Orbel::Global::Enums;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::ShapeLib::ShapeDrawData;
using Orbel::ShapeLib::TitleFitMemo;
using Orbel::ShapeLib::TitleFitPool;
using Orbel::Test::CanvasFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// Everything an attached item shows of its fit, as numbers and text.
struct Shown
{
    QString text;
    QList<double> numbers;
};

void putTransform(QList<double>& numbers, const QTransform& t)
{
    numbers << t.m11() << t.m12() << t.m13() << t.m21() << t.m22() << t.m23() << t.m31() << t.m32() << t.m33();
}

void putRect(QList<double>& numbers, const QRectF& r)
{
    numbers << r.x() << r.y() << r.width() << r.height();
}

Shown shownBy(const CanvasIdeaNode& item)
{
    const ShapeDrawData& data = item;
    Shown shown;
    shown.text = data.text() + QLatin1Char('|') + data.baseFont().toString();
    putTransform(shown.numbers, data.transform());
    shown.numbers << data.size().width() << data.size().height() << data.shapeSize().width()
                  << data.shapeSize().height() << data.shapeOffset().x() << data.shapeOffset().y()
                  << data.baseFont().pointSizeF() << double(data.baseFont().pixelSize());
    putRect(shown.numbers, item.boundingRect());
    if (const Orbel::MMView::CanvasIdeaTitle* title = item.titleItem()) {
        shown.text += QLatin1Char('|') + title->toPlainText();
        putRect(shown.numbers, title->textRect());
        putRect(shown.numbers, title->shapeRect());
        shown.numbers << title->pos().x() << title->pos().y();
    }
    return shown;
}

// Bit for bit: 0 and -0 are told apart, a not-a-number equals itself.
bool sameBits(const QList<double>& a, const QList<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.constData(), b.constData(), sizeof(double) * a.size()) == 0;
}

const QStringList& titles()
{
    static const QStringList all = {
        QString(),
        QStringLiteral("plan"),
        QStringLiteral("Idea 42"),
        QStringLiteral("Plan the summer field trip with the class"),
        QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitaen"),
        QStringLiteral("first line\nsecond line"),
        QStringLiteral("review light plan river budget idea market garden theory green question north"),
        QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d"),
        QString::fromUtf8("\xd8\xa7\xd9\x84\xd8\xae\xd8\xb7\xd8\xa9 plan \xd8\xa7\xd9\x84\xd8\xb9\xd8\xa7\xd9\x85\xd8\xa9"),
        QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac review \xe6\x97\xa5\xe6\x9c\xac outline plan"),
        QString::fromUtf8("\xe4\xbc\x9a\xe8\xae\xae\xe8\xae\xb0\xe5\xbd\x95\xe5\x92\x8c\xe8\xae\xa1\xe5\x88\x92"),
        QString::fromUcs4(U"\U0001D49Cxiom draft \U0001F4A1 note"),
    };
    return all;
}

QList<QFont> fonts()
{
    QFont plain(QStringLiteral("DejaVu Sans"));
    plain.setPointSize(10);
    QFont large(QStringLiteral("DejaVu Serif"));
    large.setPointSizeF(20.5);
    large.setBold(true);
    QFont pixels(QStringLiteral("DejaVu Sans Mono"));
    pixels.setPixelSize(15);
    pixels.setItalic(true);
    return {plain, large, pixels};
}

// A map of count ideas drawn from seed, the same for the same seed.
QList<IdeaNode*> buildMap(CanvasFixture& fixture, quint32 seed, int count)
{
    QRandomGenerator random(seed);
    const QList<Orbel::ShapeLib::Shape*> shapes =
        Orbel::ShapeLib::ShapesFactory::Instance()->selectableShapes();
    const QList<QFont> fontList = fonts();
    const QList<QTransform> starts = {QTransform::fromScale(10, 10), QTransform::fromScale(96, 64),
                                      QTransform(80, 12, 6, 50, 0, 0), QTransform::fromScale(300, 40)};
    // Mostly fits that adjust the shape, as a document's ideas have them.
    const QList<int> options = {AdjustShape, AdjustShape, AdjustShape, AdjustSingleLine, AdjustFont, DontFit};
    const QList<int> locations = {TitleOnTop, TitleOnTop, TitleOnTop, TitleUnderneath, TitleAbove, TitleLeft,
                                  TitleInvisible};
    QList<IdeaNode*> ideas;
    for (int i = 0; i < count; ++i) {
        const QString title = titles().at(int(random.bounded(titles().size())));
        IdeaNode* idea = fixture.addIdea(title, Vec2D(150.0 * (i % 20), 120.0 * (i / 20)));
        if (!idea)
            return {};
        // Some ideas repeat a neighbour's every input, as a document's do.
        if (!shapes.isEmpty())
            idea->setShape(shapes.at(int(random.bounded(std::min<qsizetype>(shapes.size(), 12)))), false);
        idea->setWMatrix(starts.at(int(random.bounded(starts.size()))));
        idea->setFont(fontList.at(int(random.bounded(fontList.size()))));
        idea->setFitTitle(options.at(int(random.bounded(options.size()))));
        idea->setTitleLocation(locations.at(int(random.bounded(locations.size()))));
        ideas.append(idea);
    }
    return ideas;
}

struct Attached
{
    QList<Shown> shown;
    qsizetype fitsWorkedOut = 0;
    qsizetype fitsAnsweredAhead = 0;
    qsizetype fitsUnforeseen = 0;
};

// Attaches a map of seed with title fits spread over threads threads (1:
// none), inside a memo of the test's own, which the attach then fits in.
Attached attachMap(quint32 seed, int count, int threads)
{
    TitleFitPool::setLimits({threads, 1});
    CanvasFixture fixture(false);
    const QList<IdeaNode*> ideas = buildMap(fixture, seed, count);
    Attached attached;
    {
        const TitleFitMemo memo;
        fixture.attach();
        attached.fitsWorkedOut = memo.fitsWorkedOut();
        attached.fitsAnsweredAhead = memo.fitsAnsweredAhead();
        attached.fitsUnforeseen = memo.fitsUnforeseen();
    }
    for (const IdeaNode* idea : ideas) {
        const CanvasIdeaNode* item = fixture.itemOf(idea);
        attached.shown.append(item ? shownBy(*item) : Shown{});
    }
    TitleFitPool::setLimits({});
    return attached;
}

} // namespace

class TestParallelFit : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup()
    {
        TitleFitPool::setLimits({});
        Orbel::Util::Singleton::destroyAll();
    }
    void itemsComeOutAsWhenEachFitsAlone_data();
    void itemsComeOutAsWhenEachFitsAlone();
    void smallMapsAndOneThreadStaySequential_data();
    void smallMapsAndOneThreadStaySequential();
};

void TestParallelFit::itemsComeOutAsWhenEachFitsAlone_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("threads");
    QTest::newRow("seed 1, 2 threads") << 1u << 2;
    QTest::newRow("seed 2, 4 threads") << 2u << 4;
    QTest::newRow("seed 3, 3 threads") << 3u << 3;
    QTest::newRow("seed 4, 8 threads") << 4u << 8;
}

void TestParallelFit::itemsComeOutAsWhenEachFitsAlone()
{
    QFETCH(quint32, seed);
    QFETCH(int, threads);
    constexpr int count = 120;

    const Attached alone = attachMap(seed, count, 1);
    const Attached spread = attachMap(seed, count, threads);
    QCOMPARE(alone.shown.size(), count);
    QCOMPARE(spread.shown.size(), count);
    // Without threads the items fit their titles themselves; with them
    // every fit an item asks was gathered, and each was answered once,
    // ahead or, where no thread had taken it yet, by the item.
    QVERIFY(alone.fitsWorkedOut > 0);
    QCOMPARE(spread.fitsUnforeseen, 0);
    QCOMPARE(spread.fitsAnsweredAhead + spread.fitsWorkedOut, alone.fitsWorkedOut);
    for (int i = 0; i < count; ++i) {
        const Shown& a = alone.shown.at(i);
        const Shown& b = spread.shown.at(i);
        QVERIFY2(a.text == b.text && sameBits(a.numbers, b.numbers),
                 qPrintable(QStringLiteral("idea %1 (%2) differs").arg(i).arg(a.text)));
    }
}

void TestParallelFit::smallMapsAndOneThreadStaySequential_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<qsizetype>("minimumFits");
    QTest::addColumn<bool>("spread");
    QTest::newRow("one thread") << 1 << qsizetype(1) << false;
    QTest::newRow("fewer fits than the minimum") << 4 << qsizetype(100000) << false;
    QTest::newRow("enough fits") << 4 << qsizetype(1) << true;
}

void TestParallelFit::smallMapsAndOneThreadStaySequential()
{
    QFETCH(int, threads);
    QFETCH(qsizetype, minimumFits);
    QFETCH(bool, spread);

    CanvasFixture fixture(false);
    QVERIFY(!buildMap(fixture, 7u, 40).isEmpty());
    TitleFitPool::setLimits({threads, minimumFits});
    const TitleFitMemo memo;
    fixture.attach();
    QVERIFY(memo.fitsWorkedOut() + memo.fitsAnsweredAhead() > 0);
    QCOMPARE(memo.fitsAskedOfPool() > 0, spread);
}

ORBEL_TEST_MAIN(TestParallelFit)
#include "tst_parallelfit.moc"
