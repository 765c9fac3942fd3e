// Title fits answered on several threads: each answer a memo hands out is
// bit for bit what the same fit works out alone, whether the threads are
// done or still answering when the fits are asked; with one thread, or too
// few fits, nothing is answered ahead.
#include "shapes/shapedrawdata.h"
#include "shapes/titlefitmemo.h"
#include "shapes/titlefitpool.h"
#include "tests/shapes/helper_shapetest.h"
#include "tests/shapes/helper_titleshapes.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QTest>
#include <QRunnable>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <memory>
#include <vector>

using namespace Orbel::ShapeLib;
using Orbel::Test::makeTitleTestShape;

namespace {

const QStringList& titles()
{
    static const QStringList all = {
        QString(),
        QStringLiteral("plan"),
        QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitaen"),
        QStringLiteral("Plan the summer field trip with the class"),
        QStringLiteral("a b c d e f g h i j k l m n o p"),
        QStringLiteral("  indented\ttitle\nwith breaks"),
        QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d plan"),
        QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac review \xe6\x97\xa5\xe6\x9c\xac outline plan"),
        QString::fromUcs4(U"\U0001D49Cxiom draft \U0001F4A1 note"),
    };
    return all;
}

bool sameTransform(const QTransform& a, const QTransform& b)
{
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21()
        && a.m22() == b.m22() && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32()
        && a.m33() == b.m33();
}

struct Case
{
    const Shape* shape = nullptr;
    ShapeDrawData data;
};

// Fits over shapes, starts, fonts, locations, options and titles; each twice,
// as a document's ideas repeat one another.
std::vector<Case> cases(const std::vector<std::unique_ptr<Shape>>& shapes)
{
    QFont merging(QStringLiteral("DejaVu Sans"));
    merging.setPixelSize(13);
    QFont points(QStringLiteral("DejaVu Serif"));
    points.setPointSizeF(11.5);
    points.setBold(true);
    const QList<QFont> fonts = {Orbel::Test::pinnedTitleFont(), merging, points};
    const QList<QTransform> starts = {QTransform::fromScale(10, 10), QTransform(80, 12, 6, 50, 0, 0)};
    std::vector<Case> all;
    for (int round = 0; round < 2; ++round) {
        for (const auto& shape : shapes) {
            for (const QTransform& start : starts) {
                for (int f = 0; f < fonts.size(); ++f) {
                    for (int t = 0; t < titles().size(); ++t) {
                        // Locations and options vary with the title.
                        const int location = t % 4 == 3 ? 1 : 0;
                        ShapeDrawData data(start, titles().at(t), fonts.at(f), location);
                        data.setFitTitleOption(t % 3 == 2 ? 3 : 1);
                        all.push_back({shape.get(), data});
                    }
                }
            }
        }
    }
    return all;
}

// Each case fitted on its own, outside any memo: the data it ends with, and
// whether it fitted.
void fitAlone(const std::vector<Case>& all, std::vector<ShapeDrawData>& alone, std::vector<char>& fits)
{
    for (const Case& each : all) {
        alone.push_back(each.data);
        fits.push_back(each.shape->fitTitle(&alone.back()) ? 1 : 0);
    }
}

} // namespace

class TestTitleFitPool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { TitleFitPool::setLimits({}); }
    void answersAreThoseOfFitsAlone_data();
    void answersAreThoseOfFitsAlone();
    void fitsAskedWhileAnsweringAreAnsweredOnce();
    void aBusyThreadPoolHoldsNothingBack();
    void fewFitsOrOneThreadAnswerNothing_data();
    void fewFitsOrOneThreadAnswerNothing();
    void askersFindTheAnswerGatheredForThem_data();
    void askersFindTheAnswerGatheredForThem();
};

void TestTitleFitPool::initTestCase()
{
    if (!Orbel::Test::pinnedFontAvailable())
        QSKIP("DejaVu Sans is not installed");
}

void TestTitleFitPool::answersAreThoseOfFitsAlone_data()
{
    QTest::addColumn<int>("threads");
    QTest::newRow("2 threads") << 2;
    QTest::newRow("5 threads") << 5;
}

void TestTitleFitPool::answersAreThoseOfFitsAlone()
{
    QFETCH(int, threads);
    std::vector<std::unique_ptr<Shape>> shapes;
    for (const char* name : {"ellipse", "rectangle", "roundedrectangle", "star", "hollow"})
        shapes.push_back(makeTitleTestShape(QString::fromLatin1(name)));
    const std::vector<Case> all = cases(shapes);

    TitleFitPool::setLimits({threads, 1});
    TitleFitPool pool;
    for (const Case& each : all)
        pool.add(each.shape, each.data);
    // Each distinct fit once.
    QCOMPARE(pool.size(), qsizetype(all.size() / 2));
    TitleFitMemo memo;
    QCOMPARE(pool.answerFor(memo), threads);
    pool.finishInto(memo);

    // Alone: outside any memo, on a thread of their own, one after another.
    std::vector<ShapeDrawData> alone;
    std::vector<char> fits;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        fitAlone(all, alone, fits);
    }));
    thread->start();
    QVERIFY(thread->wait());
    QCOMPARE(alone.size(), all.size());

    qsizetype fitted = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const TitleFitMemo::Fit* answer = memo.findFit(TitleFitMemo::fitKey(all[i].shape, all[i].data));
        QVERIFY(answer);
        QCOMPARE(answer->fitted, fits[i] != 0);
        QVERIFY2(sameTransform(answer->transform, alone[i].transform()), qPrintable(all[i].data.text()));
        fitted += fits[i];
    }
    QVERIFY(fitted > 0 && fitted < qsizetype(all.size()));
    QCOMPARE(memo.fitsWorkedOut(), 0);
}

void TestTitleFitPool::fitsAskedWhileAnsweringAreAnsweredOnce()
{
    std::vector<std::unique_ptr<Shape>> shapes;
    for (const char* name : {"ellipse", "star", "hollow"})
        shapes.push_back(makeTitleTestShape(QString::fromLatin1(name)));
    const std::vector<Case> all = cases(shapes);
    std::vector<ShapeDrawData> alone;
    std::vector<char> fits;
    fitAlone(all, alone, fits);

    TitleFitPool::setLimits({3, 1});
    TitleFitMemo memo;
    {
        TitleFitPool pool;
        for (const Case& each : all)
            pool.add(each.shape, each.data);
        QCOMPARE(pool.answerFor(memo), 3);
        // Asked at once, in the order gathered, as the items of a map ask:
        // each is answered by a thread, or by the asker where no thread
        // had taken it yet.
        for (size_t i = 0; i < all.size(); ++i) {
            ShapeDrawData data(all[i].data);
            QCOMPARE(all[i].shape->fitTitle(&data), fits[i] != 0);
            QVERIFY2(sameTransform(data.transform(), alone[i].transform()), qPrintable(all[i].data.text()));
        }
        // A fit nobody gathered is the asker's.
        ShapeDrawData other(QTransform::fromScale(12, 10), QStringLiteral("not gathered"),
                            Orbel::Test::pinnedTitleFont(), 0);
        other.setFitTitleOption(1);
        QVERIFY(shapes.front()->fitTitle(&other));
    }
    QCOMPARE(memo.fitsUnforeseen(), 1);
    QCOMPARE(memo.fitsAskedOfPool(), qsizetype(all.size() / 2) + 1);
    QCOMPARE(memo.fitsAnsweredAhead() + memo.fitsWorkedOut(), qsizetype(all.size() / 2) + 1);
}

void TestTitleFitPool::aBusyThreadPoolHoldsNothingBack()
{
    // Every thread of the global pool held by other work: the pool's
    // threads never start while the fits are asked, and its end does not
    // wait for them.
    QThreadPool* global = QThreadPool::globalInstance();
    const int held = global->maxThreadCount();
    QSemaphore started;
    QSemaphore release;
    for (int i = 0; i < held; ++i) {
        global->start(QRunnable::create([&] {
            started.release();
            release.acquire();
        }));
    }
    QVERIFY(started.tryAcquire(held, 10000));

    const std::unique_ptr<Shape> shape = makeTitleTestShape(QStringLiteral("ellipse"));
    TitleFitPool::setLimits({3, 1});
    TitleFitMemo memo;
    qsizetype gathered = 0;
    {
        TitleFitPool pool;
        for (const QString& title : titles()) {
            ShapeDrawData data(QTransform::fromScale(10, 10), title, Orbel::Test::pinnedTitleFont(), 0);
            data.setFitTitleOption(1);
            pool.add(shape.get(), data);
        }
        gathered = pool.size();
        QCOMPARE(pool.answerFor(memo), 3);
        for (const QString& title : titles()) {
            ShapeDrawData data(QTransform::fromScale(10, 10), title, Orbel::Test::pinnedTitleFont(), 0);
            data.setFitTitleOption(1);
            ShapeDrawData alone(data);
            bool fits = false;
            std::unique_ptr<QThread> thread(QThread::create([&] { fits = shape->fitTitle(&alone); }));
            thread->start();
            QVERIFY(thread->wait(10000));
            QCOMPARE(shape->fitTitle(&data), fits);
            QVERIFY(sameTransform(data.transform(), alone.transform()));
        }
    }
    release.release(held);
    QCOMPARE(memo.fitsAnsweredAhead(), 0);
    QCOMPARE(memo.fitsWorkedOut(), gathered);
    QVERIFY(global->waitForDone(10000));
}

void TestTitleFitPool::fewFitsOrOneThreadAnswerNothing_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<qsizetype>("minimumFits");
    QTest::newRow("one thread") << 1 << qsizetype(1);
    QTest::newRow("fewer fits than the minimum") << 4 << qsizetype(1000);
}

void TestTitleFitPool::fewFitsOrOneThreadAnswerNothing()
{
    QFETCH(int, threads);
    QFETCH(qsizetype, minimumFits);
    const std::unique_ptr<Shape> shape = makeTitleTestShape(QStringLiteral("ellipse"));
    TitleFitPool::setLimits({threads, minimumFits});
    TitleFitPool pool;
    for (const QString& title : titles()) {
        ShapeDrawData data(QTransform::fromScale(10, 10), title, Orbel::Test::pinnedTitleFont(), 0);
        data.setFitTitleOption(1);
        pool.add(shape.get(), data);
    }
    TitleFitMemo memo;
    QCOMPARE(pool.answerFor(memo), 0);
    ShapeDrawData data(QTransform::fromScale(10, 10), titles().at(1), Orbel::Test::pinnedTitleFont(), 0);
    data.setFitTitleOption(1);
    QVERIFY(!memo.findFit(TitleFitMemo::fitKey(shape.get(), data)));
}

void TestTitleFitPool::askersFindTheAnswerGatheredForThem_data()
{
    QTest::addColumn<bool>("reversed");
    QTest::newRow("in the order gathered") << false;
    QTest::newRow("in the reverse order") << true;
}

void TestTitleFitPool::askersFindTheAnswerGatheredForThem()
{
    // Each case is its own asker; every fit is gathered twice, by two askers.
    QFETCH(bool, reversed);
    std::vector<std::unique_ptr<Shape>> shapes;
    for (const char* name : {"ellipse", "star"})
        shapes.push_back(makeTitleTestShape(QString::fromLatin1(name)));
    const std::vector<Case> all = cases(shapes);
    std::vector<ShapeDrawData> alone;
    std::vector<char> fits;
    fitAlone(all, alone, fits);

    TitleFitPool::setLimits({3, 1});
    TitleFitPool pool;
    for (const Case& each : all)
        pool.add(each.shape, each.data, &each);
    TitleFitMemo answered;
    QCOMPARE(pool.answerFor(answered), 3);
    // Every fit answered by a thread.
    pool.finishInto(answered);

    qsizetype firsts = 0;
    for (size_t n = 0; n < all.size(); ++n) {
        const size_t i = reversed ? all.size() - 1 - n : n;
        const Case& each = all[i];
        TitleFitMemo::Fit fit;
        bool first = false;
        QCOMPARE(pool.takeAnswerOf(&each, TitleFitMemo::fitKey(each.shape, each.data), &fit, &first),
                 TitleFitPool::Answer::Given);
        QCOMPARE(fit.fitted, fits[i] != 0);
        QVERIFY2(sameTransform(fit.transform, alone[i].transform()), qPrintable(each.data.text()));
        firsts += first ? 1 : 0;
    }
    // Each answer counts as handed out once, for whichever asker came first.
    QCOMPARE(firsts, pool.size());

    // A fit other than the one gathered, or an asker that gathered none, is
    // not answered by asker: the memo's own search decides.
    const Case& some = all.front();
    ShapeDrawData changed(some.data);
    changed.setText(some.data.text() + QStringLiteral(" more"));
    TitleFitMemo::Fit fit;
    QCOMPARE(pool.takeAnswerOf(&some, TitleFitMemo::fitKey(some.shape, changed), &fit),
             TitleFitPool::Answer::Unforeseen);
    const int stranger = 0;
    QCOMPARE(pool.takeAnswerOf(&stranger, TitleFitMemo::fitKey(some.shape, some.data), &fit),
             TitleFitPool::Answer::Unforeseen);
}

ORBEL_TEST_GUILESS_MAIN(TestTitleFitPool)

#include "tst_titlefitpool.moc"
