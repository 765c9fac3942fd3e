// Content dragged from other programs and dropped onto the empty map: each
// kind of data becomes its idea; web addresses wait for downloads.
#include "core/global/ideanodetypes.h"
#include "core/options/generalvariables.h"
#include "core/options/optionssettingscontainer.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/singleton.h"
#include "format/nodewriterregistration.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/programoptionsfixture.h"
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

// Feeds hand-made mime data to a canvas as simulated drops and checks the resulting ideas, undo
// history and log messages. The table rows carry functions instead of finished data, because Qt
// Test fills the table before init() runs, when neither the canvas services nor the row's
// temporary folder exist. The table-driven test calls its row's function, drops the result and
// compares it with the row's expectations. The last test drops onto an existing idea instead.
// Services and fixtures are rebuilt for each row, so no row sees another's ideas or undo steps.
constexpr int WarningLevel = 6152;

// A file that can't be opened gives an empty array without a message, just as an empty file would.
QByteArray dataBytes(const QString& name)
{
    QFile file(Orbel::Test::testDataFolder() + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray pngBytes()
{
    // A new QImage has undefined pixels, so the fill below is needed to give the same picture
    // every time.
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format must be named: a buffer has no file suffix from which QImage could pick one.
    image.save(&buffer, "PNG");
    return bytes;
}

using MakeData = std::function<QMimeData*(const QString& folder)>;

MakeData withFormat(const QString& format, const QByteArray& bytes, const QString& text = QString())
{
    // Captures by value, because the function runs long after the arguments of this call are gone.
    // The folder is ignored, as nothing is written to disk.
    return [format, bytes, text](const QString&) {
        auto* data = new QMimeData;
        data->setData(format, bytes);
        if (!text.isEmpty())
            data->setText(text);
        return data;
    };
}

MakeData withHtml(const QString& html, const QList<QUrl>& urls = {})
{
    return [html, urls](const QString&) {
        auto* data = new QMimeData;
        data->setHtml(html);
        if (!urls.isEmpty())
            data->setUrls(urls);
        return data;
    };
}

MakeData withPngFile()
{
    // Writes the picture only when called, since the folder is created inside the test function.
    // The QFile closes on return, so the bytes are on disk before the drop reads them.
    return [](const QString& folder) {
        const QString path = folder + QStringLiteral("/shore.png");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(pngBytes());
        auto* data = new QMimeData;
        data->setUrls({ QUrl::fromLocalFile(path) });
        return data;
    };
}

} // namespace

// Lets the test table store the function in addColumn and QFETCH. The macro has to stand at global
// scope, outside the unnamed namespace that holds the alias, so the type is spelled out.
Q_DECLARE_METATYPE(std::function<QMimeData*(const QString&)>)

class TestCanvasDrop : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Orbel::Test::ProgramOptionsFixture> m_options;
    std::unique_ptr<InputFixture> m_fixture;

    Canvas* canvas() const { return m_fixture->canvas(); }

private slots:
    // Qt Test calls this before each row, not just once per test function. The history is cleared
    // last so that the tests count undo steps from zero.
    void init()
    {
        Orbel::Test::makeCanvasServices();
        Orbel::Persistence::registerNodeWriter();
        m_options = std::make_unique<Orbel::Test::ProgramOptionsFixture>();
        m_fixture = std::make_unique<InputFixture>();
        m_fixture->centreOn(QPointF(0, 0));
        m_fixture->clearHistory();
    }
    // Runs after failed rows too, and takes things down in the reverse order of init(): canvas,
    // options, then the singletons.
    void cleanup()
    {
        m_fixture.reset();
        m_options.reset();
        // Closes windows a row left open, so they don't carry over into the next one.
        // topLevelWidgets() returns a copy of the list, so closing doesn't disturb the loop.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->close();
        }
        Orbel::Util::Singleton::destroyAll();
    }

    // Each row drops its data onto an empty point: whether the drop is
    // taken, the idea it makes (kind, title, step) or none, quietly.
    void dropOntoEmptyMap_data()
    {
        QTest::addColumn<MakeData>("make");
        QTest::addColumn<bool>("accepted");
        // Zero means that no idea is expected; title and step are then not looked at.
        QTest::addColumn<int>("kind");
        // An empty title means the title is not checked, not that it must be empty.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("dropDocuments");

        const auto fragment = [](const char* name) {
            return QString::fromUtf8(dataBytes(QStringLiteral("clipboardfragments/") + QLatin1String(name)));
        };
        const QList<QUrl> web{ QUrl(QStringLiteral("https://example.org/articles/cats")) };
        for (const char* name : { "chromium-image.html", "firefox-image.html" })
            QTest::addRow("%s: a picture address waits", name)
                << withHtml(fragment(name)) << false << 0 << "" << "" << false << true;
        for (const char* name : { "chromium-link.html", "firefox-link.html" })
            QTest::addRow("%s: a page address waits", name)
                << withHtml(fragment(name), web) << false << 0 << "" << "" << false << true;
        // The picture's bytes travel inside the HTML, so there is nothing to download and the idea
        // appears at once, titled by the alt text.
        QTest::newRow("data-URI picture")
            << withHtml(QStringLiteral("<meta charset='utf-8'><img src=\"data:image/png;base64,%1\" alt=\"dune\">")
                            .arg(QString::fromLatin1(pngBytes().toBase64())))
            << true << int(Kinds::Text) << "dune" << "add image" << false << true;
        // The accompanying text supplies the title: the folders go, and so does everything from
        // the first dot, so "logo.final.svg" gives "logo".
        QTest::newRow("image/svg with a name")
            << withFormat(QStringLiteral("image/svg"), dataBytes(QStringLiteral("svgx/sample.svg")),
                          QStringLiteral("/home/pat/drawings/logo.final.svg"))
            << true << int(Kinds::Text) << "logo" << "add svg image" << false << true;
        QTest::newRow("image/svg+xml") << withFormat(QStringLiteral("image/svg+xml"),
                                                     dataBytes(QStringLiteral("svgx/sample.svg")))
                                       << true << int(Kinds::Text) << "" << "add svg image" << false << true;
        QTest::newRow("image/svgx") << withFormat(QStringLiteral("image/svgx"),
                                                  dataBytes(QStringLiteral("svgx/sample.svgx")),
                                                  QStringLiteral("sample.svgx"))
                                    << true << int(Kinds::Text) << "sample" << "add svg image" << false << true;
        QTest::newRow("builtinshape") << MakeData([](const QString&) {
            auto* data = new QMimeData;
            const QList<Orbel::ShapeLib::Shape*> shapes = Orbel::ShapeLib::selectableShapes();
            // Looked up when the row runs, after init() has set up the services. The payload is
            // the id in braces followed by the suffix.
            const QUuid id = shapes.isEmpty() ? QUuid() : shapes.first()->id();
            data->setData(QStringLiteral("builtinshape"), (id.toString() + QStringLiteral(".builtinshape")).toLatin1());
            return data;
        }) << true << int(Kinds::Text)
                                      << "" << "add idea" << false << true;
        QTest::newRow("text") << MakeData([](const QString&) {
            auto* data = new QMimeData;
            data->setText(QStringLiteral("Tides"));
            return data;
        }) << true << int(Kinds::Text) << "Tides"
                              << "add idea" << false << true;
        QTest::newRow("a picture file") << withPngFile() << true << int(Kinds::Text) << "shore" << "add image"
                                        << false << true;
        // Same data as the row above; only the option differs, so the refusal is due to the
        // option.
        QTest::newRow("files while file drops are off")
            << withPngFile() << false << 0 << "" << "" << false << false;
        QTest::newRow("read-only canvas") << MakeData([](const QString&) {
            auto* data = new QMimeData;
            data->setText(QStringLiteral("Tides"));
            return data;
        }) << false << 0 << ""
                                          << "" << true << true;
    }
    void dropOntoEmptyMap()
    {
        QFETCH(MakeData, make);
        QFETCH(bool, accepted);
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, step);
        QFETCH(bool, readOnly);
        QFETCH(bool, dropDocuments);
        // Must outlive the drop: its destructor deletes the folder together with any picture file
        // in it.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Orbel::UIUtil::SettingsVariableContainerSingleton::Instance()->setVariable(
            Orbel::OptionsUI::GeneralVariables::enableDropDocuments, 0, dropDocuments);
        // Confirms that the value written to the settings container is the one the options object
        // reports, before anything depends on it.
        QCOMPARE(m_options->options().enableDropDocuments(), dropDocuments);
        canvas()->setReadOnly(readOnly);
        // The test keeps ownership of the data; the drop only gets a raw pointer.
        const std::unique_ptr<QMimeData> data(make(folder.path()));
        const int before = canvas()->ideaItemCount();
        // Has to exist before the drop, as a spy records only signals sent after its creation.
        QSignalSpy messages(canvas(), &Canvas::logMessage);

        QCOMPARE(m_fixture->drop(data.get(), m_fixture->viewPoint(QPointF(200, 150))), accepted);

        // Applies to refused drops as well as taken ones: messages of other levels may appear, but
        // no warning.
        for (const QList<QVariant>& message : std::as_const(messages))
            QVERIFY(message.at(0).toInt() != WarningLevel);
        if (kind == 0) {
            QCOMPARE(canvas()->ideaItemCount(), before);
            QCOMPARE(m_fixture->stack()->count(), 0);
            return;
        }
        QCOMPARE(canvas()->ideaItemCount(), before + 1);
        // Shape, title and position must arrive as a single step, so that the one undo below
        // removes the whole idea.
        QCOMPARE(m_fixture->stack()->count(), 1);
        QCOMPARE(m_fixture->stack()->undoText(), step);
        const IdeaNode* made = canvas()->lastIdeaItem()->ideaNode();
        QCOMPARE(made->ideaType(), kind);
        if (!title.isEmpty())
            QCOMPARE(made->title(), title);
        m_fixture->stack()->undo();
        QCOMPARE(canvas()->ideaItemCount(), before);
    }

    // Over an idea the drop is the idea's: no new idea, the picture
    // becomes the idea's shape.
    void dropOntoIdeaReachesTheIdea()
    {
        IdeaNode* idea = m_fixture->addIdea(QStringLiteral("Harbour"), Vec2D(0, 0));
        // Drops the step of adding the idea, so the undo text checked below can only come from the
        // drop.
        m_fixture->clearHistory();
        const int before = canvas()->ideaItemCount();
        QMimeData data;
        data.setData(QStringLiteral("image/png"), pngBytes());
        QVERIFY(m_fixture->drop(&data, m_fixture->viewPoint(idea)));
        QCOMPARE(canvas()->ideaItemCount(), before);
        // The step's name differs from the "add image" of a picture dropped onto the empty map,
        // which shows that the idea handled it.
        QCOMPARE(m_fixture->stack()->undoText(), QStringLiteral("paste image"));
        // Stops the test here if there is no shape, as the next line dereferences it.
        QVERIFY(idea->shape());
        // Compares the run-time class by its full name, namespace included, so a subclass with its
        // own meta-object would not pass.
        QCOMPARE(QString::fromLatin1(idea->shape()->metaObject()->className()),
                 QStringLiteral("Orbel::ShapeLib::ShapeImage"));
    }
};

// Creates the QApplication that the canvas widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestCanvasDrop)
#include "tst_canvasdrop.moc"
