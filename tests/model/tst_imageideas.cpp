#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/util/numberstyle.h"
#include "model/bibref/bibutils.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/imagestyle.h"
#include "shapes/shapeimagedummy.h"
#include "shapes/shapesfactory.h"
#include "tests/model/helper_expectedhtml.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QSize>
#include <QTest>
#include <QTextDocument>
#include <QUuid>
#include <QVariant>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::Test::expectedHtml;
using Orbel::Test::keepActualHtml;
namespace BibUtils = Orbel::BibRefLib::BibUtils;

namespace {

// Folder of the expected image HTML under tests/data/model/.
const QString expectedFolder = QStringLiteral("imagehtml");

// An opaque picture whose pixels all differ, so that a shifted, cut or
// lost picture shows.
QImage samplePicture(int width = 8, int height = 6, int tint = 0)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor((x * 29 + tint) % 256, (y * 41 + tint) % 256, (x * y * 7 + 90) % 256));
    }
    return image;
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage argb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestImageIdeas : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;
    IdeaNode* m_idea = nullptr;

    DocumentObj* document() const { return m_fixture->document(); }
    DocumentUndoStack* stack() const { return m_fixture->stack(); }
    QImage registered(const IdeaNode* idea) const { return document()->image(idea->imageFileName()); }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        // New ideas take their shape from the factory.
        Orbel::ShapeLib::ShapesFactory::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        m_idea = Orbel::Test::addTreeIdea(m_layers, IdeaNodeTypes::Image);
        QVERIFY(m_idea);
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Each undoable setter opens one named step that undo reverts; an equal
    // value opens none. (The print size, pushed without a name, is covered
    // with the operations.)
    void settersPushOneStep_data()
    {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<QString>("stepText");
        QTest::newRow("caption") << "caption" << "change caption";
        QTest::newRow("image") << "image" << "change image";
        QTest::newRow("movie") << "movie" << "change movie";
        QTest::newRow("image set") << "imageSet" << "change image set";
        QTest::newRow("frame width") << "frameWidth" << "change image frame width";
    }
    void settersPushOneStep()
    {
        QFETCH(QString, setter);
        QFETCH(QString, stepText);

        const QImage picture = samplePicture();
        const auto set = [&] {
            if (setter == u"caption")
                m_idea->setCaption(QStringLiteral("Harbour at dawn"));
            else if (setter == u"image")
                m_idea->setImage(picture);
            else if (setter == u"movie")
                m_idea->setMovie(pngBytes(picture));
            else if (setter == u"imageSet")
                m_idea->setImageSet(2);
            else
                m_idea->setFrameWidth(3);
        };
        const auto value = [&]() -> QVariant {
            if (setter == u"caption")
                return m_idea->caption();
            if (setter == u"image")
                return m_idea->image();
            if (setter == u"movie")
                return m_idea->movie();
            if (setter == u"imageSet")
                return m_idea->imageSet();
            return m_idea->frameWidth();
        };

        const QVariant before = value();
        set();
        QCOMPARE(stack()->count(), 1);
        QCOMPARE(stack()->undoText(), stepText);
        const QVariant after = value();
        QVERIFY(after != before);
        set();
        QCOMPARE(stack()->count(), 1);

        stack()->undo();
        QCOMPARE(value(), before);
        stack()->redo();
        QCOMPARE(value(), after);
    }

    // A new image idea's title is made unique among the image ideas beside
    // it; other kinds do not count.
    void addImageIdeaUniqueTitles()
    {
        m_idea->setTitle_p(QStringLiteral("Harbour"));
        IdeaNode* text = Orbel::Test::addTreeIdea(m_layers, IdeaNodeTypes::Text);
        text->setTitle_p(QStringLiteral("Photo"));

        QStringList titles;
        for (int i = 0; i < 3; ++i) {
            const int before = stack()->count();
            IdeaNode* idea = addImageIdea(m_layers, 0, Orbel::UIUtil::Vec2D(10, 20), QStringLiteral("Photo"));
            QVERIFY(idea);
            QCOMPARE(idea->ideaType(), int(IdeaNodeTypes::Image));
            QCOMPARE(stack()->count(), before + 1);
            QCOMPARE(stack()->undoText(), QStringLiteral("add image idea"));
            titles << idea->title();
        }
        QCOMPARE(titles, QStringList({ "Photo", "Photo (1)", "Photo (2)" }));

        IdeaNode* harbour = addImageIdea(m_layers, 0, Orbel::UIUtil::Vec2D(), QStringLiteral("Harbour"));
        QCOMPARE(harbour->title(), QStringLiteral("Harbour (1)"));
        const QUuid id = harbour->id();
        stack()->undo();
        QVERIFY(!m_layers->childById(id));
        QVERIFY(!addImageIdea(nullptr, 0, Orbel::UIUtil::Vec2D(), QStringLiteral("Photo")));
    }

    // A new image idea also shows on every Images layer.
    void addImageIdeaShowsOnImagesLayers()
    {
        m_layers->ensureLayerCount(4);
        m_layers->setLayerType_p(1, Orbel::Global::Enums::AllImagesLayer);
        m_layers->setLayerType_p(3, Orbel::Global::Enums::AllImagesLayer);
        IdeaNode* idea = addImageIdea(m_layers, 2, Orbel::UIUtil::Vec2D(5, 5), QStringLiteral("Map"));
        QVERIFY(idea);
        QCOMPARE(QList<bool>({ idea->isVisible(0), idea->isVisible(1), idea->isVisible(2), idea->isVisible(3) }),
                 QList<bool>({ false, true, true, true }));
    }

    // A picture or animation idea gets its content, a default title and the
    // placeholder shape that draws the picture; the document holds the
    // picture for the text view (and the bytes of an animation).
    void addPictureAndAnimationIdeas_data()
    {
        QTest::addColumn<bool>("animation");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expectedTitle");
        QTest::newRow("picture, no title") << false << "" << "image";
        QTest::newRow("picture, titled") << false << "Harbour" << "Harbour";
        QTest::newRow("animation, no title") << true << "" << "animation";
    }
    void addPictureAndAnimationIdeas()
    {
        QFETCH(bool, animation);
        QFETCH(QString, title);
        QFETCH(QString, expectedTitle);

        const QImage picture = samplePicture();
        const QByteArray bytes = pngBytes(picture);
        IdeaNode* idea = animation ? addMovieIdea(m_layers, 0, Orbel::UIUtil::Vec2D(1, 2), bytes, title)
                                   : addImageIdeaWithImage(m_layers, 0, Orbel::UIUtil::Vec2D(1, 2), picture, title);
        QVERIFY(idea);
        QCOMPARE(idea->title(), expectedTitle);
        QCOMPARE(argb(idea->image()), argb(picture));
        QCOMPARE(argb(registered(idea)), argb(picture));
        if (animation) {
            QCOMPARE(idea->movie(), bytes);
            QCOMPARE(document()->data(idea->imageFileName()), bytes);
        } else {
            QCOMPARE(idea->image(), picture);
            QVERIFY(idea->movie().isEmpty());
        }
        QVERIFY(idea->shape());
        QVERIFY(qobject_cast<const Orbel::ShapeLib::ShapeImageDummy*>(idea->shape()));
        QVERIFY(idea->shapeName().isEmpty());

        // Undoing every step takes the idea away again.
        const QUuid id = idea->id();
        while (stack()->canUndo())
            stack()->undo();
        QVERIFY(!m_layers->childById(id));
        QVERIFY(!addImageIdeaWithImage(nullptr, 0, Orbel::UIUtil::Vec2D(), picture, QString()));
        QVERIFY(!addMovieIdea(nullptr, 0, Orbel::UIUtil::Vec2D(), bytes, QString()));
    }

    // The picture the text view and exports show: scaled by the print
    // scale, and with a frame width w a picture w pixels larger on every
    // side whose whole margin is the frame, around the scaled picture.
    void renderedImage_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSize>("pictureSize");
        QTest::addColumn<int>("expectedFrame");
        QTest::newRow("w 0, s 1: the picture") << 0 << 1.0 << QSize(8, 6) << 0;
        QTest::newRow("w 0, s 0.5: scaled") << 0 << 0.5 << QSize(4, 3) << 0;
        QTest::newRow("w 4, s 1: framed") << 4 << 1.0 << QSize(8, 6) << 4;
        QTest::newRow("w 3, s 0.5: scaled and framed") << 3 << 0.5 << QSize(4, 3) << 3;
        QTest::newRow("w 1, s 2: enlarged and framed") << 1 << 2.0 << QSize(16, 12) << 1;
        // A damaged file's frame width must neither shrink nor blow up the
        // picture.
        QTest::newRow("negative width: no frame") << -5 << 1.0 << QSize(8, 6) << 0;
        QTest::newRow("huge width: no frame") << 2000000000 << 1.0 << QSize(8, 6) << 0;
    }
    void renderedImage()
    {
        QFETCH(int, frame);
        QFETCH(double, scale);
        QFETCH(QSize, pictureSize);
        QFETCH(int, expectedFrame);

        const QImage picture = samplePicture();
        m_idea->setImage_p(picture);
        m_idea->setFrameWidth_p(frame);
        m_idea->setPrintScale(scale);
        const QImage rendered = m_idea->renderedImage();

        const int w = expectedFrame;
        QCOMPARE(rendered.size(), pictureSize + QSize(2 * w, 2 * w));
        const QImage scaled = scale == 1.0 ? picture
                                           : picture.scaled(pictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (w == 0 && scale == 1.0)
            QCOMPARE(rendered, picture);
        QCOMPARE(argb(rendered.copy(w, w, pictureSize.width(), pictureSize.height())), argb(scaled));

        const QColor frameColour(Qt::black);
        for (int y = 0; y < rendered.height(); ++y) {
            for (int x = 0; x < rendered.width(); ++x) {
                const bool margin = x < w || y < w || x >= rendered.width() - w || y >= rendered.height() - w;
                if (margin && rendered.pixelColor(x, y) != frameColour)
                    QFAIL(qPrintable(QStringLiteral("margin pixel %1,%2 is %3").arg(x).arg(y).arg(
                        rendered.pixelColor(x, y).name(QColor::HexArgb))));
            }
        }
        // The registered picture is the rendered one.
        QCOMPARE(argb(registered(m_idea)), argb(rendered));
    }

    // Without a picture there is nothing to render.
    void noPictureRendersNull()
    {
        m_idea->setFrameWidth_p(4);
        QVERIFY(m_idea->renderedImage().isNull());
    }

    // The registered picture is renewed when the picture, the frame width
    // (also by undo) or the print scale changes, and only then: a print
    // size change leaves it as it was.
    void registeredPictureFollowsChanges()
    {
        const QImage picture = samplePicture();
        m_idea->setImage(picture);
        QCOMPARE(argb(registered(m_idea)), argb(picture));

        m_idea->setFrameWidth(2);
        QCOMPARE(registered(m_idea).size(), QSize(12, 10));
        stack()->undo();
        QCOMPARE(argb(registered(m_idea)), argb(picture));

        m_idea->setPrintScale(0.5);
        QCOMPARE(registered(m_idea).size(), QSize(4, 3));
        m_idea->setPrintScale(1.0);
        QCOMPARE(argb(registered(m_idea)), argb(picture));

        // A marker in its place shows whether anything registers again.
        const QImage marker = samplePicture(2, 2, 100);
        document()->addResourceImage(m_idea->imageFileName(), marker);
        QSignalSpy printSize(m_idea, &IdeaNode::printSizeChanged);
        m_idea->setPrintSize(QSize(300, 200));
        QCOMPARE(printSize.count(), 1);
        m_idea->setCaption(QStringLiteral("A caption"));
        m_idea->setPrintScale(1.0);
        QCOMPARE(registered(m_idea), marker);

        // A new animation's first frame is the picture shown.
        const QImage frame = samplePicture(6, 4, 50);
        m_idea->setMovie(pngBytes(frame));
        QCOMPARE(argb(registered(m_idea)), argb(frame));
    }

    // The image HTML for the text view, as the committed expected texts
    // hold it ({ID} for the idea's braced id); every one is also read by a
    // text document, in which the caption line shows as text and a
    // caption's markup other than emphasis stays text.
    void contentHtml_data()
    {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("withLinks");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("visibleText");

        QTest::newRow("plain") << "plain" << "" << 0 << true << "" << "";
        QTest::newRow("plain after two breaks") << "plain-breaks" << "" << 0 << false << "breaks2" << "";
        QTest::newRow("caption, figure 3") << "caption-3" << "Harbour at dawn" << 3 << false << ""
                                           << "Figure 3: Harbour at dawn";
        QTest::newRow("no caption, figure 3") << "nocaption-3" << "" << 3 << false << "" << "Figure 3";
        QTest::newRow("caption with links") << "caption-links" << "Harbour at dawn" << 3 << true << ""
                                            << "Figure 3: Harbour at dawn";
        QTest::newRow("upper-case roman figure 4") << "roman-4" << "Harbour" << 4 << false << "roman"
                                                   << "Figure IV: Harbour";
        QTest::newRow("second set") << "diagram-2" << "Flow" << 2 << false << "diagram" << "Diagram 2: Flow";
        QTest::newRow("caption markup") << "caption-script" << "<script>alert(1)</script> & <b>bold</b>" << 1
                                        << false << "" << "Figure 1: <script>alert(1)</script> & bold";
        QTest::newRow("reference and caption") << "reference-caption" << "Dunes" << 1 << true << "reference"
                                               << "Figure 1: Dunes (Herbert (1965))";
        QTest::newRow("reference, script caption") << "reference-script" << "<script>x</script>" << 1 << false
                                                   << "reference" << "Figure 1: <script>x</script> (Herbert (1965))";
        QTest::newRow("reference, no caption") << "reference-nocaption" << "" << 1 << false << "reference"
                                               << "Figure 1";
        QTest::newRow("caption holding %ref%") << "caption-ref-text" << "See %ref% here" << 1 << false << ""
                                               << "Figure 1: See %ref% here";
    }
    void contentHtml()
    {
        QFETCH(QString, expected);
        QFETCH(QString, caption);
        QFETCH(int, number);
        QFETCH(bool, withLinks);
        QFETCH(QString, setup);
        QFETCH(QString, visibleText);

        ImageStyle* images = document()->documentSettings()->imageStyle();
        QString citation;
        if (setup == u"breaks2") {
            m_idea->setPrintPageBreaks(2);
        } else if (setup == u"roman") {
            images->setNumberStyle(Orbel::Util::NumberStyleRomanUpper);
        } else if (setup == u"diagram") {
            m_idea->setImageSet_p(1);
        } else if (setup == u"reference") {
            m_idea->setRefType_p(Orbel::BibRefLib::refTypeFromName(QStringLiteral("book")));
            m_idea->setRefFieldValue_p(BibUtils::FieldTitle, QStringLiteral("Dune"));
            citation = QStringLiteral("Herbert (1965)");
        }
        m_idea->setCaption_p(caption);
        m_idea->setImageNo(0, number);

        QString actual = m_idea->contentHtml(0, withLinks ? IdeaNode::ContentWithLinks : 0, citation);
        actual.replace(m_idea->id().toString(QUuid::WithBraces), QStringLiteral("{ID}"));
        const QString wanted = expectedHtml(expectedFolder, expected);
        QVERIFY2(actual == wanted, qPrintable(QStringLiteral("%1\ndiffers from %2.html; kept in %3")
                                                  .arg(actual, expected, keepActualHtml(expectedFolder, expected, actual))));

        QTextDocument text;
        text.setHtml(m_idea->contentHtml(0, withLinks ? IdeaNode::ContentWithLinks : 0, citation));
        // The picture stands in the text as one object character.
        QCOMPARE(text.toPlainText().remove(QChar::ObjectReplacementCharacter).simplified(), visibleText);
    }

    // The tooltip's content is the HTML without anchors or citation; the
    // export attachment is the resource name and the picture itself;
    // there is always content, even without a picture.
    void shortTextAndAttachment()
    {
        QVERIFY(!m_idea->isContentEmpty(0));
        m_idea->setImage_p(samplePicture());
        m_idea->setFrameWidth_p(3);
        m_idea->setCaption_p(QStringLiteral("Harbour"));
        m_idea->setImageNo(0, 2);
        m_idea->setRefType_p(Orbel::BibRefLib::refTypeFromName(QStringLiteral("book")));
        m_idea->setRefFieldValue_p(BibUtils::FieldTitle, QStringLiteral("Dune"));

        const QString tip = m_idea->shortText(0, IdeaNode::ContentWithLinks);
        QCOMPARE(tip, m_idea->contentHtml(0, 0, QString()));
        QVERIFY(!tip.contains(QLatin1String("<a ")));
        QVERIFY(tip.contains(QLatin1String("Figure 2: Harbour")));

        const IdeaNode::ExportAttachment attachment = m_idea->exportAttachment(0, 0);
        QCOMPARE(attachment.first, m_idea->imageFileName());
        QCOMPARE(attachment.second, samplePicture());
        QCOMPARE(m_idea->imageFileName(),
                 QStringLiteral("img%1.png").arg(m_idea->id().toString(QUuid::WithBraces)));
    }

    // Only image ideas write image HTML.
    void otherKindsWriteNoImageHtml()
    {
        IdeaNode* text = Orbel::Test::addTreeIdea(m_layers, IdeaNodeTypes::Text);
        text->setCaption_p(QStringLiteral("Harbour"));
        QVERIFY(text->imageContentHtml(0, IdeaNode::ContentWithLinks, QString()).isEmpty());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestImageIdeas)
#include "tst_imageideas.moc"
