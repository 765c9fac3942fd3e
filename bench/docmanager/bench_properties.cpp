// The document properties dialog on the 10,000-idea map with 200 idea icons
// and 100 text pictures (every page filled), beside the model reads that
// gather the same facts: the statistics counts, the word count of every
// idea's subtree, and the four kinds of embedded items as plain lists with
// their pictures decoded. Then one full paint of the word-count tree beside
// the same reads. Goals: at most 3 times the reads, each.
#include "bench/docmanager/docmanagerbench.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/binarytext.h"
#include "docmanager/properties/documentpropertiesdialog.h"
#include "docmanager/properties/documentpropertieswidget.h"
#include "media/markup/htmltagfinders.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/blobnode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/node/shapenode.h"
#include "shapes/shapeimage.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>

#include <vector>

using namespace Orbel;

namespace {

// Draws a square whose place and hue follow from the number alone: number 20 gives x 12 and hue
// 260. Hues repeat only after 360 numbers, so the 200 icons all differ. At its furthest right the
// square ends at 63, still inside the picture.
QImage icon(int i)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(8 + i % 16, 8, 40, 40, QColor::fromHsv((i * 13) % 360, 200, 220));
    return image;
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// What the pages show, read straight from the model.
qint64 modelReads(Document::DocumentObj* doc)
{
    // The sum mixes counts, bytes and words and means nothing as a figure. It ties the reads to a
    // result that the caller checks, so they cannot be dropped as unused.
    qint64 sum = doc->ideaCount() + doc->shapeCount() + doc->embeddedImageCount() + doc->embeddedImageBytes()
                 + doc->wordCount();
    Document::LayeredNode* map = doc->documentNode();
    QList<Document::IdeaNode*> ideas;
    // The ideas are gathered once, and the loops below go over this list instead of walking the
    // map again. Children that are not ideas are left out.
    for (Document::NodeVectorIterator it = map->childIterator(); !it.atEnd(); it.next(1)) {
        if (Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode()))
            ideas.append(idea);
    }
    for (Document::IdeaNode* idea : std::as_const(ideas))
        sum += idea->subtreeWordCount(0);
    QStringList files;
    QList<QImage> pictures;
    for (Document::IdeaNode* idea : std::as_const(ideas)) {
        // Of the hyperlinks, only those to local files count as embedded items here.
        if (idea->ideaType() == Document::IdeaNodeTypes::Hyperlink && idea->url().isLocalFile())
            files.append(idea->localFilePath(false));
    }
    Document::Node* resources = doc->resourcesNode();
    for (Document::NodeVectorIterator it = resources->childIterator(); !it.atEnd(); it.next(1)) {
        Document::ShapeNode* node = Document::shapeNodeCast(it.currentNode());
        // A node that is no shape, or whose shape is no picture, ends as a null pointer here and
        // is skipped.
        if (auto* image = qobject_cast<ShapeLib::ShapeImage*>(node ? node->shape() : nullptr))
            pictures.append(image->previewImage());
    }
    // Fetched once, ahead of the loop, as the list is searched for every image tag.
    const QList<Document::Node*> blobs = resources->childNodesOfType(Document::Node::BlobNodeType);
    for (Document::IdeaNode* idea : std::as_const(ideas)) {
        if (idea->ideaType() != Document::IdeaNodeTypes::Text)
            continue;
        // A tag finds its picture by comparing its source with the blob titles. The bytes are
        // decoded anew for each tag, so a picture used in five texts is decoded five times.
        for (const UIUtil::ImgTag& tag : UIUtil::findImgTags(idea->text())) {
            for (Document::Node* node : blobs) {
                if (node->title() == tag.src())
                    pictures.append(UIUtil::imageFromBytes(qobject_cast<Document::BlobNode*>(node)->blob(), QString()));
            }
        }
    }
    Document::CanvasNode* canvas = doc->canvasNode();
    // Without a canvas the loop does not run at all.
    for (int layer = 0; canvas && layer < map->layerCount(); ++layer)
        pictures.append(canvas->image(layer));
    return sum + files.size() + pictures.size();
}

} // namespace

// One map in one window serves the whole run: initTestCase fills it, dialogVersusReads measures it
// without editing it, and cleanupTestCase takes it down. The dialog, in contrast, is built and
// deleted in every round.
class BenchProperties : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Bench::startDocumentServices();
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("map.vlod"));
        QVERIFY(Bench::writeBenchFile(path, Bench::generatedFile(Bench::ideaCount(10000))));
        m_window = Bench::openInWindow(path);
        QVERIFY(m_window);
        m_doc = qobject_cast<Document::DocumentObj*>(m_window->doc());
        m_doc->setAuthor(QStringLiteral("Ada"));
        m_doc->setNotes(QStringLiteral("<p>Notes with <b>bold</b> text</p>"));
        for (int i = 0; i < 200; ++i) {
            ShapeLib::ShapeImage shape;
            shape.setImage(icon(i));
            Document::ShapeNode* node = Document::createShapeNode(m_doc->resourcesNode(), QString());
            QVERIFY(node);
            node->setShape(&shape);
        }
        int pictures = 0;
        // Stops at the hundredth text idea or at the end of the map. The comparison after the loop
        // catches a map with too few of them.
        for (Document::NodeVectorIterator it = m_doc->documentNode()->childIterator(); !it.atEnd() && pictures < 100;
             it.next(1)) {
            Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode());
            if (!idea || idea->ideaType() != Document::IdeaNodeTypes::Text)
                continue;
            // The 100 ideas share 20 names, and equal names come with equal bytes: idea 37 asks
            // for pic17 with icon 1017. Numbers from 1000 to 1019 have hues that none of the 200
            // icons above uses.
            const QString name = Document::addBlobToResources(idea, QStringLiteral("pic%1").arg(pictures % 20),
                                                              QStringLiteral("png"), png(icon(1000 + pictures % 20)));
            // The tag takes the name that was returned, not the one asked for, since modelReads
            // looks the blob up by it. The idea's former text is replaced.
            idea->setText(QStringLiteral("<html><body><p>A picture <img src=\"%1\" /> in the text</p></body></html>")
                              .arg(name));
            ++pictures;
        }
        QCOMPARE(pictures, 100);
        // Gives the canvas loop in modelReads a picture to fetch. The square icon is stretched to
        // the full 800 by 600, as scaled ignores the aspect ratio by default.
        m_doc->canvasNode()->setImage(0, icon(7).scaled(800, 600));
    }

    void cleanupTestCase()
    {
        // The set-up has edited the map, so it is marked clean first, while the window and its
        // document are still there.
        m_doc->setClean();
        delete m_window;
        Bench::flushDeferredDeletes();
    }

    void dialogVersusReads()
    {
        std::vector<double> reads;
        std::vector<double> opening;
        std::vector<double> dialog;
        std::vector<double> paint;
        qint64 facts = 0;
        for (int round = 0; round < 5; ++round) {
            // Processor time: on a busy machine the wall clock counts the
            // waits for a core as well.
            double start = Bench::processorMilliseconds();
            ORBEL_CALLGRIND_START();
            // Collected over all rounds and checked once at the end.
            facts += modelReads(m_doc);
            ORBEL_CALLGRIND_STOP("model reads");
            reads.push_back(Bench::processorMilliseconds() - start);

            start = Bench::processorMilliseconds();
            ORBEL_CALLGRIND_START();
            // A new dialog each round, because a page that has been shown once would no longer
            // cost anything to make.
            auto* opened = new DocMan::DocumentPropertiesDialog(m_doc, m_window);
            opened->show();
            ORBEL_CALLGRIND_STOP("properties dialog");
            const double openedMs = Bench::processorMilliseconds() - start;
            opening.push_back(openedMs);
            // The Embedded Files page is made when first shown: every page
            // filled is the opening and that.
            start = Bench::processorMilliseconds();
            ORBEL_CALLGRIND_START();
            opened->propertiesWidget()->tabWidget->setCurrentWidget(opened->propertiesWidget()->EmbeddedFilesTab);
            ORBEL_CALLGRIND_STOP("embedded files page shown");
            // Adds the two timed steps: an opening of 120 ms and a page that takes the clock from
            // 500 to 530 give 150 ms.
            dialog.push_back(openedMs + Bench::processorMilliseconds() - start);
            // An empty page would make the time just taken worthless.
            QVERIFY(opened->propertiesWidget()->embeddedFilesTW->topLevelItemCount() > 0);

            QTreeView* tree = opened->propertiesWidget()->ideaWordCountTW;
            // The page is switched to and pending events are handled before the clock starts, so
            // that the figure holds the painting and not the change of page.
            opened->propertiesWidget()->tabWidget->setCurrentWidget(opened->propertiesWidget()->IdeaWordCountTab);
            QCoreApplication::processEvents();
            start = Bench::processorMilliseconds();
            // grab renders the widget into a pixmap at once, with no wait for a paint event.
            // Taking the viewport leaves out the header and the scroll bars.
            const QPixmap shown = tree->viewport()->grab();
            paint.push_back(Bench::processorMilliseconds() - start);
            QVERIFY(!shown.isNull());
            QVERIFY(tree->model()->rowCount() > 0);
            // Deleted and flushed outside the timed spans, so that no leftover clean-up runs into
            // the next round's reads.
            delete opened;
            Bench::flushDeferredDeletes();
        }
        QVERIFY(facts > 0);
        // All three reports are held against this one median. With reads of 40 ms, each of them
        // may take up to 120 ms.
        const double readMs = Bench::median(reads);
        Bench::report("opening the properties dialog (10,000 ideas, 200 icons, 100 text pictures) and showing its "
                      "Embedded Files page, every page filled, vs the model reads",
                      readMs, Bench::median(dialog), 3.0);
        Bench::report("opening the properties dialog alone (its Embedded Files page not yet shown) vs the same reads",
                      readMs, Bench::median(opening), 3.0);
        Bench::report("one full paint of the word-count tree vs the same reads", readMs, Bench::median(paint), 3.0);
    }

private:
    QTemporaryDir m_dir;
    // Deleted by cleanupTestCase; the document below is only borrowed from it.
    DocWindowMan::DocWindow* m_window = nullptr;
    Document::DocumentObj* m_doc = nullptr;
};

ORBEL_TEST_MAIN(BenchProperties)
#include "bench_properties.moc"
