/*
 * Checks how copied HTML is recognised as one embedded image, one image address or one link. The
 * helpers build fragments in the two wrappers that browsers write, or read sample files from the
 * test data folder. The three extracting functions return a pair of a value and a name or text,
 * and an input that is not theirs gives an empty pair. Several tests therefore check both halves,
 * since a name without a value has a meaning of its own.
 */
#include "media/markup/clipboardfragments.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QBuffer>
#include <QFile>
#include <QImage>

using namespace Orbel::UIUtil;

namespace {

// Returns an empty string when the file cannot be opened. The caller has to check for that,
// because an empty text also yields no image and no link.
QString fixture(const QString& name)
{
    QFile file(Orbel::Test::testDataFolder() + QStringLiteral("/clipboardfragments/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// One red pixel at the top left on a green ground. embeddedImage() compares the size and two of
// these pixels with literal values, so change both together.
QImage sampleImage()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30));
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    return image;
}

// PNG keeps pixels exactly, so the decoded image can be compared colour by colour. The buffer
// writes straight into bytes and must be open before the image is saved.
QString pngBase64()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    sampleImage().save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

// A fragment in the marked form, as Windows browsers and Firefox write it.
QString markedFragment(const QString& fragment)
{
    return QStringLiteral("<html><body>\n<!--StartFragment-->") + fragment
           + QStringLiteral("<!--EndFragment-->\n</body>\n</html>");
}

// The bare form Chromium writes on Linux.
QString bareFragment(const QString& fragment)
{
    return QStringLiteral("<meta charset='utf-8'>") + fragment;
}

} // namespace

class TestClipboardFragments : public QObject
{
    Q_OBJECT

private slots:
    void singleImageTest_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("single");
        // Empty text passes as a single image, so a true result does not prove that there is an
        // image to fetch.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("one image") << "<p><img src=\"a.png\"></p>" << true;
        QTest::newRow("image and a word") << "<img src=\"a.png\"> cat" << false;
        QTest::newRow("two images") << "<img src=\"a.png\"><img src=\"b.png\">" << false;
        QTest::newRow("text only") << "<p>cat</p>" << false;
        // Only a second image or visible text spoils the answer; tags around the image do not.
        QTest::newRow("image in a link") << "<a href=\"x\"><img src=\"a.png\"></a>" << true;
    }
    void singleImageTest()
    {
        QFETCH(QString, html);
        QFETCH(bool, single);
        QCOMPARE(isSingleImageHtml(html), single);
    }

    // Fragments shaped as Firefox and Chromium put them on a Linux clipboard.
    void browserFragments_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QUrl>("imageUrl");
        QTest::addColumn<QString>("imageName");
        QTest::addColumn<QUrl>("linkUrl");
        QTest::addColumn<QString>("linkText");

        const QUrl cat(QStringLiteral("https://example.org/pictures/cat.png"));
        const QUrl page(QStringLiteral("https://example.org/articles/cats?lang=en&page=2"));
        QTest::newRow("Firefox image") << "firefox-image.html" << cat << "A sleeping cat" << QUrl() << "";
        QTest::newRow("Chromium image") << "chromium-image.html" << cat << "A sleeping cat" << QUrl() << "";
        QTest::newRow("Firefox link") << "firefox-link.html" << QUrl() << "" << page << "Cats & kittens";
        QTest::newRow("Chromium link") << "chromium-link.html" << QUrl() << "" << page << "Cats & kittens";
        // Mixed content must be claimed by none of the three functions, hence the empty columns.
        QTest::newRow("Firefox text, links and image") << "firefox-other.html" << QUrl() << "" << QUrl() << "";
        QTest::newRow("Chromium text, links and image") << "chromium-other.html" << QUrl() << "" << QUrl() << "";
    }
    void browserFragments()
    {
        QFETCH(QString, file);
        QFETCH(QUrl, imageUrl);
        QFETCH(QString, imageName);
        QFETCH(QUrl, linkUrl);
        QFETCH(QString, linkText);

        const QString html = fixture(file);
        // Without this check a missing file would pass the two mixed rows, which expect nothing
        // but empty results.
        QVERIFY(!html.isEmpty());

        // None of the sample files embeds its image, so this half is the same for each row and
        // needs no column.
        const auto [embedded, embeddedName] = dataUriImageFromHtmlFragment(html);
        QVERIFY(embedded.isNull());
        QVERIFY(embeddedName.isEmpty());

        const auto [url, name] = imageUrlFromHtmlFragment(html);
        QCOMPARE(url, imageUrl);
        QCOMPARE(name, imageName);

        const auto [link, text] = anchorUrlFromHtmlFragment(html);
        QCOMPARE(link, linkUrl);
        QCOMPARE(text, linkText);
    }

    void notBrowserFragments_data()
    {
        QTest::addColumn<QString>("html");
        const QString image = QStringLiteral("<img src=\"https://example.org/c.png\" alt=\"c\">");
        const QString link = QStringLiteral("<a href=\"https://example.org/\">x</a>");
        // Attributes on html or body are enough for the text not to count as a browser fragment,
        // even with both markers in place.
        QTest::newRow("html element with attributes")
            << "<html lang=\"en\"><body>\n<!--StartFragment-->" + image + link
                   + "<!--EndFragment-->\n</body>\n</html>";
        QTest::newRow("body with attributes")
            << "<html><body class=\"b\">\n<!--StartFragment-->" + image + link
                   + "<!--EndFragment-->\n</body>\n</html>";
        // A start marker without its end marker is refused, although the text begins like the bare
        // form.
        QTest::newRow("one marker only")
            << "<meta charset='utf-8'><!--StartFragment-->" + image + link;
        QTest::newRow("rich-text document without markers")
            << "<!DOCTYPE HTML><html><head></head><body style=\"x\"><p>" + image + link
                   + "</p></body></html>";
    }
    void notBrowserFragments()
    {
        QFETCH(QString, html);
        QVERIFY(dataUriImageFromHtmlFragment(html).first.isNull());
        QVERIFY(imageUrlFromHtmlFragment(html).first.isEmpty());
        QVERIFY(anchorUrlFromHtmlFragment(html).first.isEmpty());
        QVERIFY(anchorUrlFromHtmlFragment(html).second.isEmpty());
    }

    void embeddedImage_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QString>("name");

        const QString data = pngBase64();
        const QString src = QStringLiteral("data:image/png;base64,") + data;
        // The name comes from the title, then from the alt text, and is the fixed word "image"
        // when both are absent.
        QTest::newRow("title wins")
            << markedFragment("<img src=\"" + src + "\" title=\"Title\" alt=\"Alt\">") << true << "Title";
        QTest::newRow("alt without title")
            << markedFragment("<img src=\"" + src + "\" alt=\"Alt\">") << true << "Alt";
        QTest::newRow("neither") << markedFragment("<img src=\"" + src + "\">") << true << "image";
        QTest::newRow("bare form") << bareFragment("<img src=\"" + src + "\"/>") << true << "image";
        // Cutting 20 characters and adding AAAA keeps the Base64 in groups of four but destroys
        // the start of the PNG data. The address is still recognised, so the result is a null
        // image with its name. That tells damaged data from a fragment that holds no embedded
        // image, where the name is empty too.
        QTest::newRow("damaged data keeps the name")
            << markedFragment("<img src=\"data:image/png;base64,AAAA" + data.mid(20) + "\" alt=\"A\">")
            << false << "A";
        // In this and the following rows the form of the address is refused, although the data
        // itself would decode. The name stays empty for that reason.
        QTest::newRow("charset parameter")
            << markedFragment("<img src=\"data:image/png;charset=utf-8;base64," + data + "\">") << false << "";
        QTest::newRow("encoding in capitals")
            << markedFragment("<img src=\"data:image/png;BASE64," + data + "\">") << false << "";
        QTest::newRow("no media subtype")
            << markedFragment("<img src=\"data:png;base64," + data + "\">") << false << "";
        QTest::newRow("web address") << markedFragment("<img src=\"https://example.org/a.png\">") << false << "";
        QTest::newRow("image and a word")
            << markedFragment("<img src=\"" + src + "\"> cat") << false << "";
        QTest::newRow("two images")
            << markedFragment("<img src=\"" + src + "\"><img src=\"" + src + "\">") << false << "";
    }
    void embeddedImage()
    {
        QFETCH(QString, html);
        QFETCH(bool, decodes);
        QFETCH(QString, name);

        const auto [image, imageName] = dataUriImageFromHtmlFragment(html);
        QCOMPARE(!image.isNull(), decodes);
        QCOMPARE(imageName, name);
        // The far corner is compared as well as the red pixel, so a picture that is mirrored or
        // cut short would be noticed.
        if (decodes) {
            QCOMPARE(image.size(), QSize(3, 2));
            QCOMPARE(image.pixelColor(0, 0), QColor(255, 0, 0));
            QCOMPARE(image.pixelColor(2, 1), QColor(10, 200, 30));
        }
    }

    // 33 Mi characters of filling exceed the limit whatever the length of the PNG data in front.
    // The alt text must not come back as a name: an oversized image is refused outright, unlike a
    // damaged one.
    void oversizedEmbeddedImageIsRefused()
    {
        // Well-formed, but more than 32 Mi characters of Base64.
        const QString huge = QStringLiteral("data:image/png;base64,") + pngBase64()
                             + QString(33 * 1024 * 1024, QLatin1Char('A'));
        const auto [image, name] = dataUriImageFromHtmlFragment(
            markedFragment(QStringLiteral("<img src=\"") + huge + QStringLiteral("\" alt=\"big\">")));
        QVERIFY(image.isNull());
        QVERIFY(name.isEmpty());
    }

    void imageAddressSchemes_data()
    {
        QTest::addColumn<QString>("src");
        QTest::addColumn<bool>("handedOn");
        QTest::newRow("http") << "http://example.org/a.png" << true;
        QTest::newRow("https") << "https://example.org/a.png" << true;
        // QUrl turns the scheme into lower case, and the expected address is built through QUrl as
        // well, so the two compare equal.
        QTest::newRow("upper-case scheme") << "HTTPS://example.org/a.png" << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("data URI") << "data:image/png;charset=utf-8;base64,AAAA" << false;
        QTest::newRow("relative") << "pictures/a.png" << false;
        QTest::newRow("ftp") << "ftp://example.org/a.png" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
    }
    void imageAddressSchemes()
    {
        QFETCH(QString, src);
        QFETCH(bool, handedOn);
        const auto [url, name] =
            imageUrlFromHtmlFragment(markedFragment("<img src=\"" + src + "\" title=\"T\">"));
        QCOMPARE(url.isEmpty(), !handedOn);
        // The fragment has a title in each row. A refused scheme must withhold that name too, not
        // only the address.
        QCOMPARE(name, handedOn ? QStringLiteral("T") : QString());
        if (handedOn)
            QCOMPARE(url, QUrl(src));
    }

    // Covers one, two and no anchors, and an empty string. With two links there is no single
    // answer, so neither is returned, even though both lead to the same address.
    void linkNeedsExactlyOneAnchor()
    {
        const QString one = QStringLiteral("<a href=\"https://example.org/\">Example</a>");
        const auto [url, text] = anchorUrlFromHtmlFragment(markedFragment(one));
        QCOMPARE(url, QUrl(QStringLiteral("https://example.org/")));
        QCOMPARE(text, QStringLiteral("Example"));

        QVERIFY(anchorUrlFromHtmlFragment(markedFragment(one + one)).first.isEmpty());
        QVERIFY(anchorUrlFromHtmlFragment(markedFragment(QStringLiteral("<b>no link</b>"))).first.isEmpty());
        QVERIFY(anchorUrlFromHtmlFragment(QString()).first.isEmpty());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestClipboardFragments)
#include "tst_clipboardfragments.moc"
