// The map image a save hands its writer, from a real map view in a window:
// drawn within the writer's bound rather than as the whole map, and showing
// the map as the view draws it. For a writer with a bound of its own, the
// native Save's preview and a snapshot's.
#include "docmanager/documentmanagersingleton.h"
#include "format/docexporter.h"
#include "format/xmldocimporter.h"
#include "format/xmlstreamdocexporter.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "tests/mapview/helper_mapwindow.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::Document::DocumentObj;
using Orbel::DocWindowMan::DocWindow;
using Orbel::Persistence::DocExporter;
using Orbel::Persistence::XMLDocImporter;
using Orbel::Persistence::XMLStreamDocExporter;
using Orbel::Test::MapWindowFixture;

namespace {

// Keeps the map image it is handed; writes nothing.
class ImageKeepingWriter : public DocExporter
{
public:
    static constexpr QSize bound { 200, 150 };
    static inline QImage kept;

    ImageKeepingWriter()
        : DocExporter(QString())
    {
    }
    QString name() const override { return QStringLiteral("ImageKeepingWriter"); }
    bool exportToBuffer(QByteArray*, const QString&, DocumentObj*) override { return true; }
    bool exportToFile(const QString&, DocumentObj*) override
    {
        kept = mapImage.toImage();
        return true;
    }
    QStringList extraFiles(const QString&, DocumentObj*) const override { return {}; }
    bool needsMapImage() const override { return true; }
    QSize mapImageBound() const override { return bound; }
};

// The map view's log lines while it lives.
class MapViewLines
{
public:
    MapViewLines()
    {
        s_lines = &m_lines;
        s_before = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (qstrcmp(context.category, "orbel.mapview") == 0)
                s_lines->append(text);
            s_before(type, context, text);
        });
    }
    ~MapViewLines()
    {
        qInstallMessageHandler(s_before);
        s_lines = nullptr;
    }
    MapViewLines(const MapViewLines&) = delete;
    MapViewLines& operator=(const MapViewLines&) = delete;
    const QStringList& lines() const { return m_lines; }

private:
    static inline QStringList* s_lines = nullptr;
    static inline QtMessageHandler s_before = nullptr;
    QStringList m_lines;
};

} // namespace

class TestSavePreview : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void mapImageDrawnWithinTheWritersBound_data();
    void mapImageDrawnWithinTheWritersBound();

private:
    std::unique_ptr<MapWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestSavePreview::init()
{
    m_fixture = std::make_unique<MapWindowFixture>();
    m_folder = std::make_unique<QTemporaryDir>();
    DocumentManagerSingleton::create()->setDocumentExtension(QStringLiteral("vlod"));
}

void TestSavePreview::cleanup()
{
    DocExporter::registerType(DocExporter::PlainText, nullptr);
    m_fixture.reset();
    m_folder.reset();
}

void TestSavePreview::mapImageDrawnWithinTheWritersBound_data()
{
    QTest::addColumn<QString>("path"); // writer, save, snapshot
    QTest::addColumn<QSize>("bound");

    QTest::newRow("writer with a bound of its own") << "writer" << ImageKeepingWriter::bound;
    QTest::newRow("Save: the native preview") << "save" << XMLStreamDocExporter::previewSize;
    QTest::newRow("snapshot: the native preview") << "snapshot" << XMLStreamDocExporter::previewSize;
}

void TestSavePreview::mapImageDrawnWithinTheWritersBound()
{
    QFETCH(QString, path);
    QFETCH(QSize, bound);

    // Two ideas far apart: the whole map would be drawn at the largest size.
    DocumentObj* document = MapWindowFixture::newDocument();
    QVERIFY(MapWindowFixture::addIdea(document, QStringLiteral("Here"), 0.0, 0.0));
    QVERIFY(MapWindowFixture::addIdea(document, QStringLiteral("Far away"), 30000.0, 20000.0));
    DocWindow* window = MapWindowFixture::openWindow(document);
    QVERIFY(window);
    Orbel::MMView::MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    QVERIFY(view && view->canvas());
    QVERIFY(view->canvas()->sceneRect().width() > Orbel::MMView::Canvas::MaxMapImageSide);
    document->setFileName(QDir(m_folder->path()).filePath(QStringLiteral("far.vlod")));
    DocumentManagerSingleton* manager = DocumentManagerSingleton::Instance();

    QImage image;
    {
        const MapViewLines heard;
        if (path == QLatin1String("writer")) {
            QVERIFY(DocExporter::registerType(DocExporter::PlainText,
                                              [](const QString&) { return std::make_unique<ImageKeepingWriter>(); }));
            QVERIFY(manager->saveWindowDocumentToFile(window, DocExporter::PlainText,
                                                      QDir(m_folder->path()).filePath(QStringLiteral("far.txt")),
                                                      true));
            image = ImageKeepingWriter::kept;
        } else if (path == QLatin1String("save")) {
            QVERIFY(manager->saveWindowDocument(window));
            QVERIFY(!document->isDirty());
            image = XMLDocImporter::readPreviewImageFromFile(document->fileName());
        } else {
            QSignalSpy created(manager, &DocumentManagerSingleton::fileSnapshotCreated);
            QVERIFY(manager->takeSnapshot(document));
            QCOMPARE(created.count(), 1);
            image = XMLDocImporter::readPreviewImageFromFile(created.at(0).at(1).toString());
        }
        // No picture of the whole map was drawn on the way.
        QCOMPARE(heard.lines().filter(QStringLiteral("scaled to")), QStringList());
    }

    QVERIFY(!image.isNull());
    QVERIFY2(image.width() <= bound.width() && image.height() <= bound.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height())));
    QVERIFY(image.width() == bound.width() || image.height() == bound.height());
    // The map is drawn: not one colour all over.
    const QRgb corner = image.pixel(0, 0);
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y) {
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = image.pixel(x, y) != corner;
    }
    QVERIFY(drawn);
    // Pixel for pixel the map as the view draws it within the bound, through
    // every conversion and encoding on the way.
    const QImage expected = view->image(bound).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), expected.size());
    QVERIFY(image.convertToFormat(QImage::Format_ARGB32) == expected);
}

ORBEL_TEST_MAIN(TestSavePreview)
#include "tst_savepreview.moc"
