// The sizes an idea keeps after a read or a fit: the title shape size and
// the shape radius, laid out once for the two where they measure the same
// title, must equal what titleShapeSize(0, true) and shapeRadius(true)
// measure one by one, for every shape, font, title, title place and
// transform, with number labels shown and without.
#include "core/global/enums.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "shapes/shapecircle.h"
#include "shapes/shapepicture.h"
#include "shapes/shapesfactory.h"
#include "shapes/shapesquare.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QFont>
#include <QGuiApplication>
#include <QSizeF>
#include <QTest>
#include <QTransform>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
namespace Enums = Orbel::Global::Enums;

namespace {

// The rectangle leaves a margin of 1 on each side of the 10 by 10 view box.
const char pictureSvg[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">\n"
                          "<rect x=\"1\" y=\"1\" width=\"8\" height=\"8\" style=\"fill:#ff0000\"/>\n"
                          "</svg>\n";

// Each title strains the layout differently: nothing to measure, a single line, wrapping,
// characters beyond ASCII, and a word with no space to break at.
const QStringList& titles()
{
    static const QStringList list{
        QString(),
        QStringLiteral("Word"),
        QStringLiteral("A title of several words that wraps in any narrow shape"),
        QStringLiteral("Überprüfung der Größe — 大きさの確認 ✓"),
        QStringLiteral("Averyveryverylongwordwithoutanyplacetobreakitatall"),
    };
    return list;
}

const QList<QFont>& fonts()
{
    // Built on the first call rather than at program start, because a QFont needs the application
    // object to exist. The three differ in family, size and weight.
    static const QList<QFont> list = [] {
        QFont serif(QStringLiteral("DejaVu Serif"), 30);
        serif.setBold(true);
        return QList<QFont>{ QFont(QStringLiteral("DejaVu Sans"), 12), serif,
                             QFont(QStringLiteral("DejaVu Sans Mono"), 7) };
    }();
    return list;
}

const QList<QTransform>& transforms()
{
    // A small square, a wide box and a rotated square. Their m11 values are 20, 200 and about 86.6
    // (100 times the cosine of 30 degrees), so m11 alone tells them apart in a failure message.
    static const QList<QTransform> list{ QTransform(20, 0, 0, 20, 0, 0), QTransform(200, 0, 0, 60, 0, 0),
                                         QTransform(100, 0, 0, 100, 0, 0).rotate(30) };
    return list;
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, so every row starts with a new registry,
// a new document and no shape.
class TestAfterLoadSizes : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;
    // Stays null in the "none" rows. The ideas get it as a raw pointer, so it has to outlive them.
    std::unique_ptr<Orbel::ShapeLib::Shape> m_shape;

    // Ideas of every title, font and transform, each but the first a child
    // of the first, so that each has a heading number.
    QList<IdeaNode*> addIdeas(int location, int fit)
    {
        QList<IdeaNode*> ideas;
        // Five titles, three fonts and three transforms make 45 ideas per call. The transform
        // changes fastest, so an idea's index is title * 9 + font * 3 + transform.
        for (const QString& title : titles()) {
            for (const QFont& font : fonts()) {
                for (const QTransform& transform : transforms()) {
                    IdeaNode* idea = ideaNodeCast(Orbel::Test::addTypedChild(m_layers, Node::TextIdeaType));
                    idea->setFont_p(font);
                    idea->setWMatrix_p(transform);
                    idea->setTitleLocation_p(location);
                    idea->setFitTitle_p(fit);
                    idea->setTitle_p(title);
                    idea->setShapePtr_p(m_shape.get());
                    // The first idea is the root of this call's tree, so a second call starts a
                    // separate tree in the same document.
                    if (!ideas.isEmpty())
                        Orbel::Test::addTreeLink(m_layers, ideas.first(), idea);
                    ideas.append(idea);
                }
            }
        }
        return ideas;
    }

    static void compareWithMeasures(const QList<IdeaNode*>& ideas)
    {
        for (const IdeaNode* idea : ideas) {
            // Title and font are filled in by one arg() call, so a percent sign in a title could
            // not be taken for a placeholder. The byte array is a named variable because the
            // checks below use its constData().
            const QByteArray where = QStringLiteral("%1, %2 at %3")
                                         .arg(idea->title(), idea->font().toString())
                                         .arg(idea->wMatrix().m11())
                                         .toUtf8();
            // The cached value is what the load or fit left behind, while the call with true
            // measures anew. A mismatch returns from this function only: the row counts as failed,
            // but the calling test goes on.
            QVERIFY2(idea->cachedTitleShapeSize() == idea->titleShapeSize(0, true), where.constData());
            QVERIFY2(idea->cachedShapeRadius() == idea->shapeRadius(true), where.constData());
        }
    }

private slots:
    void init()
    {
        // The registry is created before the document and, in cleanup(), destroyed after it.
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
    }
    void cleanup()
    {
        // The fixture goes first, while the shape its ideas were pointed at still exists.
        m_fixture.reset();
        m_shape.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void sizesAfterLoadingAndFitting_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("location");
        QTest::addColumn<bool>("numberLabels");
        const QList<std::pair<const char*, int>> locations{ { "on top", Enums::TitleOnTop },
                                                            { "underneath", Enums::TitleUnderneath },
                                                            { "above", Enums::TitleAbove } };
        // Four shapes, three title places and two label settings make 24 rows, named like "square,
        // title on top, number labels".
        for (const char* shape : { "none", "square", "circle", "picture" }) {
            for (const auto& [name, location] : locations) {
                for (const bool labels : { false, true }) {
                    QTest::addRow("%s, title %s%s", shape, name, labels ? ", number labels" : "")
                        << QString::fromLatin1(shape) << location << labels;
                }
            }
        }
    }
    void sizesAfterLoadingAndFitting()
    {
        QFETCH(QString, shape);
        QFETCH(int, location);
        QFETCH(bool, numberLabels);
        // "none" matches no branch and leaves m_shape null.
        if (shape == QLatin1String("square"))
            m_shape = std::make_unique<Orbel::ShapeLib::ShapeSquare>();
        else if (shape == QLatin1String("circle"))
            m_shape = std::make_unique<Orbel::ShapeLib::ShapeCircle>();
        else if (shape == QLatin1String("picture"))
            m_shape.reset(Orbel::ShapeLib::ShapesFactory::createPictureShape(QByteArray(pictureSvg),
                                                                             QStringLiteral("red box")));
        // Set before any size is cached, so that the cached and the fresh measurements are taken
        // under the same setting.
        m_fixture->document()->documentSettings()->ideaMapStyle()->setShowNumberLabels(numberLabels);

        // Fixed sizes, as read.
        const QList<IdeaNode*> fixed = addIdeas(location, Enums::DontFit);
        // The ideas were filled through setters, not read from a file, so afterLoad() is called by
        // hand to stand for the end of a read.
        for (IdeaNode* idea : fixed)
            idea->afterLoad();
        compareWithMeasures(fixed);
        // Guards the comparison above against proving too little: if no idea had a heading number,
        // the rows with labels would measure the same as those without.
        if (numberLabels && m_shape) {
            // The heading number is measured with the title; the radius is
            // the plain title's.
            const IdeaNode* numbered = fixed.at(1);
            // Index 1 is the first child of the root. It has the empty title, the first font and
            // the 200 by 60 transform, so its label is not owed to any title text.
            QVERIFY(!numbered->headingIdString(0).isEmpty());
        }

        // Shapes fitted to their titles (without a shape nothing is fitted).
        if (!m_shape)
            return;
        // Another 45 ideas are made, since the first ones were created with DontFit. Here
        // adjustShapeToFitTitle() has to leave the cached sizes right without a call to
        // afterLoad().
        const QList<IdeaNode*> fitted = addIdeas(location, Enums::AdjustShape);
        for (IdeaNode* idea : fitted)
            idea->adjustShapeToFitTitle();
        compareWithMeasures(fitted);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestAfterLoadSizes)

#include "tst_afterloadsizes.moc"
