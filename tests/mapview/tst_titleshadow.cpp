// A title's shadow picture is made once per look and drawn from the cache
// after: the same look shares its picture, whatever sets one look apart
// from another (the title's key, the blur, the colour, the device scale)
// makes a picture of its own, and scales that differ only past their fifth
// digit share one.
#include "mapview/items/titleshadow.h"
#include "tests/support/testenvironment.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

using Orbel::MMView::TitleShadow;

struct Look
{
    QString key = QStringLiteral("a title|font");
    double scale = 1.0;
    double radius = 4.0;
    QColor colour = Qt::darkGray;
};

// Draws the shadow of a short text in the look onto a fresh image.
QImage drawShadow(const Look& look, bool* drawn)
{
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(look.scale, look.scale);
    // Of a size whose device pixels stay the same over the scales compared.
    const QRectF textRect(10, 10, 60.5, 20.5);
    *drawn = TitleShadow::draw(&painter, look.key, textRect, look.radius, QPointF(2, 2), look.colour,
                               [&textRect](QPainter* glyphs) {
                                   glyphs->setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
                                   glyphs->setPen(Qt::black);
                                   glyphs->drawText(textRect, Qt::AlignCenter, QStringLiteral("Shadow"));
                               });
    painter.end();
    return image;
}

} // namespace

class TestTitleShadow : public QObject
{
    Q_OBJECT

private slots:
    void init() { TitleShadow::clearCache(); }
    void cleanupTestCase() { TitleShadow::clearCache(); }

    void picturePerLook_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("shared");
        const Look base;
        QTest::newRow("same look") << base.key << base.scale << base.radius << base.colour << true;
        QTest::newRow("scale past five digits") << base.key << 1.000001 << base.radius << base.colour << true;
        QTest::newRow("other title") << QStringLiteral("another title|font") << base.scale << base.radius
                                     << base.colour << false;
        QTest::newRow("other scale") << base.key << 1.5 << base.radius << base.colour << false;
        QTest::newRow("scale in the fifth digit") << base.key << 1.0001 << base.radius << base.colour << false;
        QTest::newRow("other blur") << base.key << base.scale << 4.5 << base.colour << false;
        QTest::newRow("other colour") << base.key << base.scale << base.radius << QColor(Qt::darkRed) << false;
        QTest::newRow("translucent colour") << base.key << base.scale << base.radius << QColor(64, 64, 64, 128)
                                            << false;
    }
    // The first look makes a picture; the second shares it or adds its
    // own, and either way draws what a fresh picture for it draws.
    void picturePerLook()
    {
        QFETCH(QString, key);
        QFETCH(double, scale);
        QFETCH(double, radius);
        QFETCH(QColor, colour);
        QFETCH(bool, shared);
        bool drawn = false;
        const QImage first = drawShadow(Look(), &drawn);
        QVERIFY(drawn);
        QCOMPARE(TitleShadow::cachedCount(), 1);
        const QImage blank = [] {
            QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            return image;
        }();
        QVERIFY2(first != blank, "the shadow drew nothing");

        const Look other{ key, scale, radius, colour };
        const QImage second = drawShadow(other, &drawn);
        QVERIFY(drawn);
        QCOMPARE(TitleShadow::cachedCount(), shared ? 1 : 2);
        if (!shared) {
            TitleShadow::clearCache();
            const QImage fresh = drawShadow(other, &drawn);
            QVERIFY(drawn);
            QVERIFY2(second == fresh, "a kept picture drew another look's shadow");
        }
    }
};

ORBEL_TEST_GUILESS_MAIN(TestTitleShadow)

#include "tst_titleshadow.moc"
