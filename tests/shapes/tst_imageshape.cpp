/*
 * Puts ShapeImage through its life with pictures made in memory: taking a picture, drawing it with
 * its shadow, shrinking and masking it, storing it as text, and comparing and copying. filledImage
 * makes the pictures, z64 turns them into the stored text form, and drawn paints a shape onto an
 * empty canvas for pixel checks. Tests that count changed signals attach their spy after the
 * preparing calls, so that the step under test is counted alone. Sizes and colours are chosen so
 * that the expected numbers can be worked out by hand.
 */
#include "core/uiutil/binarytext.h"
#include "tests/shapes/helper_shapetest.h"
#include "shapes/shapeimage.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QDomDocument>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Orbel::ShapeLib;

namespace {

// The format matters to the tests: the default has an alpha channel, while RGB32 has none and so
// gives no silhouette.
QImage filledImage(int width, int height, QColor color,
                   QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(width, height, format);
    image.fill(color);
    return image;
}

// PNG keeps pixels exactly and JPEG does not, so a picture stored as JPEG should be checked by its
// size, not by its colours.
QString z64(const QImage& image, const char* format)
{
    return Orbel::UIUtil::imageToCompressedBase64(&image, QString::fromLatin1(format));
}

// The shape drawn at 256 x 256 about the centre of a 512 x 512 image.
QImage drawn(const ShapeImage& shape, double shadowScale = 1.0)
{
    QImage target(512, 512, QImage::Format_ARGB32);
    // With a fully transparent start, alpha 0 in the result means that nothing was painted there.
    target.fill(Qt::transparent);
    QPainter painter(&target);
    painter.translate(256, 256);
    ShapeDrawData data;
    shape.draw(&painter, QSizeF(256, 256), &data, 1.0, false, false, false, false, shadowScale,
               false);
    // The painter has to let go of the image before it is returned, since an image must not be
    // moved away under an active painter.
    painter.end();
    return target;
}

} // namespace

class TestImageShape : public QObject
{
    Q_OBJECT

private slots:
    void newShape();
    void setImage();
    void drawPlacesImageAcrossTheWidth();
    void silhouette_data();
    void silhouette();
    void limitImageSize_data();
    void limitImageSize();
    void makeBackgroundTransparent();
    void readAttributesTakesTheLastPicture_data();
    void readAttributesTakesTheLastPicture();
    void stringListForm();
    void storedTextIsCapped_data();
    void storedTextIsCapped();
    void equalityAndClone();
};

void TestImageShape::newShape()
{
    ShapeImage shape;
    QCOMPARE(shape.className(), QStringLiteral("ShapeImage"));
    QVERIFY(!shape.hasImage());
    QVERIFY(!shape.initialized());
    // A picture starts with title location 1, unlike the elliptic shapes, which start with 0.
    QCOMPARE(shape.titleLocation(), 1);
    QCOMPARE(shape.name(), QStringLiteral("image"));
    // Without a picture there are no sides to divide, and the ratio falls back to 1.0.
    QCOMPARE(shape.aspectRatio(nullptr), 1.0);
    QCOMPARE(shape.aspectRatioMode(), 1);
    QVERIFY(shape.previewImage().isNull());
    const QStringList list = shape.attributeList();
    // The list ends with the picture's key and its text. The key is written even when there is no
    // picture, with an empty text after it.
    QCOMPARE(list.mid(list.size() - 2), QStringList({"imagez64", ""}));

    Orbel::Test::RecordingActor actor;
    shape.accept(&actor);
    QCOMPARE(actor.visited, QStringLiteral("ShapeImage"));

    // The placeholder text is drawn when there is no picture.
    const QImage target = drawn(shape);
    // One painted pixel anywhere is enough, because the place of the letters depends on the fonts
    // of the machine.
    bool painted = false;
    for (int y = 0; y < target.height() && !painted; ++y)
        for (int x = 0; x < target.width() && !painted; ++x)
            painted = qAlpha(target.pixel(x, y)) != 0;
    QVERIFY(painted);
}

void TestImageShape::setImage()
{
    ShapeImage shape;
    QSignalSpy spy(&shape, &Shape::changed);
    shape.setImage(filledImage(400, 200, Qt::red));
    QCOMPARE(spy.count(), 1);
    QVERIFY(shape.initialized());
    // The ratio is 400 / 200 = 2.0, and the minimum height follows from it as 100 / 2.0 = 50.
    QCOMPARE(shape.aspectRatio(nullptr), 2.0);
    QCOMPARE(shape.minimumSize(), QSize(100, 50));
    QCOMPARE(shape.previewImage().size(), QSize(400, 200));
}

void TestImageShape::drawPlacesImageAcrossTheWidth()
{
    ShapeImage shape;
    shape.setImage(filledImage(400, 200, Qt::red));
    const QImage target = drawn(shape);
    // (-128, -64, 256, 128) about the centre (256, 256).
    QCOMPARE(target.pixel(128 + 2, 192 + 2), qRgb(255, 0, 0));
    // The picture covers x 128 to 383 and y 192 to 319. The probes stay 2 pixels inside and 3
    // outside, so that smoothing at the edges cannot upset them.
    QCOMPARE(target.pixel(383 - 2, 319 - 2), qRgb(255, 0, 0));
    QCOMPARE(qAlpha(target.pixel(256, 192 - 3)), 0);
    QCOMPARE(qAlpha(target.pixel(256, 320 + 3)), 0);
    QCOMPARE(qAlpha(target.pixel(128 - 3, 256)), 0);

    // With a tilt the silhouette lies under the picture, squashed towards
    // the bottom edge of the box: grey, half transparent.
    const QImage tilted = drawn(shape, 0.5);
    QCOMPARE(tilted.pixel(256, 256), qRgb(255, 0, 0));
    // Squashing by 0.5 towards the box's bottom edge at 128 moves the picture's -64..64 to 32..96.
    // At 80 below the centre there is thus shadow but no picture, which ends at 64.
    const QRgb shadow = tilted.pixel(256, 256 + 80);
    QVERIFY(qAlpha(shadow) > 0 && qAlpha(shadow) <= 128);
}

// The silhouette's alpha is the picture's own, capped at 128. The rows 127 and 128 sit at the cap,
// and opaque shows it at work.
void TestImageShape::silhouette_data()
{
    QTest::addColumn<int>("alpha");
    QTest::addColumn<int>("expectedAlpha");

    QTest::newRow("transparent") << 0 << 0;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("127") << 127 << 127;
    QTest::newRow("128") << 128 << 128;
    QTest::newRow("opaque") << 255 << 128;
}

void TestImageShape::silhouette()
{
    QFETCH(int, alpha);
    QFETCH(int, expectedAlpha);
    ShapeImage shape;
    // The colour is far from grey, so a pixel that was not recoloured is noticed.
    const QRgb source = qRgba(10, 200, 30, alpha);
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(source);
    shape.setImage(image);
    const QRgb pixel = shape.silhouette().pixel(1, 1);
    if (alpha == 0) {
        // A fully transparent pixel is passed over and keeps even its hidden colour.
        QCOMPARE(pixel, source);
    } else {
        QCOMPARE(qAlpha(pixel), expectedAlpha);
        QCOMPARE(qRed(pixel), 128);
        QCOMPARE(qGreen(pixel), 128);
        QCOMPARE(qBlue(pixel), 128);
    }

    // A premultiplied picture gets the same grey, stored premultiplied.
    ShapeImage premultiplied;
    premultiplied.setImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    const QRgb stored = premultiplied.silhouette().pixel(1, 1);
    QCOMPARE(qAlpha(stored), expectedAlpha);
    // At alpha 1 the premultiplied grey rounds to 0 or 1 and cannot be turned back into 128. At
    // 127 it is stored as about 64, which gives 128 again within the tolerance.
    if (alpha >= 127)
        QVERIFY(qAbs(qRed(qUnpremultiply(stored)) - 128) <= 2);

    // Formats without alpha have no silhouette.
    ShapeImage opaque;
    opaque.setImage(filledImage(3, 2, Qt::blue, QImage::Format_RGB32));
    // An opaque picture gives a null silhouette and not a grey rectangle, so users of silhouette()
    // have to allow for null.
    QVERIFY(opaque.silhouette().isNull());
}

void TestImageShape::limitImageSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QSize>("expected");
    QTest::addColumn<int>("signalCount");

    QTest::newRow("exactly the area") << QSize(100, 100) << true << QSize(100, 100) << 0;
    QTest::newRow("larger") << QSize(300, 150) << true << QSize(100, 50) << 1;
    QTest::newRow("disabled") << QSize(300, 150) << false << QSize(300, 150) << 0;
    // The longer side shrinks to 100 and the other follows: 50 * 100 / 400 = 12.5, of which 12
    // remains.
    QTest::newRow("tall") << QSize(50, 400) << true << QSize(12, 100) << 1;
}

void TestImageShape::limitImageSize()
{
    QFETCH(QSize, size);
    QFETCH(bool, enabled);
    QFETCH(QSize, expected);
    QFETCH(int, signalCount);
    ShapeImage shape;
    shape.setImage(filledImage(size.width(), size.height(), Qt::green));
    // The spy comes after setImage, whose own signal would otherwise be counted too.
    QSignalSpy spy(&shape, &Shape::changed);
    shape.limitImageSize(enabled, 100, false);
    QCOMPARE(shape.image().size(), expected);
    QCOMPARE(spy.count(), signalCount);

    // Without a picture nothing happens at all.
    ShapeImage empty;
    QSignalSpy emptySpy(&empty, &Shape::changed);
    // Both shrinking and masking are asked for, yet the missing picture must stop either from
    // running or signalling.
    empty.limitImageSize(true, 10, true);
    QVERIFY(!empty.hasImage());
    QCOMPARE(emptySpy.count(), 0);
}

void TestImageShape::makeBackgroundTransparent()
{
    // A picture with transparent pixels is left alone.
    ShapeImage withAlpha;
    QImage transparentCorner = filledImage(20, 20, Qt::white);
    // A single transparent pixel is enough for the picture to count as already having
    // transparency.
    transparentCorner.setPixel(0, 0, qRgba(0, 0, 0, 0));
    withAlpha.setImage(transparentCorner);
    QSignalSpy alphaSpy(&withAlpha, &Shape::changed);
    withAlpha.makeBackgroundTransparent();
    QCOMPARE(alphaSpy.count(), 0);
    QCOMPARE(withAlpha.image(), transparentCorner);

    // A plain white background around a black square is masked away.
    QImage picture = filledImage(20, 20, Qt::white, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(5, 5, 10, 10, Qt::black);
    painter.end();
    ShapeImage shape;
    shape.setImage(picture);
    QSignalSpy spy(&shape, &Shape::changed);
    // The masking is reached through limitImageSize here: the first argument switches shrinking
    // off, the last asks for the transparent background. One signal is expected for the whole
    // call.
    shape.limitImageSize(false, 100, true);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(qAlpha(shape.image().pixel(0, 0)), 0);
    QCOMPARE(qAlpha(shape.image().pixel(19, 19)), 0);
    // qRgb includes full alpha, so this also checks that the square stayed opaque.
    QCOMPARE(shape.image().pixel(10, 10), qRgb(0, 0, 0));
    // The RGB32 picture had no alpha channel; a silhouette now shows that masking gave it one.
    QVERIFY(!shape.silhouette().isNull());
}

void TestImageShape::readAttributesTakesTheLastPicture_data()
{
    QTest::addColumn<QString>("pngTag");
    QTest::addColumn<QString>("jpegTag");

    QTest::newRow("writer's names") << "PNGImageZ64" << "JPEGImageZ64";
    QTest::newRow("lower case") << "pngimagez64" << "jpegimagez64";
}

void TestImageShape::readAttributesTakesTheLastPicture()
{
    QFETCH(QString, pngTag);
    QFETCH(QString, jpegTag);
    // The opening and closing tags share one placeholder, so they always match. The unknown
    // element between the pictures must not stop the reading.
    const QString xml =
        QStringLiteral("<ShapeImage name=\"Photo\"><%1><![CDATA[%2]]></%1><other/>"
                       "<%3><![CDATA[%4]]></%3></ShapeImage>")
            .arg(pngTag, z64(filledImage(10, 10, Qt::red), "PNG"), jpegTag,
                 z64(filledImage(30, 10, Qt::blue, QImage::Format_RGB32), "JPEG"));
    QDomDocument document;
    QVERIFY(document.setContent(xml));

    ShapeImage shape;
    QSignalSpy spy(&shape, &Shape::changed);
    shape.readAttributes(document.documentElement());
    // The name is stored in lower case, so "Photo" comes back as "photo".
    QCOMPARE(shape.name(), QStringLiteral("photo"));
    // Each of the two pictures is set in turn and signals once. The second stays, recognised by
    // its width of 30 against 10.
    QCOMPARE(spy.count(), 2);
    QVERIFY(shape.initialized());
    QCOMPARE(shape.image().size(), QSize(30, 10));
}

void TestImageShape::stringListForm()
{
    ShapeImage shape;
    // An alpha of 200 makes sure that the stored form keeps partial transparency.
    shape.setImage(filledImage(8, 4, QColor(20, 40, 60, 200)));
    const QStringList list = shape.attributeList();
    QCOMPARE(list.at(list.size() - 2), QStringLiteral("imagez64"));

    ShapeImage copy;
    QSignalSpy spy(&copy, &Shape::changed);
    copy.setAttributeList(list);
    // Reading from a string list is silent, unlike readAttributes, which signals for each picture.
    QCOMPARE(spy.count(), 0);
    QVERIFY(copy.initialized()); // from "init", not from the picture
    // QImage comparison also looks at the format, which may change on the way through the text, so
    // both sides are brought to one format first.
    QCOMPARE(copy.image().convertToFormat(QImage::Format_ARGB32),
             shape.image().convertToFormat(QImage::Format_ARGB32));
    QVERIFY(copy.isEqual(&shape));

    // "imagez64" as a value is not a key.
    ShapeImage other;
    // The list is read in pairs, and here "imagez64" stands in the place of a value. A search that
    // went entry by entry would wrongly take it for the key.
    other.setAttributeList({QStringLiteral("type"), QStringLiteral("imagez64"),
                            QStringLiteral("x"), list.last()});
    QVERIFY(!other.hasImage());
}

void TestImageShape::storedTextIsCapped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("expected");

    // This row and the next two fail one stage later each time: decoding the base64, unpacking the
    // bytes, reading the picture.
    QTest::newRow("not base64") << QStringLiteral("%%%") << QSize();
    QTest::newRow("not compressed")
        << QString::fromLatin1(QByteArray("plain bytes").toBase64()) << QSize();
    QTest::newRow("not an image")
        << Orbel::UIUtil::byteArrayToCompressedBase64("not a picture") << QSize();
    // The limit itself is still allowed and one more is refused. A height of 1 keeps these wide
    // pictures small.
    QTest::newRow("side at the limit")
        << z64(filledImage(ShapeImage::MaxImageSide, 1, Qt::red), "PNG")
        << QSize(ShapeImage::MaxImageSide, 1);
    QTest::newRow("side beyond the limit")
        << z64(filledImage(ShapeImage::MaxImageSide + 1, 1, Qt::red), "PNG") << QSize();
    // A claimed size far beyond the limit: the header is refused before any
    // pixel memory is taken.
    QImage huge(1, 1, QImage::Format_RGB32);
    huge.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    huge.save(&buffer, "PNG");
    // IHDR width and height at bytes 16 and 20 (the CRC is not checked by
    // the size query; the read fails later anyway).
    png[16] = 0; png[17] = 1; png[18] = 0; png[19] = 0;
    // PNG stores numbers with the highest byte first, so 0, 1, 0, 0 stands for 65536, in the width
    // as in the height.
    png[20] = 0; png[21] = 1; png[22] = 0; png[23] = 0;
    QTest::newRow("huge header") << Orbel::UIUtil::byteArrayToCompressedBase64(png) << QSize();
}

void TestImageShape::storedTextIsCapped()
{
    QFETCH(QString, text);
    QFETCH(QSize, expected);
    const QImage image = ShapeImage::imageFromZ64(text, "PNG");
    // A null QImage has the size (0, 0), whereas a default QSize is (-1, -1) and invalid, so the
    // refused rows need this translation.
    QCOMPARE(image.size(), expected.isValid() ? expected : QSize(0, 0));

    // The shape keeps a null picture for bad data: nothing is drawn and the
    // text written back is empty.
    ShapeImage shape;
    shape.setAttributeList({QStringLiteral("imagez64"), text});
    // hasImage() is true even for unreadable text. It tells that a picture was given, not that
    // there are pixels, and the ratio must cope with that.
    QVERIFY(shape.hasImage());
    if (!expected.isValid()) {
        QCOMPARE(shape.aspectRatio(nullptr), 1.0);
        QCOMPARE(shape.attributeList().last(), QString());
    }
}

void TestImageShape::equalityAndClone()
{
    ShapeImage a;
    ShapeImage b;
    QVERIFY(a.isEqual(&b));
    a.setImage(filledImage(4, 4, Qt::red));
    QVERIFY(!a.isEqual(&b));
    // Both directions are asked, because the shape without a picture must notice the difference as
    // well.
    QVERIFY(!b.isEqual(&a));
    // This is a second image with equal pixels, so the comparison has to go by content and not by
    // shared memory.
    b.setImage(filledImage(4, 4, Qt::red));
    QVERIFY(a.isEqual(&b));
    b.setImage(filledImage(4, 4, Qt::blue));
    QVERIFY(!a.isEqual(&b));

    std::unique_ptr<Shape> copy(a.clone());
    auto* clone = dynamic_cast<ShapeImage*>(copy.get());
    QVERIFY(clone);
    QVERIFY(clone->id() != a.id());
    QVERIFY(clone->isEqual(&a));
    QVERIFY(clone->initialized());
    // Replacing the clone's picture must leave the original's size and pixels as they were.
    clone->setImage(filledImage(2, 2, Qt::green));
    QCOMPARE(a.image().size(), QSize(4, 4));
    QCOMPARE(a.image().pixel(0, 0), QColor(Qt::red).rgb());

    // Copying from a shape without a picture drops the own one.
    ShapeImage empty;
    clone->copyFrom(empty);
    QVERIFY(!clone->hasImage());
}

ORBEL_TEST_GUILESS_MAIN(TestImageShape)
#include "tst_imageshape.moc"
