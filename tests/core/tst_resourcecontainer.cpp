/*
 * Tests the container that keeps images and data under a type and a name, together with the
 * helpers for image size texts and animated pictures. Values go in decoded or, for images, as
 * bytes with a decoder that runs at the first lookup. A container with an owner passes its values
 * on to it and lets it answer lookups, yet feeds text documents from its own values. Colours
 * identify the pictures, and a shared counter shows when the decoder ran, so tests that read the
 * counter reset it first.
 */
#include "core/uiutil/animatedimage.h"
#include "core/uiutil/imagesizetext.h"
#include "core/uiutil/resourcecontainer.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QColor>
#include <QImage>
#include <QMovie>
#include <QTextDocument>
#include <QUrl>

#include <utility>

using namespace Orbel::UIUtil;

namespace {

QImage filled(int width, int height, QColor colour = Qt::red)
{
    // A new QImage holds uninitialised pixels, so the fill is needed before colours can be
    // compared.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

QString fixture(const QString& name)
{
    return Orbel::Test::testDataFolder() + QStringLiteral("/animatedimage/") + name;
}

QByteArray fixtureBytes(const QString& name)
{
    QFile file(fixture(name));
    // A file that cannot be opened gives empty bytes, not a failure, so callers have to check for
    // that themselves.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Encoded pictures for the waiting-picture tests: a colour name decodes to a
// picture of that colour, anything else to none; every call is counted.
int decodedCount = 0;

QImage decodeColourName(const QByteArray& bytes)
{
    // Counted before the colour is examined, so failed attempts show in the counter too.
    ++decodedCount;
    const QColor colour = QColor::fromString(QString::fromLatin1(bytes));
    return colour.isValid() ? filled(2, 2, colour) : QImage();
}

// The colour name of the picture registered under the name, or "none".
QString registeredColour(const ResourceContainer& container, const QString& name)
{
    // This is a real lookup: it can decode a waiting picture and raise decodedCount, so its place
    // among the checks matters.
    const QImage image = container.image(name);
    return image.isNull() ? QStringLiteral("none") : image.pixelColor(0, 0).name();
}

// A container that serves every image from elsewhere, as a document view
// might: overriding the generic lookup changes the image operations too.
class Redirecting : public ResourceContainer
{
public:
    QVariant resource(int type, const QString& name) const override
    {
        if (type == ImageResourceType && name == QLatin1String("logo"))
            return filled(5, 6);
        // Everything else has to go to the base class, or values stored in this container could no
        // longer be found through resource().
        return ResourceContainer::resource(type, name);
    }
};

} // namespace

class TestResourceContainer : public QObject
{
    Q_OBJECT

private slots:
    void storesByTypeAndName()
    {
        ResourceContainer container;
        // The name has a "-" in it on purpose, as the key joins type and name with that character.
        QCOMPARE(container.addImage(QStringLiteral("a-b.png"), filled(4, 3)), QStringLiteral("a-b.png"));
        QCOMPARE(container.addData(QStringLiteral("clip.bin"), QByteArray("xyz")), QStringLiteral("clip.bin"));

        QVERIFY(container.hasImage(QStringLiteral("a-b.png")));
        // Images are stored under type 2 and data under 101. The same numbers are used when a text
        // document is asked for them, where 2 is Qt's own image resource type.
        QVERIFY(container.hasResource(2, QStringLiteral("a-b.png")));
        QCOMPARE(container.image(QStringLiteral("a-b.png")).size(), QSize(4, 3));
        QCOMPARE(container.data(QStringLiteral("clip.bin")), QByteArray("xyz"));

        // The type is part of the key: data is no image, an image no data.
        QVERIFY(!container.hasImage(QStringLiteral("clip.bin")));
        QVERIFY(container.image(QStringLiteral("clip.bin")).isNull());
        QVERIFY(!container.hasData(QStringLiteral("a-b.png")));
        QVERIFY(container.data(QStringLiteral("a-b.png")).isEmpty());
        QVERIFY(!container.resource(2, QStringLiteral("missing")).isValid());

        // A second value under one type and name replaces the first.
        container.addResource(101, QStringLiteral("clip.bin"), QByteArray("second"));
        QCOMPARE(container.data(QStringLiteral("clip.bin")), QByteArray("second"));
    }

    void urlsAreLookedUpByTheirDecodedPath()
    {
        ResourceContainer container;
        container.addImage(QStringLiteral("my pic.png"), filled(2, 2));
        // The URL has the blank encoded as "%20" while the image was registered with a real one,
        // so comparing the raw URL text would find nothing.
        const QUrl url(QStringLiteral("my%20pic.png"));
        QVERIFY(container.hasImage(url));
        QVERIFY(container.hasResource(2, url));
        QCOMPARE(container.image(url).size(), QSize(2, 2));
        QVERIFY(!container.hasData(url));
        QVERIFY(container.data(url).isEmpty());
    }

    void ownerAnswersEveryLookup()
    {
        // Declared before the part so that it is destroyed after it, because the part keeps a
        // pointer to it.
        ResourceContainer document;
        ResourceContainer part(&document);
        QCOMPARE(part.owner(), &document);

        part.addData(QStringLiteral("notes"), QByteArray("first"));
        QCOMPARE(document.data(QStringLiteral("notes")), QByteArray("first"));

        // The owner's value wins over the part's own copy.
        document.addData(QStringLiteral("notes"), QByteArray("changed"));
        QCOMPARE(part.data(QStringLiteral("notes")), QByteArray("changed"));
        document.addImage(QStringLiteral("only-in-owner"), filled(1, 1));
        QVERIFY(part.hasImage(QStringLiteral("only-in-owner")));

        // Feeding a text document uses the part's own values only.
        QTextDocument text;
        // The part still holds "first" from its own addData, although lookups through it now give
        // "changed". The invalid QSize() means that images are not scaled.
        part.addResourcesToDocument(&text, QSize());
        QCOMPARE(text.resource(101, QUrl(QStringLiteral("notes"))).toByteArray(), QByteArray("first"));
        QVERIFY(!text.resource(2, QUrl(QStringLiteral("only-in-owner"))).isValid());
    }

    void overridesReachTheImageOperations()
    {
        Redirecting container;
        // hasImage looks at the stored values and does not go through the overridden resource(),
        // so it can say no where image() delivers a picture.
        QVERIFY(container.hasImage(QStringLiteral("logo")) == false);
        QCOMPARE(container.image(QStringLiteral("logo")).size(), QSize(5, 6));
        QCOMPARE(container.image(QUrl(QStringLiteral("logo"))).size(), QSize(5, 6));
    }

    void encodedPicturesWaitForTheirFirstLookup_data()
    {
        QTest::addColumn<QString>("lookup");
        QTest::newRow("has image") << "hasImage";
        QTest::newRow("image by name") << "image";
        QTest::newRow("image by URL") << "url";
        QTest::newRow("resource") << "resource";
        QTest::newRow("fed to a text document") << "text";
    }

    void encodedPicturesWaitForTheirFirstLookup()
    {
        QFETCH(QString, lookup);
        ResourceContainer container;
        decodedCount = 0;
        container.addEncodedImage(QStringLiteral("my pic.png"), QByteArray("#0000ff"), decodeColourName);
        // Registering must not decode, or opening a document would pay for pictures that nobody
        // looks at.
        QCOMPARE(decodedCount, 0);

        const auto look = [&]() -> QImage {
            // hasImage only returns a bool, so a yes is turned into a blue picture to fit the
            // checks shared by all lookups. It has to decode as well, since only then is it known
            // whether there is a picture.
            if (lookup == QLatin1String("hasImage"))
                return container.hasImage(QStringLiteral("my pic.png")) ? filled(1, 1, Qt::blue) : QImage();
            if (lookup == QLatin1String("image"))
                return container.image(QStringLiteral("my pic.png"));
            if (lookup == QLatin1String("url"))
                return container.image(QUrl(QStringLiteral("my%20pic.png")));
            if (lookup == QLatin1String("resource"))
                return container.resource(ResourceContainer::ImageResourceType, QStringLiteral("my pic.png"))
                    .value<QImage>();
            // A new document for each call, so the second look has to be fed by the container
            // again and cannot find the picture left by the first.
            QTextDocument text;
            container.addResourcesToDocument(&text, QSize());
            return text.resource(2, QUrl(QStringLiteral("my pic.png"))).value<QImage>();
        };
        QCOMPARE(look().pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(decodedCount, 1);
        // Decoded once: every later lookup finds the picture itself.
        QCOMPARE(look().pixelColor(0, 0), QColor(Qt::blue));
        // Asks by name whichever way the picture was first looked up, so the decoded result has to
        // serve the other lookups too.
        QCOMPARE(registeredColour(container, QStringLiteral("my pic.png")), QStringLiteral("#0000ff"));
        QCOMPARE(decodedCount, 1);
    }

    void encodedPicturesThatDoNotDecodeRegisterNothing_data()
    {
        // Steps: "image:C" registers a decoded picture, "bytes:X" encoded bytes.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<int>("decodes");
        QTest::newRow("damaged alone") << QStringList{ "bytes:junk" } << "none" << 1;
        // Bytes that fail to decode must not remove what was there before: the decoder runs once
        // for "junk", and the red picture stays.
        QTest::newRow("damaged after a picture") << QStringList{ "image:#ff0000", "bytes:junk" } << "#ff0000" << 1;
        // Both byte arrays are decoded, which makes two calls, and the earlier one supplies the
        // picture because the later one gives none.
        QTest::newRow("damaged after good bytes") << QStringList{ "bytes:#00ff00", "bytes:junk" } << "#00ff00" << 2;
        // Registering identical bytes again does not lead to a second attempt.
        QTest::newRow("the same damaged bytes twice") << QStringList{ "bytes:junk", "bytes:junk" } << "none" << 1;
        QTest::newRow("good bytes after a picture") << QStringList{ "image:#ff0000", "bytes:#00ff00" } << "#00ff00"
                                                    << 1;
        // A decoded picture replaces bytes that are still waiting, so these are dropped without
        // being decoded.
        QTest::newRow("a picture after bytes") << QStringList{ "bytes:#00ff00", "image:#ff0000" } << "#ff0000" << 0;
        QTest::newRow("empty bytes") << QStringList{ "image:#ff0000", "bytes:" } << "#ff0000" << 0;
    }

    void encodedPicturesThatDoNotDecodeRegisterNothing()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, colour);
        QFETCH(int, decodes);
        ResourceContainer container;
        decodedCount = 0;
        // Without as_const, the loop could detach the list and copy it, as it is not const.
        for (const QString& step : std::as_const(steps)) {
            // Takes everything after the first colon, so "bytes:" gives an empty array, which is
            // ignored on registration.
            const QString value = step.section(QLatin1Char(':'), 1);
            if (step.startsWith(QLatin1String("image:")))
                container.addImage(QStringLiteral("p.png"), filled(2, 2, QColor::fromString(value)));
            else
                container.addEncodedImage(QStringLiteral("p.png"), value.toLatin1(), decodeColourName);
        }

        QCOMPARE(container.hasImage(QStringLiteral("p.png")), colour != QLatin1String("none"));
        QCOMPARE(registeredColour(container, QStringLiteral("p.png")), colour);
        // Read last, after two lookups. A count of 1 for "damaged alone" therefore also shows that
        // a failed decode is not tried again.
        QCOMPARE(decodedCount, decodes);
    }

    void encodedPicturesReachTheOwner()
    {
        ResourceContainer document;
        ResourceContainer part(&document);
        part.addEncodedImage(QStringLiteral("shared.png"), QByteArray("#123456"), decodeColourName);

        // The owner is asked first, so the bytes given to the part must have reached it still
        // encoded, with their decoder.
        QCOMPARE(registeredColour(document, QStringLiteral("shared.png")), QStringLiteral("#123456"));
        QVERIFY(part.hasImage(QStringLiteral("shared.png")));
        QTextDocument text;
        part.addResourcesToDocument(&text, QSize());
        // The part feeds its own copy, which has to be decoded as well. The colour is "#123456"
        // split into its three components.
        QCOMPARE(text.resource(2, QUrl(QStringLiteral("shared.png"))).value<QImage>().pixelColor(1, 1),
                 QColor(0x12, 0x34, 0x56));
    }

    void feedsATextDocument_data()
    {
        QTest::addColumn<QSize>("imageSize");
        QTest::addColumn<QSize>("maxSize");
        QTest::addColumn<QSize>("expected");
        // The smaller of the two ratios counts, which keeps the proportions: 200/800 is 0.25 and
        // 200/400 is 0.5, so 800x400 becomes 200x100.
        QTest::newRow("scaled down") << QSize(800, 400) << QSize(200, 200) << QSize(200, 100);
        QTest::newRow("tall scaled down") << QSize(100, 400) << QSize(200, 200) << QSize(50, 200);
        QTest::newRow("no limit") << QSize(800, 400) << QSize(0, 0) << QSize(800, 400);
        QTest::newRow("not enlarged") << QSize(100, 100) << QSize(200, 200) << QSize(100, 100);
        // The height is over the limit, yet nothing is scaled: both sides of the limit must be
        // positive for it to apply.
        QTest::newRow("negative side never scales") << QSize(800, 400) << QSize(-1, 200) << QSize(800, 400);
    }

    void feedsATextDocument()
    {
        QFETCH(QSize, imageSize);
        QFETCH(QSize, maxSize);
        QFETCH(QSize, expected);
        ResourceContainer container;
        container.addImage(QStringLiteral("a-b.png"), filled(imageSize.width(), imageSize.height()));
        container.addData(QStringLiteral("raw-data"), QByteArray("bytes"));

        QTextDocument text;
        container.addResourcesToDocument(&text, maxSize);
        // Only the first "-" of the key separates type and name.
        const QImage image = text.resource(2, QUrl(QStringLiteral("a-b.png"))).value<QImage>();
        QCOMPARE(image.size(), expected);
        QCOMPARE(text.resource(101, QUrl(QStringLiteral("raw-data"))).toByteArray(), QByteArray("bytes"));
        // A null document is accepted and ignored.
        container.addResourcesToDocument(nullptr, maxSize);
    }

    void imageSizeTexts()
    {
        QCOMPARE(imageSizeText(filled(640, 480)), QStringLiteral("640x480"));
        QCOMPARE(imageSizeText(QImage()), QStringLiteral("0x0"));
    }

    void animatedImages()
    {
        const QByteArray animated = fixtureBytes(QStringLiteral("animated.gif"));
        const QByteArray still = fixtureBytes(QStringLiteral("still.gif"));
        // Needed before the negative checks below, which would also pass on empty bytes if a
        // fixture were missing.
        QVERIFY(!animated.isEmpty() && !still.isEmpty());

        QVERIFY(isAnimatedImageData(animated, QStringLiteral("gif")));
        QVERIFY(!isAnimatedImageData(still, QStringLiteral("gif")));
        QVERIFY(!isAnimatedImageData(QByteArray("not an image"), QStringLiteral("gif")));
        QVERIFY(isAnimatedImageFile(fixture(QStringLiteral("animated.gif"))));
        QVERIFY(!isAnimatedImageFile(fixture(QStringLiteral("still.gif"))));
        QVERIFY(!isAnimatedImageFile(fixture(QStringLiteral("missing.gif"))));

        const QImage first = firstFrameOfAnimation(animated, QStringLiteral("gif"));
        QCOMPARE(first.size(), QSize(3, 2));
        QCOMPARE(first.pixelColor(0, 0), QColor(Qt::red));
        QVERIFY(firstFrameOfAnimation(QByteArray("junk"), QStringLiteral("gif")).isNull());
        // A GIF whose screen claims 20000 x 20000 pixels around a one-pixel
        // frame is refused, not decoded.
        const QByteArray huge = QByteArray::fromHex("474946383961204e204e800000000000ffffff2c000000000100010000"
                                                    "0202440100" "3b");
        QVERIFY(firstFrameOfAnimation(huge, QStringLiteral("gif")).isNull());
    }

    void movieTexts()
    {
        QMovie movie(fixture(QStringLiteral("animated.gif")));
        // Loads the first frame; the frame size and the delay are read from the movie afterwards.
        QVERIFY(movie.jumpToFrame(0));
        QCOMPARE(animationFormat(&movie), QStringLiteral("gif"));
        QCOMPARE(animationFrameSizeText(&movie), QStringLiteral("3x2"));
        // The movie shortens its delay by the time it spent decoding, so the
        // rate is read from the delay it reports.
        const int delay = movie.nextFrameDelay();
        // Also protects the division in the next check. Whole numbers are used, so a delay of 100
        // gives 10 fps and one of 90 gives 11.
        QVERIFY(delay > 0 && delay <= 100);
        QCOMPARE(animationInfoText(&movie), QStringLiteral("3 frames, %1 fps").arg(1000 / delay));

        // Without a frame delay only the count is given.
        QMovie empty;
        QCOMPARE(empty.nextFrameDelay(), 0);
        QCOMPARE(animationInfoText(&empty), QStringLiteral("%1 frames").arg(empty.frameCount()));

        // All three texts are empty for a null movie, so callers may pass one without checking.
        QCOMPARE(animationFormat(nullptr), QString());
        QCOMPARE(animationFrameSizeText(nullptr), QString());
        QCOMPARE(animationInfoText(nullptr), QString());
    }
};

// Stands after the class for the same reason as the .moc include that follows: both need its
// complete definition.
ORBEL_TEST_GUILESS_MAIN(TestResourceContainer)

#include "tst_resourcecontainer.moc"
