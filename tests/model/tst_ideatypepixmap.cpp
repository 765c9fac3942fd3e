/*
 * Checks the pixmaps ideaTypePixmap() returns with and without an icon database. The first test
 * needs no database to exist yet, so its place before the one that constructs TextOnlyIcons
 * matters. Results are compared as ARGB images, by size, by single pixels and by scaling one
 * result to another's size, which tells a cached picture from a freshly drawn one.
 */
#include "core/global/ideanodetypes.h"
#include "media/icons/icondatabase.h"
#include "model/idea/ideatypepixmap.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Orbel::Document::IdeaNodeTypes;

namespace {

// An icon set that has a drawn "text" icon and nothing else.
class TextOnlyIcons : public Orbel::IconDB::IconDatabase
{
public:
    QIcon icon(const QString&) override { return QIcon(); }
    QPixmap pixmap(const QString& name, int side) override
    {
        if (name != QLatin1String("text"))
            return QPixmap();
        QPixmap picture(side, side);
        picture.fill(Qt::darkGreen);
        return picture;
    }
    QPixmap pixmap(const QString& name) override { return pixmap(name, iconSize()); }
    QPixmap rasterPixmap(const QString&) override { return QPixmap(); }
    QPixmap rasterPixmap(const QString&, int) override { return QPixmap(); }
    int iconSize() override { return 24; }
    QIcon overlaidIcon(const QString&, const QString&, int) override { return QIcon(); }
};

QImage argb(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

int darkPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The alpha test keeps clear pixels out: transparent black has lightness 0 and would
            // otherwise count as dark.
            if (pixel.alpha() > 200 && pixel.lightness() < 100)
                ++count;
        }
    }
    return count;
}

} // namespace

// The kind table lives in core and is tested there; these are its icons.
// The cache is process-wide, so every test uses kinds of its own.
class TestIdeaTypePixmap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10)); }

    void withoutAnIconDatabase()
    {
        QVERIFY(!Orbel::IconDB::IconDatabase::hasInstance());
        const QImage icon = argb(ideaTypePixmap(Hyperlink));
        QCOMPARE(icon.size(), QSize(32, 32));
        // A white circle on a clear square, labelled "LNK".
        QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(icon.pixelColor(16, 4), QColor(Qt::white));
        // Both pictures are 32 pixels wide, so the extra dark pixels are those of the label; 3 is
        // a value of no kind.
        QVERIFY(darkPixels(icon) > darkPixels(argb(ideaTypePixmap(3, 32))));
    }

    void cachedOnceAndScaled()
    {
        TextOnlyIcons icons;
        QVERIFY(Orbel::IconDB::IconDatabase::hasInstance());

        const QImage small = argb(ideaTypePixmap(Table, 16));
        QCOMPARE(small.size(), QSize(16, 16));
        const QImage large = argb(ideaTypePixmap(Table, 64));
        QCOMPARE(large.size(), QSize(64, 64));
        // Fast scaling turns each pixel into a 4 by 4 block. Equality therefore shows that the 64
        // pixel picture came from the 16 pixel one asked for first, as a fresh drawing would have
        // finer edges.
        QCOMPARE(large, small.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation));

        // The set's own icon, scaled from the database's size.
        const QImage text = argb(ideaTypePixmap(Text, 48));
        QCOMPARE(text.size(), QSize(48, 48));
        QCOMPARE(text.pixelColor(1, 1), QColor(Qt::darkGreen));
        // With no side given the size is the database's iconSize(), 24 here, not the 32 used
        // without a database, and the earlier request for 48 does not change it.
        QCOMPARE(argb(ideaTypePixmap(Text)).size(), QSize(24, 24));
    }

    void valueOfNoKindIsNotCached()
    {
        const QImage small = argb(ideaTypePixmap(3, 16));
        const QImage large = argb(ideaTypePixmap(3, 64));
        QCOMPARE(large.size(), QSize(64, 64));
        // The reverse of the check for Table: the large picture must not be the blown-up small
        // one.
        QVERIFY(large != small.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        QCOMPARE(large.pixelColor(32, 32), QColor(Qt::white));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestIdeaTypePixmap)
#include "tst_ideatypepixmap.moc"
