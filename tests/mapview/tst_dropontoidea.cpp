// Drawings, pictures, shape files and gallery shapes dropped onto an idea
// become its shape (an image idea takes pictures only), in one step.
#include "core/global/ideanodetypes.h"
#include "core/options/mmviewoptionscontainer.h"
#include "core/util/singleton.h"
#include "format/nodewriterregistration.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shape.h"
#include "shapes/shapeimage.h"
#include "shapes/shapesfactory.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

using Orbel::Document::IdeaNode;
using Orbel::MMView::Canvas;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;
namespace Kinds = Orbel::Document::IdeaNodeTypes;

namespace {

// The level in the first argument of logMessage by which drop() picks out the refusal messages it
// counts.
constexpr int WarningLevel = 6152;

// Encodes a picture of one plain colour as PNG in memory. The tests tell pictures apart by their
// size, so each use picks its own.
QByteArray pngOf(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString dataPath(const QString& name)
{
    return Orbel::Test::testDataFolder() + QLatin1Char('/') + name;
}

using MakeData = std::function<QMimeData*(const QString& folder)>;

// Turns a function that makes a file into one that makes drop data holding the file's local URL.
// The file is written only when its row runs, in that row's own folder, and not while the table is
// being filled. The caller owns the returned data.
MakeData fileData(const std::function<QString(const QString&)>& makeFile)
{
    // Captured by copy: the returned function is called long after the makeFile reference has
    // ended.
    return [makeFile](const QString& folder) {
        auto* data = new QMimeData;
        data->setUrls({ QUrl::fromLocalFile(makeFile(folder)) });
        return data;
    };
}

// The largest icon side set in the options, or 512 when there are no options or the set value is
// not positive.
int iconLimit()
{
    const Orbel::MMViewOptionsUI::MMViewOptionsContainer* options = Orbel::MMViewOptionsUI::mmViewOptions();
    return options && options->ideaMaxIconSize() > 0 ? options->ideaMaxIconSize() : 512;
}

} // namespace

// Lets the test table carry these functions as a column. MakeData is an alias of the same type,
// and the declaration stands outside the unnamed namespace because it specialises a global
// template.
Q_DECLARE_METATYPE(std::function<QMimeData*(const QString&)>)

class TestDropOntoIdea : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<InputFixture> m_fixture;

    Canvas* canvas() const { return m_fixture->canvas(); }

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        Orbel::Persistence::registerNodeWriter();
        m_fixture = std::make_unique<InputFixture>();
    }
    void cleanup()
    {
        m_fixture.reset();
        // Windows a row left open are closed so that they do not stay up during the next one. The
        // list is a copy, so closing a window does not disturb the loop.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->close();
        }
        Orbel::Util::Singleton::destroyAll();
    }

    // Each row drops its data onto one idea. Expected: whether the idea
    // takes it, the shape class it then has (empty: unchanged), its title
    // location, a refusal message.
    void drop_data()
    {
        QTest::addColumn<MakeData>("make");
        QTest::addColumn<int>("kind");
        // "idea" locks the idea, "canvas" makes the whole canvas read-only, and an empty string
        // does neither.
        QTest::addColumn<QString>("lock");
        QTest::addColumn<bool>("taken");
        // "gallery" is no class name but a mark: drop() then compares the shape's name with that
        // of the gallery shape.
        QTest::addColumn<QString>("shapeClass");
        // -1 leaves the title location unchecked.
        QTest::addColumn<int>("titleLocation");
        // Not the opposite of taken: a locked idea or a read-only canvas turns the drop away
        // without a warning, while the 17 MiB file must also give one.
        QTest::addColumn<bool>("refused");

        const MakeData svg = [](const QString&) {
            auto* data = new QMimeData;
            QFile file(dataPath(QStringLiteral("svgx/sample.svg")));
            file.open(QIODevice::ReadOnly);
            data->setData(QStringLiteral("image/svg"), file.readAll());
            data->setText(QStringLiteral("sample.svg"));
            return data;
        };
        // 30 by 20 pixels, unlike the 10 by 10 picture an image idea starts with, so a replaced
        // image shows in its size.
        const MakeData picture = [](const QString&) {
            auto* data = new QMimeData;
            data->setData(QStringLiteral("image/png"), pngOf(QSize(30, 20), Qt::red));
            return data;
        };
        const QString drawing = QStringLiteral("Orbel::ShapeLib::ShapePicture");
        const QString bitmap = QStringLiteral("Orbel::ShapeLib::ShapeImage");
        const int text = int(Kinds::Text);
        const int image = int(Kinds::Image);
        QTest::newRow("SVG onto a titled text idea") << svg << text << "" << true << drawing << 1 << false;
        QTest::newRow("SVG onto an image idea") << svg << image << "" << false << "" << -1 << false;
        QTest::newRow("picture onto an image idea") << picture << image << "" << true << "" << -1 << false;
        QTest::newRow("picture onto a text idea") << picture << text << "" << true << bitmap << -1 << false;
        QTest::newRow("kite.shape file") << fileData([](const QString& folder) {
            const QString path = folder + QStringLiteral("/kite.shape");
            QFile::copy(dataPath(QStringLiteral("shapes/kite.shape")), path);
            return path;
        }) << text << ""
                                         << true << "Orbel::ShapeLib::ShapePolygon" << -1 << false;
        QTest::newRow("PNG file") << fileData([](const QString& folder) {
            const QString path = folder + QStringLiteral("/red.png");
            // The local QFile closes as the function returns, so the whole picture is on disk
            // before its URL is dropped.
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(pngOf(QSize(30, 20), Qt::red));
            return path;
        }) << text << ""
                                  << true << bitmap << -1 << false;
        // The explicit MakeData is needed: the row takes each value's type as it stands, and a
        // bare lambda would not match the column.
        QTest::newRow("gallery shape") << MakeData([](const QString&) {
            auto* data = new QMimeData;
            const QList<Orbel::ShapeLib::Shape*> shapes = Orbel::ShapeLib::selectableShapes();
            data->setData(QStringLiteral("builtinshape"), shapes.last()->id().toString().toLatin1());
            return data;
        }) << text << ""
                                       << true << "gallery" << -1 << false;
        QTest::newRow("locked idea") << picture << text << "idea" << false << "" << -1 << false;
        QTest::newRow("read-only canvas") << picture << text << "canvas" << false << "" << -1 << false;
        QTest::newRow("17 MiB file") << fileData([](const QString& folder) {
            const QString path = folder + QStringLiteral("/huge.png");
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            // Sets the length to 17,825,792 bytes without writing any picture data.
            file.resize(17 * 1024 * 1024);
            return path;
        }) << text << ""
                                     << false << "" << -1 << true;
    }
    void drop()
    {
        QFETCH(MakeData, make);
        QFETCH(int, kind);
        QFETCH(QString, lock);
        QFETCH(bool, taken);
        QFETCH(QString, shapeClass);
        QFETCH(int, titleLocation);
        QFETCH(bool, refused);
        // Lives until the end of the row, so a dropped file is still there while the drop reads
        // it, and is removed afterwards with its contents.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        IdeaNode* idea = m_fixture->addIdea(QStringLiteral("Lighthouse"), Vec2D(0, 0), kind);
        QVERIFY(idea);
        if (kind == int(Kinds::Image))
            idea->setImage(QImage::fromData(pngOf(QSize(10, 10), Qt::blue)));
        m_fixture->centreOn(QPointF(0, 0));
        if (lock == QLatin1String("idea"))
            idea->setLocked(true);
        if (lock == QLatin1String("canvas"))
            canvas()->setReadOnly(true);
        // Cleared after the idea is made, filled and locked, so the stack counts below, 0 or 1,
        // come from the drop alone.
        m_fixture->clearHistory();
        // An idea without a shape is noted as a null id, so that having no shape can be compared
        // like any other state.
        const QUuid shapeBefore = idea->shape() ? idea->shape()->id() : QUuid();
        const QSize imageBefore = idea->image().size();
        const int ideas = canvas()->ideaItemCount();
        const std::unique_ptr<QMimeData> data(make(folder.path()));
        QSignalSpy messages(canvas(), &Canvas::logMessage);

        QCOMPARE(m_fixture->drop(data.get(), m_fixture->viewPoint(idea)), taken);

        // The data must go into the idea under the pointer and not become an idea of its own.
        QCOMPARE(canvas()->ideaItemCount(), ideas);
        int warnings = 0;
        QString message;
        for (const QList<QVariant>& each : std::as_const(messages)) {
            if (each.at(0).toInt() == WarningLevel) {
                ++warnings;
                message = each.at(1).toString();
            }
        }
        QCOMPARE(warnings, refused ? 1 : 0);
        if (refused)
            QVERIFY(message.contains(QLatin1String("huge.png")));
        // A drop that is not taken leaves no undo step and changes neither shape nor image. The
        // row ends here, since there is nothing to undo.
        if (!taken) {
            QCOMPARE(m_fixture->stack()->count(), 0);
            QCOMPARE(idea->shape() ? idea->shape()->id() : QUuid(), shapeBefore);
            QCOMPARE(idea->image().size(), imageBefore);
            return;
        }
        QCOMPARE(m_fixture->stack()->count(), 1);
        QCOMPARE(m_fixture->stack()->undoText(), QStringLiteral("paste image"));
        // An image idea takes the picture as its image, so the size is checked and the row's shape
        // class is not used.
        if (kind == int(Kinds::Image)) {
            QCOMPARE(idea->image().size(), QSize(30, 20));
        } else if (shapeClass == QLatin1String("gallery")) {
            // The document holds its own copy of the gallery's shape.
            QCOMPARE(idea->shape()->name(), Orbel::ShapeLib::selectableShapes().last()->name());
        } else {
            // The meta-object gives the class name with its namespaces, which is why the table
            // spells the names out in full.
            QCOMPARE(QString::fromLatin1(idea->shape()->metaObject()->className()), shapeClass);
        }
        if (titleLocation != -1)
            QCOMPARE(idea->titleLocation(), titleLocation);
        // The drop made exactly one step, so one undo must bring back the shape noted before it.
        m_fixture->stack()->undo();
        QCOMPARE(idea->shape() ? idea->shape()->id() : QUuid(), shapeBefore);
    }

    // A large picture becomes a shape no larger than the icon size.
    void largePictureIsHeldToTheIconSize()
    {
        IdeaNode* idea = m_fixture->addIdea(QStringLiteral("Panorama"), Vec2D(0, 0));
        m_fixture->centreOn(QPointF(0, 0));
        QMimeData data;
        data.setData(QStringLiteral("image/png"), pngOf(QSize(6000, 4000), Qt::green));
        QVERIFY(m_fixture->drop(&data, m_fixture->viewPoint(idea)));
        // The cast gives null for a missing shape as well as for one of another class, so the
        // check below covers both.
        const auto* shape = qobject_cast<const Orbel::ShapeLib::ShapeImage*>(idea->shape());
        QVERIFY(shape);
        const QSize stored = shape->image().size();
        // An empty size has to be ruled out first, because 0 by 0 would pass both the limit and
        // the ratio check.
        QVERIFY(!stored.isEmpty());
        // The longer side is held to the limit. At 512, a 6000 by 4000 picture becomes about 512
        // by 341; the ratio check then gives 1024 - 1023 = 1, within the 3 allowed for rounding to
        // whole pixels.
        QVERIFY2(qMax(stored.width(), stored.height()) <= iconLimit(), qPrintable(QString::number(stored.width())));
        // The aspect ratio is kept.
        QVERIFY(qAbs(stored.width() * 2 - stored.height() * 3) <= 3);
    }
};

QTEST_MAIN(TestDropOntoIdea)
#include "tst_dropontoidea.moc"
