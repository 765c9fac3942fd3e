/*
 * Tests how binary data is kept as blob nodes under a document's resources node: adding bytes and
 * pictures, reading them from XML, editing, cloning, deleting and visiting them, and writing the
 * blob operation as XML. Tests that need a document build a DocumentFixture of their own, call the
 * model, and then compare what must agree: the child nodes of resources, the count and text of the
 * undo stack, and the pictures the document offers by name. Slots ending in _data fill the rows
 * that the slot of the same name fetches. The helpers at the top build pictures, list the blobs
 * and read one the way a file reader would.
 */
#include "core/uiutil/binarytext.h"
#include "media/textdocument/textdocumentrc.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/blobnode.h"
#include "model/node/node.h"
#include "model/node/nodeactor.h"
#include "model/node/rootnode.h"
#include "model/ops/blobnodeblobop.h"
#include "model/ops/documentundostack.h"
#include "model/ops/opregistry.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QByteArrayList>
#include <QColor>
#include <QDomElement>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::Test::modelFixtureText;
using Orbel::Test::parsedElement;
using Orbel::Test::xmlOf;

namespace {

// Encodes in memory with QImage's default PNG settings. pictureSetsOnlyWhenEncoded compares a
// blob's bytes with this result, so a different quality or format here would make that test fail
// although the pixels agree.
QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, so bytes has to be declared before it and outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One colour over the whole area lets a test check any single pixel after encoding and decoding.
// The default of 4 by 3 pixels leaves room for the (1, 1) probe used below.
QImage filledImage(const QColor& color, int width = 4, int height = 3)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The cast result goes in unchecked because the children were asked for by blob type. The pointers
// still belong to the tree, so a list must not be used past a step that removes its nodes.
QList<BlobNode*> blobsOf(const Node* resources)
{
    QList<BlobNode*> blobs;
    const QList<Node*> children = resources->childNodesOfType(Node::BlobNodeType);
    for (Node* child : children) {
        // A child in the Zombie state does not count as stored. Without this filter the counts
        // taken after an undo could include a node that is no longer a live part of the document.
        if (child->state() != Node::Zombie)
            blobs << qobject_cast<BlobNode*>(child);
    }
    return blobs;
}

// A blob made under the resources node the way a reader makes one: read
// from the element, with the title the element names.
BlobNode* readBlob(Node* resources, const QDomElement& element)
{
    BlobNode* blob = createBlobNode(resources);
    if (!blob)
        return nullptr;
    // The node goes into the restoring state before anything is filled in, so that the title and
    // data count as loading and not as edits. compressedDataIsRead relies on this: it allows one
    // undo step for the creation and none for the read.
    blob->setState(Node::Restoring);
    // The title goes in ahead of the data because a picture that is read is afterwards looked up
    // in the document under this name.
    blob->setTitle_p(element.attribute(QStringLiteral("title")));
    QMap<QUuid, QUuid> ids;
    blob->readDom(element, &ids, false, true, false, false, nullptr);
    return blob;
}

// Writes down the visiting calls in the order they arrive, so a test can compare the whole
// sequence at once.
class ActorLog : public NodeActor
{
public:
    void preBlob(BlobNode* node) override
    {
        entries << QStringLiteral("preBlob");
        // Handing on to the base class is what leads to the preNode entry that
        // actorVisitsBlobNodes expects after preBlob. postBlob does not hand on, so it adds a
        // single entry.
        NodeActor::preBlob(node);
    }
    void preNode(Node*) override { entries << QStringLiteral("preNode"); }
    void postBlob(BlobNode*) override { entries << QStringLiteral("postBlob"); }
    QStringList entries;
};

} // namespace

// Qt Test runs the private slots as tests, with init and cleanup around each run, once per data
// row. As the class has Q_OBJECT and lives in a source file, the .moc include at the end is needed
// to build it.
class TestBlobNode : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::DocLib::DocRegistrySingleton::create(); }
    // Deferred deletes run first, while the registry still exists. In the other order an object
    // waiting for deletion could be destroyed after the singletons it may turn to.
    void cleanup()
    {
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void namesAreMadeUniqueAndEqualBytesStoredOnce_data()
    {
        // Each step adds (base "a", suffix "png", bytes) and expects a name.
        QTest::addColumn<QByteArrayList>("contents");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("blobCount");
        QTest::newRow("first name free") << QByteArrayList{"x"} << QStringList{"a.png"} << 1;
        QTest::newRow("same bytes twice") << QByteArrayList{"x", "x"} << QStringList{"a.png", "a.png"} << 1;
        // Three different contents compete for a.png. The first gets the plain name, and the
        // numbers put before the suffix start at 0, so the second becomes a_0.png and the third
        // a_1.png.
        QTest::newRow("numbered names")
            << QByteArrayList{"x", "y", "z"} << QStringList{"a.png", "a_0.png", "a_1.png"} << 3;
        // a.png comes first and holds the name: y is stored again.
        QTest::newRow("equal bytes behind a taken name")
            << QByteArrayList{"x", "y", "y"} << QStringList{"a.png", "a_0.png", "a_1.png"} << 3;
        // The third add meets a.png first and finds its own bytes x there, so it gets that name
        // back. Two blobs then serve three adds, unlike the row above, where the repeated bytes
        // sit behind a name held by other data.
        QTest::newRow("equal bytes before the taken name")
            << QByteArrayList{"x", "y", "x"} << QStringList{"a.png", "a_0.png", "a.png"} << 2;
    }

    void namesAreMadeUniqueAndEqualBytesStoredOnce()
    {
        QFETCH(QByteArrayList, contents);
        QFETCH(QStringList, names);
        QFETCH(int, blobCount);
        DocumentFixture fixture;
        Node* resources = fixture.document()->resourcesNode();
        QVERIFY(resources);

        QStringList made;
        for (const QByteArray& data : contents)
            made << addBlobToResources(fixture.root(), QStringLiteral("a"), QStringLiteral("png"), data);

        // This comparison also protects the loop below: made has one name per content, so once it
        // equals names, names.at(i) is valid for each index of contents.
        QCOMPARE(made, names);
        const QList<BlobNode*> blobs = blobsOf(resources);
        QCOMPARE(blobs.size(), blobCount);
        // Goes by the adds and not by the blobs, so a shared name is looked up again for each add
        // that received it. For x, y, x the name a.png has to lead to x both times.
        for (int i = 0; i < contents.size(); ++i) {
            auto* blob = qobject_cast<BlobNode*>(resources->childByTitle(names.at(i), Node::BlobNodeType, true));
            QVERIFY(blob);
            QCOMPARE(blob->blob(), contents.at(i));
        }
    }

    void addingIsOneUndoableStep()
    {
        DocumentFixture fixture;
        Node* resources = fixture.document()->resourcesNode();
        const int steps = fixture.stack()->count();

        const QString name = addBlobToResources(fixture.root(), QStringLiteral("clip"), QStringLiteral("avi"),
                                                QByteArray("frames"));

        QCOMPARE(name, QStringLiteral("clip.avi"));
        // Creating the node, naming it and filling it must come to a single step, or one undo
        // would leave an unnamed or empty blob behind.
        QCOMPARE(fixture.stack()->count(), steps + 1);
        // The step is named after the base name alone, so it says clip although the blob is titled
        // clip.avi.
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("add blob clip to resources"));
        fixture.stack()->undo();
        QVERIFY(blobsOf(resources).isEmpty());
        fixture.stack()->redo();
        QCOMPARE(blobsOf(resources).size(), 1);
        QCOMPARE(blobsOf(resources).first()->title(), QStringLiteral("clip.avi"));
        QCOMPARE(blobsOf(resources).first()->blob(), QByteArray("frames"));
    }

    void withoutResourcesNothingIsStored()
    {
        // Besides keeping the warning out of the output, ignoreMessage fails the test if the
        // warning does not come. It is announced once for the two calls below.
        QTest::ignoreMessage(QtWarningMsg, "document contains no resources node.");
        Node detached;
        QCOMPARE(addBlobToResources(&detached, QStringLiteral("a"), QStringLiteral("png"), QByteArray("x")),
                 QString());
        QCOMPARE(addBlobToResources(nullptr, QStringLiteral("a"), QStringLiteral("png"), QByteArray("x")),
                 QString());
        QVERIFY(detached.childNodes().isEmpty());
    }

    void imagesTakeTheFormatTheirNameSuggests_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        // Writing JPEG depends on an image plugin, so the row exists only where Qt reports one.
        // Elsewhere the test runs with the PNG rows alone.
        if (QImageWriter::supportedImageFormats().contains("jpg"))
            QTest::newRow("jpeg keeps its format") << "photo.jpg" << "photo.jpg" << QByteArray("jpeg");
        // The suffix picks the format whatever its letter case and is written back in lower case,
        // while the base name SHOT stays as it was.
        QTest::newRow("upper-case suffix") << "SHOT.PNG" << "SHOT.png" << QByteArray("png");
        // A suffix that names no picture format is replaced and not kept in the name, so notes.txt
        // becomes notes.png and not notes.txt.png. A missing or empty suffix gives the same png
        // ending in the next two rows.
        QTest::newRow("no picture format") << "notes.txt" << "notes.png" << QByteArray("png");
        QTest::newRow("no suffix") << "picture" << "picture.png" << QByteArray("png");
        QTest::newRow("dot at the end") << "picture." << "picture.png" << QByteArray("png");
    }

    void imagesTakeTheFormatTheirNameSuggests()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        DocumentFixture fixture;
        const QImage image = filledImage(Qt::darkCyan, 8, 6);

        QCOMPARE(addImageToResources(fixture.root(), fileName, image), name);

        auto* blob = qobject_cast<BlobNode*>(
            fixture.document()->resourcesNode()->childByTitle(name, Node::BlobNodeType, true));
        QVERIFY(blob);
        QBuffer buffer;
        buffer.setData(blob->blob());
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // imageFormat goes by the bytes and not by the name, so this proves that the data was
        // really encoded that way. Qt reports jpg data as "jpeg", which is why that row's format
        // differs from its suffix.
        QCOMPARE(QImageReader::imageFormat(&buffer), format);
        // Stored pictures are offered to the rich texts under their name.
        QCOMPARE(fixture.document()->image(name).size(), image.size());
    }

    // Without a picture, or without a node to start from, the answer is an empty name. A caller
    // can tell by it that there is nothing to refer to.
    void nullImagesAreNotStored()
    {
        DocumentFixture fixture;
        QCOMPARE(addImageToResources(fixture.root(), QStringLiteral("a.png"), QImage()), QString());
        QCOMPARE(addImageToResources(nullptr, QStringLiteral("a.png"), filledImage(Qt::red)), QString());
        QVERIFY(blobsOf(fixture.document()->resourcesNode()).isEmpty());
    }

    void onlyPicturesAreRegistered()
    {
        DocumentFixture fixture;
        // Raw bytes are stored as given, so the suffix keeps its capitals here, whereas
        // addImageToResources, which encodes the picture itself, turns SHOT.PNG into SHOT.png.
        const QString picture = addBlobToResources(fixture.root(), QStringLiteral("photo"), QStringLiteral("PNG"),
                                                   pngBytes(filledImage(Qt::blue)));
        const QString text = addBlobToResources(fixture.root(), QStringLiteral("notes"), QStringLiteral("txt"),
                                                QByteArray("not a picture"));

        QCOMPARE(picture, QStringLiteral("photo.PNG"));
        QVERIFY(fixture.document()->hasImage(picture));
        QCOMPARE(fixture.document()->image(picture).pixelColor(1, 1), QColor(Qt::blue));
        // The other data is stored all the same, just not offered as a picture.
        QCOMPARE(text, QStringLiteral("notes.txt"));
        QVERIFY(!fixture.document()->hasImage(text));
        QCOMPARE(blobsOf(fixture.document()->resourcesNode()).size(), 2);
    }

    void registeringStoresNoBlob()
    {
        DocumentFixture fixture;
        Node* resources = fixture.document()->resourcesNode();
        QVERIFY(resources);
        // Resources is a plain node known by its title directly under the root, not a class of its
        // own. Changing its type, title or place breaks this check.
        QCOMPARE(resources->type(), int(Node::PlainNodeType));
        QCOMPARE(resources->title(), QStringLiteral("resources"));
        QCOMPARE(resources->parentNode(), fixture.root());

        // These two calls fill only the document's lookup by name. They must add neither a child
        // node nor an undo step, as the checks below confirm.
        fixture.document()->addResourceImage(QStringLiteral("loaded.png"), filledImage(Qt::green));
        fixture.document()->addResourceData(QStringLiteral("loaded.bin"), QByteArray("raw"));

        QVERIFY(fixture.document()->hasImage(QStringLiteral("loaded.png")));
        QCOMPARE(fixture.document()->data(QStringLiteral("loaded.bin")), QByteArray("raw"));
        QVERIFY(resources->childNodes().isEmpty());
        QCOMPARE(fixture.stack()->count(), 0);
    }

    void compressedDataIsRead_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("damaged");
        QByteArray allBytes;
        // Three rounds of 0 to 255 and the closing "end" make 771 bytes, with zeros and values
        // above 127 in the middle of the data. The content of blob-bytes.xml has to match this
        // sequence byte for byte.
        for (int round = 0; round < 3; ++round) {
            for (int value = 0; value < 256; ++value)
                allBytes.append(char(value));
        }
        allBytes.append("end");
        QTest::newRow("every byte value") << "blob-bytes.xml" << allBytes << false;
        // The length says 4 GiB: refused before anything is allocated.
        QTest::newRow("declares 4 GiB") << "blob-4gib.xml" << QByteArray() << true;
    }

    void compressedDataIsRead()
    {
        QFETCH(QString, fixture);
        QFETCH(QByteArray, expected);
        QFETCH(bool, damaged);
        DocumentFixture document;
        const QDomElement element = parsedElement(modelFixtureText(fixture));
        QVERIFY2(!element.isNull(), qPrintable(fixture));
        const int steps = document.stack()->count();
        // The expectation has to be set before the read that causes the warning. Damaged data does
        // not make the read fail as a whole: the node is still made, with empty bytes.
        if (damaged)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged or too large"));

        BlobNode* blob = readBlob(document.document()->resourcesNode(), element);

        QVERIFY(blob);
        QCOMPARE(blob->blob(), expected);
        // Reading records no operation beyond the node's creation.
        QCOMPARE(document.stack()->count(), steps + 1);
    }

    void compressedPictureKeepsItsPixels()
    {
        DocumentFixture fixture;
        const QDomElement element = parsedElement(modelFixtureText(QStringLiteral("blob-png.xml")));
        QVERIFY(!element.isNull());

        BlobNode* blob = readBlob(fixture.document()->resourcesNode(), element);

        QVERIFY(blob);
        QCOMPARE(blob->title(), QStringLiteral("pixels.png"));
        const QImage image = fixture.document()->image(QStringLiteral("pixels.png"));
        QCOMPARE(image.size(), QSize(5, 3));
        // Each channel follows its own formula, so swapped channels, rows or columns show up. At x
        // = 2, y = 1 the pixel is red 90, green 120, blue 140; over the whole 5 by 3 picture the
        // values stay between 10 and 220.
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x)
                QCOMPARE(image.pixel(x, y), qRgba(40 * x + 10, 100 * y + 20, 200 - 30 * x, 255));
        }
    }

    void dataElementForms_data()
    {
        // qCompress puts the uncompressed length ahead of the compressed bytes, and the two
        // together are turned into base64. That is the content a blobz64 element is expected to
        // hold.
        const QString z64a = QString::fromLatin1(QByteArray(qCompress(QByteArray("first"))).toBase64());
        const QString z64b = QString::fromLatin1(QByteArray(qCompress(QByteArray("second"))).toBase64());
        QTest::addColumn<QString>("content");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("tag in any letter case")
            << QStringLiteral("<BlobZ64><![CDATA[%1]]></BlobZ64>").arg(z64a) << QByteArray("first");
        QTest::newRow("the last element decides")
            << QStringLiteral("<blobz64><![CDATA[%1]]></blobz64><other/><blobz64><![CDATA[%2]]></blobz64>")
                   .arg(z64a, z64b)
            << QByteArray("second");
        // The same base64 text that works inside a CDATA section counts as no data here, so the
        // blob stays empty and no warning is expected.
        QTest::newRow("text outside a CDATA section") << QStringLiteral("<blobz64>%1</blobz64>").arg(z64a)
                                                      << QByteArray();
        QTest::newRow("no data element") << QStringLiteral("<other/>") << QByteArray();
    }

    void dataElementForms()
    {
        QFETCH(QString, content);
        QFETCH(QByteArray, expected);
        DocumentFixture fixture;
        const QDomElement element = parsedElement(QStringLiteral("<Blob title=\"b.bin\">%1</Blob>").arg(content));
        QVERIFY(!element.isNull());
        BlobNode* blob = readBlob(fixture.document()->resourcesNode(), element);
        QVERIFY(blob);
        QCOMPARE(blob->blob(), expected);
    }

    // A read registers its pictures undecoded; a body, an export and a
    // lookup by name then see each one as a read that decoded it would.
    void readPicturesAreFoundAsWhenDecodedAtOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("picture");
        const QByteArray good = pngBytes(filledImage(Qt::darkGreen, 6, 4));
        QTest::newRow("a picture") << good << true;
        QTest::newRow("not a picture") << QByteArray("plain text, no picture") << false;
        // Half of the file still begins with the PNG signature, so recognising the format is not
        // enough to count as a picture: the pixels have to decode as well.
        QTest::newRow("a picture cut short") << good.left(good.size() / 2) << false;
        // One pixel past the widest side allowed: refused from its header.
        QTest::newRow("too wide") << pngBytes(filledImage(Qt::red, 16385, 1)) << false;
    }

    void readPicturesAreFoundAsWhenDecodedAtOnce()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, picture);
        DocumentFixture fixture;
        DocumentObj* doc = fixture.document();
        // The space is deliberate, since HTML writes it as %20. The lookups from the body and the
        // export have to decode the address before they can find this title.
        const QString name = QStringLiteral("pic 1.png");
        const QDomElement element =
            parsedElement(QStringLiteral("<Blob title=\"%1\"><blobz64><![CDATA[%2]]></blobz64></Blob>")
                              .arg(name, Orbel::UIUtil::byteArrayToCompressedBase64(bytes)));
        QVERIFY(!element.isNull());
        BlobNode* blob = readBlob(doc->resourcesNode(), element);
        QVERIFY(blob);
        QCOMPARE(blob->blob(), bytes);

        // In a body, through the text document's resource lookup.
        Orbel::UIUtil::TextDocumentRC body(doc);
        // This text stays a plain literal because QString::arg would take %20 for a place marker.
        body.setHtml(QStringLiteral("<p><img src=\"pic%201.png\"></p>"));
        const QVariant shown = body.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic%201.png")));
        QCOMPARE(shown.isValid(), picture);
        // In an export, which embeds what it finds.
        const QString html = QStringLiteral("<img src=\"pic%201.png\">");
        // When no picture is found, the export hands the text back unchanged, so a difference
        // between the two strings means that something was embedded.
        const QString exported = doc->embedImagesAsDataUris(html);
        QCOMPARE(exported != html, picture);
        QCOMPARE(doc->hasImage(name), picture);
        if (picture) {
            const QImage image = shown.value<QImage>();
            QCOMPARE(image.size(), QSize(6, 4));
            QCOMPARE(image.pixelColor(2, 2), QColor(Qt::darkGreen));
            // The expected address is built by encoding the shown picture again, so the export and
            // the body have to agree on the pixels, not just on having found something.
            QCOMPARE(exported,
                     QStringLiteral("<img src=\"data:image/png;base64,%1\">")
                         .arg(Orbel::UIUtil::imageToBase64(&image, QStringLiteral("PNG"))));
        }
        // What the file held is kept as it was, whatever was looked up.
        QCOMPARE(blob->blob(), bytes);
    }

    void undoEmitsBothSignals()
    {
        DocumentFixture fixture;
        BlobNode* blob = createBlobNode(fixture.document()->resourcesNode());
        QVERIFY(blob);
        blob->setState(Node::Active);
        blob->setBlob(QByteArray("before"));
        blob->setBlob(QByteArray("after"));
        // blobChanged has two overloads, so each spy must name the signature it means. All three
        // spies are attached after both edits and therefore count the signals of the undo alone.
        QSignalSpy plain(blob, qOverload<const QByteArray&>(&BlobNode::blobChanged));
        QSignalSpy withId(blob, qOverload<const QUuid&, const QByteArray&>(&BlobNode::blobChanged));
        QSignalSpy changes(blob, &Node::nodeChanged);

        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("set blob"));
        fixture.stack()->undo();

        QCOMPARE(blob->blob(), QByteArray("before"));
        QCOMPARE(plain.count(), 1);
        QCOMPARE(plain.at(0).at(0).toByteArray(), QByteArray("before"));
        QCOMPARE(withId.count(), 1);
        QCOMPARE(withId.at(0).at(0).toUuid(), blob->id());
        QCOMPARE(changes.count(), 1);
        // A change of the bytes is reported through nodeChanged as 0x40, once, next to the two
        // blobChanged signals.
        QCOMPARE(changes.at(0).at(0).toInt(), 0x40);

        // Equal bytes are no step.
        const int steps = fixture.stack()->count();
        blob->setBlob(QByteArray("before"));
        QCOMPARE(fixture.stack()->count(), steps);
    }

    void pictureSetsOnlyWhenEncoded()
    {
        DocumentFixture fixture;
        BlobNode* blob = createBlobNode(fixture.document()->resourcesNode());
        QVERIFY(blob);
        const QImage image = filledImage(Qt::yellow);
        blob->setBlobFromImage(image, QStringLiteral("sun.png"));
        const QByteArray stored = blob->blob();
        QCOMPARE(stored, pngBytes(image));
        const int steps = fixture.stack()->count();

        // The same picture encodes to the same bytes, so this call is no change. The null picture
        // below cannot be encoded, and it warns and leaves the earlier bytes in place instead of
        // clearing them.
        blob->setBlobFromImage(image, QStringLiteral("sun.png"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be encoded"));
        blob->setBlobFromImage(QImage(), QStringLiteral("sun.png"));

        QCOMPARE(fixture.stack()->count(), steps);
        QCOMPARE(blob->blob(), stored);
    }

    void ownerRegistersThePicture()
    {
        DocumentFixture fixture;
        // Declared after the fixture, so it is destroyed first, while the document it comes to
        // point to still exists.
        BlobNode blob;
        blob.setTitle_p(QStringLiteral("own.png"));
        // The bytes arrive while there is no owner to register them with, so setOwner has to
        // register the picture later.
        blob.setBlob_p(pngBytes(filledImage(Qt::magenta)));

        blob.setOwner(nullptr);
        QVERIFY(!fixture.document()->hasImage(QStringLiteral("own.png")));
        blob.setOwner(fixture.document());
        QCOMPARE(blob.owner(), fixture.document());
        QVERIFY(fixture.document()->hasImage(QStringLiteral("own.png")));
        // No owner leaves the one there is.
        blob.setOwner(nullptr);
        QCOMPARE(blob.owner(), fixture.document());
    }

    void cloneCopiesTheBytes()
    {
        DocumentFixture fixture;
        const QString name = addBlobToResources(fixture.root(), QStringLiteral("a"), QStringLiteral("bin"),
                                                QByteArray("payload"));
        Node* original = fixture.document()->resourcesNode()->childByTitle(name, Node::BlobNodeType, true);
        QVERIFY(original);
        const int steps = fixture.stack()->count();

        // A copy gets an id of its own along with the title and bytes, and making it leaves the
        // undo stack alone. The returned pointer owns the copy.
        const std::unique_ptr<Node> copy = original->clone();

        auto* blobCopy = qobject_cast<BlobNode*>(copy.get());
        QVERIFY(blobCopy);
        QVERIFY(blobCopy->id() != original->id());
        QCOMPARE(blobCopy->title(), name);
        QCOMPARE(blobCopy->blob(), QByteArray("payload"));
        QCOMPARE(fixture.stack()->count(), steps);
    }

    void deletionIsOneNamedStep()
    {
        DocumentFixture fixture;
        Node* resources = fixture.document()->resourcesNode();
        const QString name = addBlobToResources(fixture.root(), QStringLiteral("a"), QStringLiteral("bin"),
                                                QByteArray("payload"));
        Node* blob = resources->childByTitle(name, Node::BlobNodeType, true);
        QVERIFY(blob);
        // Only the id is carried across the deletion. The old pointer is not used afterwards, and
        // the node that undo brings back is looked up by id.
        const QUuid id = blob->id();

        resources->deleteChild(blob);

        QVERIFY(!resources->childById(id));
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("delete blob"));
        fixture.stack()->undo();
        auto* restored = qobject_cast<BlobNode*>(resources->childById(id));
        QVERIFY(restored);
        QCOMPARE(restored->blob(), QByteArray("payload"));
        QCOMPARE(restored->title(), name);
    }

    void actorVisitsBlobNodes()
    {
        BlobNode node;
        ActorLog log;
        node.acceptPre(&log);
        node.acceptPost(&log);
        QCOMPARE(log.entries, (QStringList{"preBlob", "preNode", "postBlob"}));
    }

    void operationSurvivesItsXml()
    {
        DocumentFixture fixture;
        BlobNode* blob = createBlobNode(fixture.document()->resourcesNode());
        QVERIFY(blob);
        // Every byte value, and more than one line of the byte list.
        QByteArray data;
        for (int value = 255; value >= 0; --value)
            data.append(char(value));
        // The operation is built but not pushed or run, so the blob is still empty here. It serves
        // only as the source of the XML.
        const BlobNodeBlobOp op(blob, data);
        const QString written = xmlOf(op);

        // 161 is the type id under which the registry makes this operation, and the blank one
        // knows neither a node nor any bytes until readXml fills it.
        const std::unique_ptr<DocumentOp> blank = createOpById(161);
        QVERIFY(blank);
        QCOMPARE(blank->elementName(), QStringLiteral("BlobNodeBlobOp"));
        QCOMPARE(blank->text(), QStringLiteral("set blob"));
        // The lookup by name ignores letter case: the element is written as BlobNodeBlobOp and
        // asked for in lower case.
        QVERIFY(createOpByName(QStringLiteral("blobnodeblobop")));
        QVERIFY(blank->readXml(written));
        QCOMPARE(xmlOf(*blank), written);
        // blank was not handed the blob, so redo has to find the node through what it read from
        // the XML.
        blank->redo();
        QCOMPARE(blob->blob(), data);

        QString missing = written;
        // The leading space ties the match to the start of an attribute name. With val renamed the
        // bytes are missing, and readXml has to refuse the text instead of taking it as an empty
        // blob.
        missing.replace(QStringLiteral(" val="), QStringLiteral(" other="));
        QVERIFY(!createOpById(161)->readXml(missing));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestBlobNode)

#include "tst_blobnode.moc"
