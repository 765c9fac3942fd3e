// A title's shadow picture is made once per look and drawn from the cache
// after: the same look shares its picture, whatever sets one look apart
// from another (the title's key, the blur, the colour, the device scale)
// makes a picture of its own, and scales that differ only past their fifth
// digit share one. The shadow of text too small to read, made from its ink
// alone, looks like the shadow of its glyphs.
#include "mapview/items/titleshadow.h"
#include "tests/support/testenvironment.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

// A line of text at a font size, on a fill, under a device scale: its
// glyphs' shadow, or the shadow of its ink band, then the text itself.
struct SmallText
{
    QFont font;
    double scale = 0.2;
    QString text = QStringLiteral("river budget plan");
    QColor fill = QColor(95, 179, 229);

    // The laid-out line, the band of its x-height and the share of the band
    // its glyphs ink, measured as painted at the font's own size.
    TitleShadow::InkBand band(QRectF* textRect) const
    {
        const QFontMetricsF metrics(font);
        const double width = metrics.horizontalAdvance(text);
        *textRect = QRectF(0, 0, width, metrics.height());
        QImage glyphs(int(std::ceil(width)) + 2, int(std::ceil(metrics.height())) + 2, QImage::Format_ARGB32_Premultiplied);
        glyphs.fill(Qt::transparent);
        {
            QPainter painter(&glyphs);
            painter.setFont(font);
            painter.drawText(QPointF(0, metrics.ascent()), text);
        }
        double ink = 0;
        for (int y = 0; y < glyphs.height(); ++y) {
            for (int x = 0; x < glyphs.width(); ++x)
                ink += qAlpha(glyphs.pixel(x, y)) / 255.0;
        }
        const QRectF rect(0, metrics.ascent() - metrics.xHeight(), width, metrics.xHeight());
        return { rect, ink / (rect.width() * rect.height()) };
    }

    QImage draw(bool ink) const
    {
        QImage image(240, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(fill);
        QPainter painter(&image);
        painter.translate(20, 20);
        painter.scale(scale, scale);
        QRectF textRect;
        const TitleShadow::InkBand inkBand = band(&textRect);
        const QString key = QStringLiteral("%1|%2").arg(text, font.toString());
        if (ink) {
            TitleShadow::drawInk(&painter, key, textRect, { inkBand }, 5.0, QPointF(1, 1), Qt::black);
        } else {
            TitleShadow::draw(&painter, key, textRect, 5.0, QPointF(1, 1), Qt::black, [&](QPainter* glyphs) {
                glyphs->setFont(font);
                glyphs->drawText(QPointF(0, QFontMetricsF(font).ascent()), text);
            });
        }
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QPointF(0, QFontMetricsF(font).ascent()), text);
        return image;
    }
};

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

    void inkShadowLooksLikeTheGlyphsShadow_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("scale");
        for (const double points : { 9.0, 12.0, 16.0 }) {
            for (const double scale : { 0.05, 0.12, 0.2, 0.3 }) {
                // Only text too small to read takes the ink's shadow.
                QFont font(QStringLiteral("DejaVu Sans"));
                font.setPointSizeF(points);
                if (QFontMetricsF(font).xHeight() * scale < 3.0)
                    QTest::addRow("%g pt at %g", points, scale) << points << scale;
            }
        }
    }
    // Under three pixels high the glyphs' shapes are lost in the blur: the
    // shadow of their ink differs from the shadow of the glyphs by a few
    // levels.
    void inkShadowLooksLikeTheGlyphsShadow()
    {
        QFETCH(double, points);
        QFETCH(double, scale);
        SmallText text;
        text.font = QFont(QStringLiteral("DejaVu Sans"));
        text.font.setPointSizeF(points);
        text.scale = scale;
        const QImage glyphs = text.draw(false);
        const QImage ink = text.draw(true);
        int worst = 0;
        double sum = 0;
        int differing = 0;
        for (int y = 0; y < glyphs.height(); ++y) {
            for (int x = 0; x < glyphs.width(); ++x) {
                const QRgb a = glyphs.pixel(x, y);
                const QRgb b = ink.pixel(x, y);
                const int delta = std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                             std::abs(qBlue(a) - qBlue(b)) });
                worst = std::max(worst, delta);
                sum += delta;
                differing += delta > 0 ? 1 : 0;
            }
        }
        QVERIFY2(worst <= 12, qPrintable(QStringLiteral("the ink's shadow differs by up to %1 levels").arg(worst)));
        QVERIFY2(differing == 0 || sum / differing <= 3.0,
                 qPrintable(QStringLiteral("the ink's shadow differs by %1 levels on average").arg(sum / differing)));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestTitleShadow)

#include "tst_titleshadow.moc"
