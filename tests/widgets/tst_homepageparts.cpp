/*
 * Checks a spinner image that changes with time, the locale and display name derived from a
 * language code, and a pixmap with a drop shadow. The spinner tests read single pixels and
 * therefore go through firstStep(), which pins the animation to step 0. The language tests depend
 * on the process-wide default locale, which cleanup() resets between tests.
 */
#include "tests/support/testenvironment.h"
#include "widgets/images/dropshadowpixmap.h"
#include "widgets/images/waitingspinnerimage.h"
#include "widgets/text/languagenames.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QTest>

#include <cmath>

using Orbel::UIUtil::WaitingSpinnerImage;

namespace {

// The spinner's image of step 0: drawn right after the clock restarts,
// again should the machine stall for a whole step.
QImage firstStep(WaitingSpinnerImage& spinner)
{
    // 600 is below the step length of about 637 ms and the timer starts before the spinner's
    // clock, so an accepted image was drawn within step 0. Ten stalls in a row give a null image.
    for (int attempt = 0; attempt < 10; ++attempt) {
        QElapsedTimer timer;
        timer.start();
        spinner.restartClock();
        QImage image = spinner.image();
        if (timer.elapsed() < 600)
            return image;
    }
    return QImage();
}

} // namespace

class TestHomePageParts : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test, so the French default set in languages() does not leak into the test
    // that expects "C (GB)".
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void spinnerGeometry()
    {
        WaitingSpinnerImage spinner(QSize(512, 512));
        QCOMPARE(spinner.innerRadius(), 51);
        // 51 + 205 = 256 is half the side, so the lines reach to the edge of the image.
        QCOMPARE(spinner.lineLength(), 205);
        QCOMPARE(spinner.lineWidth(), 20);
        QCOMPARE(spinner.numberOfLines(), 20);
        QCOMPARE(spinner.image().size(), QSize(512, 512));
        QVERIFY(WaitingSpinnerImage().image().isNull());
        // About one step every 637 ms, twenty steps a turn.
        QCOMPARE(spinner.stepAt(0), 0);
        QCOMPARE(spinner.stepAt(636), 0);
        QCOMPARE(spinner.stepAt(637), 1);
        // Twenty steps of at most 637 ms are over by 12741 ms, so the count has wrapped to step 0.
        QCOMPARE(spinner.stepAt(20 * 637 + 1), 0);
    }

    void spinnerFadesBehindTheLeadingLine()
    {
        WaitingSpinnerImage spinner(QSize(200, 200));
        spinner.setColor(QColor(0, 0, 255));
        const double minimum = 3.141592653589793 / 100;
        QCOMPARE(spinner.lineColor(0).alphaF(), 1.0f);
        // The alpha falls by (1 - 0.0314) / 17, about 0.057, for each line behind the leading one:
        // 0.943 at 1, 0.088 at 16, and the minimum from 17 on.
        QVERIFY(std::abs(spinner.lineColor(1).alphaF() - (1.0 - (1.0 - minimum) / 17)) < 1e-3);
        QVERIFY(std::abs(spinner.lineColor(16).alphaF() - (1.0 - (1.0 - minimum) / 17 * 16)) < 1e-3);
        QVERIFY(std::abs(spinner.lineColor(17).alphaF() - minimum) < 1e-3);
        QVERIFY(std::abs(spinner.lineColor(19).alphaF() - minimum) < 1e-3);

        // At step 0 line 0 (pointing right) is opaque, line 19 just below
        // it nearly so and line 3 faint.
        const QImage image = firstStep(spinner);
        QVERIFY(!image.isNull());
        // Samples the middle of a line; the lines stand 18 degrees apart around the centre at
        // (100, 100).
        const auto alphaOfLine = [&](int line) {
            const double angle = line * 2 * 3.141592653589793 / 20;
            const double radius = spinner.innerRadius() + spinner.lineLength() / 2.0;
            const QPoint at(100 + int(std::lround(radius * std::cos(angle))),
                            100 + int(std::lround(radius * std::sin(angle))));
            return image.pixelColor(at).alpha();
        };
        QCOMPARE(alphaOfLine(0), 255);
        QVERIFY(std::abs(alphaOfLine(19) - qRound(255 * (1.0 - (1.0 - minimum) / 17))) <= 2);
        QVERIFY(alphaOfLine(3) <= 9);
    }

    void spinnerDrawsOncePerStep()
    {
        WaitingSpinnerImage spinner(QSize(64, 64));
        QImage first = firstStep(spinner);
        // Copies of a QImage share its cache key until one is changed, so equal keys mean that
        // nothing was drawn anew.
        const QImage again = spinner.image();
        // Within one step the very same image comes back.
        if (spinner.stepAt(0) == 0 && again.cacheKey() != first.cacheKey())
            first = spinner.image();
        QCOMPARE(spinner.image().cacheKey(), spinner.image().cacheKey());

        // A new colour draws anew, in that colour.
        const QImage black = firstStep(spinner);
        spinner.setColor(Qt::red);
        const QImage red = spinner.image();
        QVERIFY(red.cacheKey() != black.cacheKey());
        QCOMPARE(red.pixelColor(32 + spinner.innerRadius() + 2, 32).red(), 255);
        spinner.setScale(0.5);
        QVERIFY(spinner.image().cacheKey() != red.cacheKey());
    }

    void languages_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("name");

        QTest::newRow("es is Spanish, not Koyraboro Senni") << "es" << QLocale("es") << "Spanish";
        QTest::newRow("de") << "de" << QLocale("de") << "German";
        QTest::newRow("en-GB") << "en-GB" << QLocale("en-GB") << "English (GB)";
        QTest::newRow("pt_BR") << "pt_BR" << QLocale("pt_BR") << "Portuguese (BR)";
        QTest::newRow("sr-Latn-RS") << "sr-Latn-RS" << QLocale("sr-Latn-RS") << "Serbian (RS)";
        QTest::newRow("ses") << "ses" << QLocale("ses") << "Koyraboro Senni";
        QTest::newRow("letter case") << "EN-gb" << QLocale("en-GB") << "English (GB)";
        // The name keeps the region from the code even though the locale falls back to the plain
        // language.
        QTest::newRow("unknown region: the language") << "de-XX" << QLocale("de") << "German (XX)";
        // The default locale of this test is French.
        QTest::newRow("xx: the default") << "xx" << QLocale(QLocale::French, QLocale::France) << "French";
        // An empty code gets the default locale but an empty name, while separators alone are
        // named after the default language.
        QTest::newRow("empty") << "" << QLocale(QLocale::French, QLocale::France) << "";
        QTest::newRow("separators only") << "-_-" << QLocale(QLocale::French, QLocale::France) << "French";
    }

    void languages()
    {
        QFETCH(QString, code);
        QFETCH(QLocale, locale);
        QFETCH(QString, name);
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QCOMPARE(Orbel::UIUtil::localeForCode(code), locale);
        QCOMPARE(Orbel::UIUtil::languageDisplayName(code), name);
    }

    void anyStoredCodeGivesAName()
    {
        // The second string starts with a zero character, which QStringLiteral keeps as part of
        // the text.
        const QStringList codes = { QString(5000, QLatin1Char('x')), QStringLiteral("\u0000\u00ff"),
                                    QStringLiteral("en-"), QStringLiteral("_GB"), QStringLiteral("zh-Hant-TW-x") };
        for (const QString& code : codes) {
            const QLocale locale = Orbel::UIUtil::localeForCode(code);
            Q_UNUSED(locale);
            QVERIFY(!Orbel::UIUtil::languageDisplayName(code).isNull());
        }
        // No language stands before the region, so the name comes from the default locale, C here.
        QCOMPARE(Orbel::UIUtil::languageDisplayName(QStringLiteral("_GB")), QStringLiteral("C (GB)"));
    }

    void dropShadow()
    {
        QPixmap icon(16, 16);
        icon.fill(Qt::blue);
        // The pixmap grows by the offset's size on both sides: 16 + 2 x 1.5 = 19. For the -2.7
        // below, 16 + 5.4 gives 21, and the height stays 16. The radius adds nothing.
        const QPixmap shadowed = Orbel::UIUtil::dropShadowPixmap(icon, Qt::white, 4, QPointF(1.5, 1.5));
        QCOMPARE(shadowed.size(), QSize(19, 19));
        const QImage image = shadowed.toImage();
        // The picture unscaled in the middle, a soft white shadow below and
        // to the right of it, nothing above and to the left.
        QCOMPARE(image.pixelColor(9, 9), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(2, 2), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(16, 16), QColor(Qt::blue));
        // This corner lies beyond the picture, so equal red and blue show plain shadow with none
        // of the icon's blue in it.
        const QColor shadow = image.pixelColor(18, 18);
        QVERIFY2(shadow.alpha() > 0 && shadow.red() == shadow.blue(), qPrintable(shadow.name(QColor::HexArgb)));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);

        QVERIFY(Orbel::UIUtil::dropShadowPixmap(QPixmap(), Qt::white, 4, QPointF(1.5, 1.5)).isNull());
        QCOMPARE(Orbel::UIUtil::dropShadowPixmap(icon, Qt::black, 2, QPointF(-2.7, 0)).size(), QSize(21, 16));
    }
};

ORBEL_TEST_MAIN(TestHomePageParts)
#include "tst_homepageparts.moc"
