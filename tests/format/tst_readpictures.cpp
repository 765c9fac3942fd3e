// The pictures of image ideas in an opened file wait undecoded until
// something first asks for them. Whatever asks first (the map's picture, the
// text view's resource, the export's attachment, a save, a picture change
// and its undo), every picture is the one the file's bytes decode to, and a
// save writes each as a picture decoded at once is written.
#include "core/uiutil/binarytext.h"
#include "core/util/singleton.h"
#include "format/xmlstreamdocexporter.h"
#include "model/document/documentobj.h"
#include "core/uiutil/vec2d.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapeimagedummy.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/roundtripfixture.h"
#include "tests/support/testenvironment.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QTest>
#include <QStringList>
#include <QXmlStreamAttribute>
#include <QXmlStreamReader>

#include <memory>
#include <utility>

using namespace Orbel::Document;
using Orbel::Persistence::XMLStreamDocExporter;

namespace {

constexpr int ideaCount = 600;

// The text of each picture element of the file, in the file's order.
QStringList pictureTexts(const QByteArray& file)
{
    QStringList texts;
    QXmlStreamReader reader(file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("ImagePNGImageZ64"))
            texts.append(reader.readElementText().trimmed());
    }
    return texts;
}

QByteArray saved(DocumentObj* doc)
{
    XMLStreamDocExporter exporter;
    QByteArray bytes;
    exporter.exportToBuffer(&bytes, QStringLiteral("pictures.vlod"), doc);
    return bytes;
}

// The placeholder shape nodes of a file, each as its tokens (names,
// attributes but its id, texts), without the layout between them.
QList<QStringList> placeholderNodes(const QByteArray& file)
{
    QList<QStringList> nodes;
    QStringList tokens;
    QXmlStreamReader reader(file);
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && (depth > 0 || reader.name() == QLatin1String("Shape"))) {
            ++depth;
            tokens.append(reader.name().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                if (depth > 1 || attribute.name() != QLatin1String("id"))
                    tokens.append(attribute.name().toString() + QLatin1Char('=') + attribute.value().toString());
            }
        } else if (depth > 0 && reader.isEndElement()) {
            tokens.append(QStringLiteral("/"));
            if (--depth == 0) {
                if (tokens.contains(QStringLiteral("ShapeImageDummy")))
                    nodes.append(tokens);
                tokens.clear();
            }
        } else if (depth > 0 && reader.isCharacters() && !reader.isWhitespace()) {
            tokens.append(reader.text().toString());
        }
    }
    return nodes;
}

QImage otherPicture()
{
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

} // namespace

class TestReadPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::Test::startRoundTripServices();
        m_file = Orbel::Bench::generatedFile(ideaCount);
        for (const QString& text : pictureTexts(m_file))
            m_decoded.append(Orbel::UIUtil::imageFromCompressedBase64(text, QStringLiteral("PNG")));
        QVERIFY(m_decoded.size() >= 5);
        auto doc = Orbel::Bench::openedNative(m_file);
        QCOMPARE(Orbel::Bench::imageIdeasOf(doc.get()).size(), m_decoded.size());
        // What pictures decoded at once are written as.
        for (const QImage& picture : std::as_const(m_decoded))
            m_writtenTexts.append(Orbel::UIUtil::imageToCompressedBase64(&picture, QStringLiteral("PNG")));
        QCOMPARE(pictureTexts(saved(doc.get())), m_writtenTexts);
        doc.reset();
        Orbel::Bench::flushDeferredDeletes();
    }

    void cleanupTestCase()
    {
        setTableFactory({});
        Orbel::Bench::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    // The generated image ideas are drawn as the program's own: an image idea
    // the program makes shares their placeholder shape node (it finds it
    // equal to its own), and their title location; a save writes that node
    // as the generated file holds it.
    void imageIdeasAreAsTheProgramMakesThem()
    {
        auto doc = Orbel::Bench::openedNative(m_file);
        const QList<IdeaNode*> ideas = Orbel::Bench::imageIdeasOf(doc.get());
        IdeaNode* made = addImageIdeaWithImage(doc->documentNode(), 0, Orbel::UIUtil::Vec2D(0, 0), otherPicture(),
                                               QStringLiteral("made"));
        QVERIFY(made);
        QVERIFY(qobject_cast<const Orbel::ShapeLib::ShapeImageDummy*>(made->shape()));
        for (const IdeaNode* idea : ideas) {
            QCOMPARE(idea->shapeNodeId(), made->shapeNodeId());
            QCOMPARE(idea->titleLocation(), made->titleLocation());
            QCOMPARE(idea->shapeName(), made->shapeName());
        }
        const QList<QStringList> generated = placeholderNodes(m_file);
        QCOMPARE(generated.size(), 1);
        QCOMPARE(placeholderNodes(saved(doc.get())), generated);
        doc.reset();
        Orbel::Bench::flushDeferredDeletes();
    }

    void firstUseGivesTheFilesPicture_data()
    {
        QTest::addColumn<QString>("firstUse");
        for (const char* use : { "picture", "resource", "attachment", "rendered", "save", "change undone" })
            QTest::newRow(use) << QString::fromLatin1(use);
    }
    void firstUseGivesTheFilesPicture()
    {
        QFETCH(QString, firstUse);
        auto doc = Orbel::Bench::openedNative(m_file);
        DocumentUndoStack* stack = doc->undoStack();
        const int steps = stack->count();

        const QList<IdeaNode*> ideas = Orbel::Bench::imageIdeasOf(doc.get());
        QCOMPARE(ideas.size(), m_decoded.size());
        QByteArray firstSave;
        for (int index = 0; index < ideas.size(); ++index) {
            IdeaNode* idea = ideas.at(index);
            const QImage& expected = m_decoded.at(index);
            QVERIFY(!expected.isNull());
            if (firstUse == QLatin1String("picture")) {
                QCOMPARE(idea->image(), expected);
            } else if (firstUse == QLatin1String("resource")) {
                QCOMPARE(doc->image(idea->imageFileName()), expected);
            } else if (firstUse == QLatin1String("attachment")) {
                QCOMPARE(idea->imageExportAttachment().second, expected);
            } else if (firstUse == QLatin1String("rendered")) {
                QCOMPARE(idea->renderedImage(), expected);
            } else if (firstUse == QLatin1String("save")) {
                if (firstSave.isEmpty())
                    firstSave = saved(doc.get());
            } else {
                idea->setImage(otherPicture());
                QCOMPARE(idea->image(), otherPicture());
                stack->undo();
                QCOMPARE(idea->image(), expected);
                stack->redo();
                QCOMPARE(idea->image(), otherPicture());
                stack->undo();
            }
            // Then the rest, each the file's picture in its own format.
            QCOMPARE(idea->image(), expected);
            QCOMPARE(idea->image().format(), expected.format());
            QCOMPARE(doc->image(idea->imageFileName()), expected);
            QCOMPARE(idea->renderedImage(), expected);
        }
        // The same bytes once the pictures are decoded as before.
        const QByteArray save = saved(doc.get());
        if (!firstSave.isEmpty())
            QVERIFY(save == firstSave);
        QCOMPARE(pictureTexts(save), m_writtenTexts);
        if (firstUse != QLatin1String("change undone"))
            QCOMPARE(stack->count(), steps);
        doc.reset();
        Orbel::Bench::flushDeferredDeletes();
    }

private:
    QByteArray m_file;
    QList<QImage> m_decoded;
    QStringList m_writtenTexts;
};

ORBEL_TEST_MAIN(TestReadPictures)

#include "tst_readpictures.moc"
