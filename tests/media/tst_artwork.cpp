#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QBitmap>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>

// The compiled-in artwork: every file of each folder loads, at the size its
// users expect, and mono icon layers paint only in the theme placeholder.
class TestArtwork : public QObject
{
    Q_OBJECT

private slots:
    void filesLoad_data();
    void filesLoad();
    void monoLayersUsePlaceholderOnly();
    void cursorBitmaps_data();
    void cursorBitmaps();
};

void TestArtwork::filesLoad_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("minimumCount");
    QTest::addColumn<QSize>("size"); // invalid: any non-empty size

    QTest::newRow("icon layers and splash") << ":/" << "*.svg" << 322 << QSize();
    QTest::newRow("pictures") << ":/Images" << "*.png" << 66 << QSize();
    QTest::newRow("markers") << ":/Markers" << "*.png" << 19 << QSize(32, 32);
    QTest::newRow("cursors") << ":/Cursors" << "*.bmp" << 10 << QSize();
}

void TestArtwork::filesLoad()
{
    QFETCH(QString, folder);
    QFETCH(QString, pattern);
    QFETCH(int, minimumCount);
    QFETCH(QSize, size);

    const QStringList files = QDir(folder).entryList({pattern}, QDir::Files);
    QVERIFY2(files.size() >= minimumCount, qPrintable(QString::number(files.size())));
    for (const QString &name : files) {
        const QString path = QDir(folder).filePath(name);
        if (pattern == "*.svg") {
            QSvgRenderer renderer(path);
            QVERIFY2(renderer.isValid(), qPrintable(path));
            QVERIFY2(!renderer.viewBoxF().isEmpty(), qPrintable(path));
            QVERIFY2(!renderer.defaultSize().isEmpty(), qPrintable(path));
        } else {
            const QImage image(path);
            QVERIFY2(!image.isNull(), qPrintable(path));
            if (size.isValid())
                QCOMPARE(image.size(), size);
        }
    }
}

void TestArtwork::monoLayersUsePlaceholderOnly()
{
    QStringList files = QDir(":/").entryList({"mono*.svg"}, QDir::Files);
    QVERIFY(files.size() >= 96);
    files << "overlay_unlocked.svg"; // the dark mono "unlock" row draws it recoloured
    const QRegularExpression colour("#[0-9a-fA-F]{6}\\b|#[0-9a-fA-F]{3}\\b|rgb\\(");
    for (const QString &name : std::as_const(files)) {
        QFile file(":/" + name);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains("#800080"), qPrintable(name));
        auto it = colour.globalMatch(text);
        while (it.hasNext()) {
            const QString token = it.next().captured();
            QVERIFY2(token.compare("#800080", Qt::CaseInsensitive) == 0, qPrintable(name + ": " + token));
        }
    }
}

void TestArtwork::cursorBitmaps_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("hotSpot");
    QTest::newRow("pencil") << "Pencil" << QPoint(3, 29);
    QTest::newRow("eraser") << "Eraser" << QPoint(10, 22);
    QTest::newRow("link start") << "LinkStart" << QPoint(2, 2);
    QTest::newRow("link end") << "LinkEnd" << QPoint(30, 30);
    QTest::newRow("rotate and tilt") << "RotateAndTilt" << QPoint(15, 15);
}

void TestArtwork::cursorBitmaps()
{
    QFETCH(QString, name);
    QFETCH(QPoint, hotSpot);

    for (int side : {32, 16}) {
        const QString path = ":/Cursors/" + name + (side == 32 ? ".bmp" : "16x16.bmp");
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("BM"));
        // One bit per pixel: 62 bytes of header and palette, rows padded to 4 bytes.
        QCOMPARE(bytes.size(), 62 + side * 4);
        const QImage image = QImage::fromData(bytes, "BMP");
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), QSize(side, side));
        QCOMPARE(image.depth(), 1);
        // The heuristic mask takes the corner as background: it must be white.
        QCOMPARE(qGray(image.pixel(0, 0)), 255);
        if (side == 32) {
            // The hot spot lies on the drawing (within a pixel of a black one).
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QPoint p = hotSpot + QPoint(dx, dy);
                    if (image.rect().contains(p) && qGray(image.pixel(p)) == 0)
                        near = true;
                }
            QVERIFY2(near, qPrintable(path));
            // As the cursor database masks it: the corner is see-through, the hot spot is not.
            const QImage mask = QPixmap(path).createHeuristicMask(true).toImage();
            QCOMPARE(mask.pixelColor(0, 0), QColor(Qt::white));
            QCOMPARE(mask.pixelColor(hotSpot), QColor(Qt::black));
        }
    }
}

ORBEL_TEST_GUILESS_MAIN(TestArtwork)

#include "tst_artwork.moc"
