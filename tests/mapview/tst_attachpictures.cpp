// The pictures of a read map's image ideas wait undecoded in their ideas
// while the map's items are made: an item takes its idea's picture only
// when its shape draws it (the picture placeholder), when it is made with
// that shape or when it comes to have it later. Wherever a picture comes to
// be drawn, the item is sized and painted as an item made with that shape
// from the start.
#include "core/uiutil/binarytext.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapeimagedummy.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"

#include <QByteArray>
#include <QGraphicsView>
#include <QImage>
#include <QList>
#include <QString>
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

// The pictures the file holds, each decoded from its own bytes, in the
// file's order.
QList<QImage> filePictures(const QByteArray& file)
{
    QList<QImage> pictures;
    QXmlStreamReader reader(file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("ImagePNGImageZ64"))
            pictures.append(Orbel::UIUtil::imageFromCompressedBase64(reader.readElementText().trimmed(),
                                                                     QStringLiteral("PNG")));
    }
    return pictures;
}

void givePlaceholders(const QList<IdeaNode*>& ideas)
{
    const Orbel::ShapeLib::ShapeImageDummy placeholder(QUuid::createUuid());
    for (IdeaNode* idea : ideas)
        idea->setShape(&placeholder, false);
}

const Orbel::ShapeLib::ShapeDrawData& drawingOf(const CanvasIdeaNode* item)
{
    return *item;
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

    void initTestCase()
    {
        m_file = Orbel::Bench::generatedFile(ideaCount);
        m_pictures = filePictures(m_file);
        QVERIFY(m_pictures.size() >= 3);
    }

    void pictureDrawnAsByAFreshItem_data()
    {
        QTest::addColumn<QString>("when");
        // The placeholder given before the map is attached, after it (the
        // items made with the idea's plain shape), and after it, undone and
        // redone.
        QTest::newRow("placeholder when attached") << QStringLiteral("attached");
        QTest::newRow("placeholder after attaching") << QStringLiteral("after");
        QTest::newRow("placeholder undone and redone") << QStringLiteral("redo");
    }

    // Each image idea of a read map against the same idea of the same bytes
    // whose item held the picture from the start: the file's picture in the
    // drawing data, the same shape transform and size, and the same pixels
    // around it at 100 %.
    void pictureDrawnAsByAFreshItem()
    {
        QFETCH(QString, when);
        ShownMap shown(m_file);
        const QList<IdeaNode*> ideas = Orbel::Bench::imageIdeasOf(shown.doc.get());
        QCOMPARE(ideas.size(), m_pictures.size());
        // The same bytes shown with each item holding its idea's picture
        // from the start, as items made before the pictures waited did.
        ShownMap fresh(m_file);
        const QList<IdeaNode*> freshIdeas = Orbel::Bench::imageIdeasOf(fresh.doc.get());
        if (when == QLatin1String("attached")) {
            givePlaceholders(ideas);
            givePlaceholders(freshIdeas);
        }
        shown.attach();
        fresh.attach();
        if (when != QLatin1String("attached")) {
            for (IdeaNode* idea : ideas) {
                // Items of a plain shape take no picture.
                CanvasIdeaNode* item = shown.itemOf(idea);
                QVERIFY(item);
                QVERIFY(drawingOf(item).image().isNull());
            }
            for (IdeaNode* idea : freshIdeas)
                fresh.itemOf(idea)->handleImageChanged(idea->id(), idea->image());
            givePlaceholders(ideas);
            givePlaceholders(freshIdeas);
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

        for (qsizetype i = 0; i < ideas.size(); ++i) {
            const CanvasIdeaNode* item = shown.itemOf(ideas.at(i));
            const CanvasIdeaNode* expected = fresh.itemOf(freshIdeas.at(i));
            QVERIFY(item && expected);
            QVERIFY(qobject_cast<const Orbel::ShapeLib::ShapeImageDummy*>(item->boundShape()));
            QCOMPARE(drawingOf(item).image(), m_pictures.at(i));
            QVERIFY2(sameTransform(drawingOf(item).transform(),
                                   drawingOf(expected).transform()),
                     qPrintable(QStringLiteral("picture %1 is shaped otherwise").arg(i)));
            QCOMPARE(drawingOf(item).size(), drawingOf(expected).size());
            QCOMPARE(item->pos(), expected->pos());
            const QRectF area = item->sceneBoundingRect().adjusted(-8, -8, 8, 8);
            const QImage drawn = Orbel::Test::renderCanvasArea(shown.canvas, area, false);
            const QImage wanted = Orbel::Test::renderCanvasArea(fresh.canvas, area, false);
            QCOMPARE(Orbel::Test::differingPixels(drawn, wanted, drawn.rect()), 0);
        }
    }

private:
    QByteArray m_file;
    QList<QImage> m_pictures;
};

ORBEL_TEST_MAIN(TestAttachPictures)

#include "tst_attachpictures.moc"
