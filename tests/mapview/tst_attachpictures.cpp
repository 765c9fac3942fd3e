// The pictures of a read map's image ideas wait undecoded in their ideas
// while the map's items are made: an item takes its idea's picture only
// when its shape draws it (the picture placeholder), when it is made with
// that shape or when it comes to have it later. An item made with it takes
// the picture's size alone, from its header, and decodes it when it is
// first painted. Wherever a picture comes to be drawn, the item is sized and
// painted as an item that decoded the picture from the start; a picture
// damaged past its header ends up drawn as such an item draws it.
#include "core/uiutil/binarytext.h"
#include "core/util/singleton.h"
#include "format/xmlstreamdocexporter.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/currenttime.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapecircle.h"
#include "shapes/shapeimagedummy.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/numberedids.h"
#include "tests/support/testenvironment.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QGraphicsView>
#include <QImage>
#include <QList>
#include <QString>
#include <QTime>
#include <QTest>
#include <QTransform>
#include <QUuid>
#include <QXmlStreamReader>

#include <memory>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;

namespace {

constexpr int ideaCount = 300;

const QString pngTag = QStringLiteral("ImagePNGImageZ64");
const QString jpegTag = QStringLiteral("JPEGImageZ64");

// The pictures the file holds, each decoded from its own bytes, in the
// file's order; null for one that does not decode.
QList<QImage> filePictures(const QByteArray& file)
{
    QList<QImage> pictures;
    QXmlStreamReader reader(file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const QString format = reader.name() == pngTag ? QStringLiteral("PNG")
            : reader.name() == jpegTag                 ? QStringLiteral("JPEG")
                                                       : QString();
        if (!format.isEmpty())
            pictures.append(Orbel::UIUtil::imageFromCompressedBase64(reader.readElementText().trimmed(), format));
    }
    return pictures;
}

// The file with every picture stored as the row asks: "png" as generated,
// "jpeg" as JPEG files, "damaged" every other one cut after its header
// (which still tells the size), "damaged header" every other one cut within
// its header.
QByteArray withPictures(const QByteArray& file, const QString& pictures)
{
    if (pictures == QLatin1String("png"))
        return file;
    const QByteArray open = "<ImagePNGImageZ64><![CDATA[";
    const QByteArray close = "]]></ImagePNGImageZ64>";
    QByteArray out;
    qsizetype from = 0;
    int count = 0;
    for (qsizetype at = file.indexOf(open); at >= 0; at = file.indexOf(open, from)) {
        const qsizetype textStart = at + open.size();
        const qsizetype end = file.indexOf(close, textStart);
        QByteArray bytes =
            Orbel::UIUtil::compressedBase64ToByteArray(QString::fromLatin1(file.mid(textStart, end - textStart)));
        QByteArray tag = "ImagePNGImageZ64";
        if (pictures == QLatin1String("jpeg")) {
            const QImage image = Orbel::UIUtil::imageFromBytes(bytes, QStringLiteral("PNG"));
            bytes.clear();
            Orbel::UIUtil::imageToByteArray(image, QStringLiteral("JPEG"), &bytes);
            tag = "JPEGImageZ64";
        } else if (count % 2 == 0) {
            // Cut a few bytes into the first data chunk, after every chunk
            // that tells the size; or within the header chunk, which starts
            // after the 8 bytes of a PNG's signature.
            bytes = pictures == QLatin1String("damaged") ? bytes.left(bytes.indexOf("IDAT") + 12) : bytes.left(20);
        }
        ++count;
        out += file.mid(from, at - from);
        out += '<' + tag + "><![CDATA[" + Orbel::UIUtil::byteArrayToCompressedBase64(bytes).toLatin1() + "]]></"
            + tag + '>';
        from = end + close.size();
    }
    out += file.mid(from);
    return out;
}

void giveShape(const QList<IdeaNode*>& ideas, const Orbel::ShapeLib::Shape& shape)
{
    for (IdeaNode* idea : ideas)
        idea->setShape(&shape, false);
}

const Orbel::ShapeLib::ShapeDrawData& drawingOf(const CanvasIdeaNode* item)
{
    return *item;
}

// The document's save, each id written as the order in which it first
// appears: a read gives its nodes new ids.
QString saved(DocumentObj* doc)
{
    Orbel::Persistence::XMLStreamDocExporter exporter;
    exporter.layersEnabled = true;
    QByteArray bytes;
    exporter.exportToBuffer(&bytes, QStringLiteral("pictures.vlod"), doc);
    return Orbel::Test::numberedIds(QString::fromUtf8(bytes));
}

bool sameTransform(const QTransform& a, const QTransform& b)
{
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21()
        && a.m22() == b.m22() && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32()
        && a.m33() == b.m33();
}

// A read map shown on a canvas of its own.
struct ShownMap
{
    explicit ShownMap(const QByteArray& bytes)
        : doc(Orbel::Bench::openedNative(bytes))
    {
        canvas = new Canvas(&view, doc->documentNode(), nullptr, QUuid::createUuid());
        view.setScene(canvas);
        view.resize(800, 600);
    }
    ~ShownMap()
    {
        view.setScene(nullptr);
        delete canvas;
        doc.reset();
        Orbel::Test::flushDeletes();
    }
    ShownMap(const ShownMap&) = delete;
    ShownMap& operator=(const ShownMap&) = delete;

    void attach() { canvas->setDocumentNode(layeredNodeCast(doc->documentNode())); }
    CanvasIdeaNode* itemOf(const IdeaNode* idea) const { return canvas->canvasItemForId(idea); }

    std::unique_ptr<DocumentObj> doc;
    QGraphicsView view;
    Canvas* canvas = nullptr;
};

} // namespace

class TestAttachPictures : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void initTestCase() { m_file = Orbel::Bench::generatedFile(ideaCount); }

    void pictureDrawnAsByAFreshItem_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("pictures");
        // The placeholder the file gives (as the program saves image ideas),
        // the same with every image idea retitled before its first paint (a
        // fit that is stored), given after attaching (the items made with a
        // circle), and after attaching, undone and redone; each with
        // pictures as PNG, as JPEG, and with every other one damaged past or
        // within its header.
        const char* const whens[] = { "attached", "retitled", "after", "redo" };
        const char* const kinds[] = { "png", "jpeg", "damaged", "damaged header" };
        for (const char* when : whens) {
            for (const char* kind : kinds)
                QTest::addRow("%s, %s", kind, when) << QString::fromLatin1(when) << QString::fromLatin1(kind);
        }
    }

    // Each image idea of a read map against the same idea of the same bytes
    // whose item held the decoded picture from the start: before any paint
    // (good pictures) and after the first paint (all), the same shape
    // transform, size and position; after it, the file's picture in the
    // drawing data and the same pixels around it at 100 %.
    void pictureDrawnAsByAFreshItem()
    {
        QFETCH(QString, when);
        QFETCH(QString, pictures);
        const Orbel::Document::TestClock clock(QDateTime(QDate(2026, 12, 20), QTime(1, 2, 3)));
        const QByteArray file = withPictures(m_file, pictures);
        const QList<QImage> decoded = filePictures(file);
        QVERIFY(decoded.size() >= 3);
        ShownMap shown(file);
        const QList<IdeaNode*> ideas = Orbel::Bench::imageIdeasOf(shown.doc.get());
        QCOMPARE(ideas.size(), decoded.size());
        // The same bytes shown with each item holding its idea's picture
        // from the start, as items made before the pictures waited did.
        ShownMap fresh(file);
        const QList<IdeaNode*> freshIdeas = Orbel::Bench::imageIdeasOf(fresh.doc.get());
        const Orbel::ShapeLib::ShapeImageDummy placeholder(QUuid::createUuid());
        const bool placeholderRead = when == QLatin1String("attached") || when == QLatin1String("retitled");
        if (!placeholderRead) {
            const Orbel::ShapeLib::ShapeCircle circle(QUuid::createUuid());
            giveShape(ideas, circle);
            giveShape(freshIdeas, circle);
        }
        shown.attach();
        fresh.attach();
        for (IdeaNode* idea : freshIdeas)
            fresh.itemOf(idea)->handleImageChanged(idea->id(), idea->image());
        if (when == QLatin1String("retitled")) {
            for (const QList<IdeaNode*>* own : { &ideas, &freshIdeas }) {
                for (IdeaNode* idea : *own)
                    idea->setTitle(idea->title() + QStringLiteral(" retitled"));
            }
        }
        if (!placeholderRead) {
            for (IdeaNode* idea : ideas) {
                // Items of a plain shape take no picture.
                CanvasIdeaNode* item = shown.itemOf(idea);
                QVERIFY(item);
                QVERIFY(drawingOf(item).imageSize().isEmpty());
            }
            giveShape(ideas, placeholder);
            giveShape(freshIdeas, placeholder);
        }
        if (when == QLatin1String("redo")) {
            for (ShownMap* map : { &shown, &fresh }) {
                DocumentUndoStack* stack = map->doc->undoStack();
                const QList<IdeaNode*> own = Orbel::Bench::imageIdeasOf(map->doc.get());
                for (qsizetype i = 0; i < own.size(); ++i)
                    stack->undo();
                QVERIFY(!qobject_cast<const Orbel::ShapeLib::ShapeImageDummy*>(map->itemOf(own.first())->boundShape()));
                for (qsizetype i = 0; i < own.size(); ++i)
                    stack->redo();
            }
        }

        const auto sameGeometry = [](const CanvasIdeaNode* item, const CanvasIdeaNode* expected) {
            return sameTransform(drawingOf(item).transform(), drawingOf(expected).transform())
                && drawingOf(item).size() == drawingOf(expected).size() && item->pos() == expected->pos();
        };
        for (qsizetype i = 0; i < ideas.size(); ++i) {
            const CanvasIdeaNode* item = shown.itemOf(ideas.at(i));
            const CanvasIdeaNode* expected = fresh.itemOf(freshIdeas.at(i));
            QVERIFY(item && expected);
            QVERIFY(qobject_cast<const Orbel::ShapeLib::ShapeImageDummy*>(item->boundShape()));
            // Items made with the placeholder decode nothing before their
            // first paint but what the header could not tell; a placeholder
            // given later, or a fit to be stored, decodes at once.
            const bool headerTold = !(pictures == QLatin1String("damaged header") && i % 2 == 0);
            const bool waits = when == QLatin1String("attached") && headerTold;
            QCOMPARE(drawingOf(item).image().isNull(), waits || decoded.at(i).isNull());
            if (!waits || !decoded.at(i).isNull())
                QVERIFY2(sameGeometry(item, expected),
                         qPrintable(QStringLiteral("picture %1 is shaped otherwise before its paint").arg(i)));
        }
        // The first paint decodes; a picture that turns out damaged is
        // followed once the paint is over.
        for (const IdeaNode* idea : ideas)
            Orbel::Test::renderCanvasArea(shown.canvas, shown.itemOf(idea)->sceneBoundingRect(), false);
        QCoreApplication::sendPostedEvents();
        for (qsizetype i = 0; i < ideas.size(); ++i) {
            const CanvasIdeaNode* item = shown.itemOf(ideas.at(i));
            const CanvasIdeaNode* expected = fresh.itemOf(freshIdeas.at(i));
            QCOMPARE(drawingOf(item).image(), decoded.at(i));
            QCOMPARE(drawingOf(item).imageSize(), drawingOf(expected).imageSize());
            QVERIFY2(sameGeometry(item, expected), qPrintable(QStringLiteral("picture %1 is shaped otherwise").arg(i)));
            const QRectF area = item->sceneBoundingRect().adjusted(-8, -8, 8, 8);
            const QImage drawn = Orbel::Test::renderCanvasArea(shown.canvas, area, false);
            const QImage wanted = Orbel::Test::renderCanvasArea(fresh.canvas, area, false);
            QCOMPARE(Orbel::Test::differingPixels(drawn, wanted, drawn.rect()), 0);
        }
        // Nothing of this reaches the documents.
        QVERIFY(saved(shown.doc.get()) == saved(fresh.doc.get()));
        // Each row holds the pictures it names.
        for (qsizetype i = 0; i < decoded.size(); ++i)
            QCOMPARE(decoded.at(i).isNull(), pictures.startsWith(QLatin1String("damaged")) && i % 2 == 0);
    }

private:
    QByteArray m_file;
};

ORBEL_TEST_MAIN(TestAttachPictures)

#include "tst_attachpictures.moc"
