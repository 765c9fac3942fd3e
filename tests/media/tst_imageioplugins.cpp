/*
 * Tests the reading of WMF, PICT and SVGX pictures through Qt's image plugin system. The slots
 * work at three levels: through QImageReader and QImage as an application would, through the
 * capabilities() and create() of the registered plugin objects, and through handlers built by
 * hand. Input comes from fixture files or from a small metafile assembled in memory, and
 * table-driven slots take their rows from the function of the same name ending in _data.
 * initTestCase() registers the plugins, and every slot that goes through QImageReader or looks up
 * a plugin object depends on that having happened first.
 */
#include "media/images/imageioplugins.h"
#include "media/images/pictimageiohandler.h"
#include "media/images/pictimageioplugin.h"
#include "media/images/svgximageiohandler.h"
#include "media/images/svgximageioplugin.h"
#include "media/images/wmfimageiohandler.h"
#include "media/images/wmfimageioplugin.h"
#include "platform/wmf/winmetafile.h"
#include "tests/support/processortimer.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPair>
#include <QPluginLoader>
#include <QPoint>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

using namespace Orbel::UIUtil;

namespace {

// Returns the raw bytes of a file under the test data folder. A missing file ends the whole run
// through qFatal, so callers never have to tell a missing fixture from an empty one. QVERIFY is no
// substitute here: on failure it does a bare return, which a function with a result cannot use.
QByteArray fixture(const QString& relativePath)
{
    QFile file(Orbel::Test::testDataFolder() + QLatin1Char('/') + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(relativePath));
    return file.readAll();
}

// Appends the low 16 bits, low byte first, and drops anything above them: 0x041B becomes the bytes
// 1B 04.
void putLe16(QByteArray& out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// Writes the low word and then the high word, so the four bytes come out in little-endian order:
// 0x9AC6CDD7 becomes D7 CD C6 9A.
void putLe32(QByteArray& out, quint32 value)
{
    putLe16(out, int(value & 0xFFFF));
    putLe16(out, int(value >> 16));
}

// A placeable metafile of the given bounding box and units per inch that
// draws one rectangle over it.
QByteArray placeableMetafile(int width, int height, int unitsPerInch)
{
    // The file is built in three parts, joined at the end as placeable header, standard header and
    // records. They are kept apart because the checksum covers only the first part and the
    // standard header has to state the length of the third.
    QByteArray header;
    putLe32(header, 0x9AC6CDD7u);
    putLe16(header, 0);
    putLe16(header, 0);
    putLe16(header, 0);
    // Left and top were written as 0, so the width and height serve directly as the right and
    // bottom edges. Each is a 16-bit field, which limits callers to 32767 if the value is to stay
    // positive when read as signed.
    putLe16(header, width);
    putLe16(header, height);
    putLe16(header, unitsPerInch);
    putLe32(header, 0);
    quint16 checksum = 0;
    // The checksum is the XOR of the ten little-endian words written so far, 20 bytes, so the
    // header must be complete but for the checksum itself. The even length keeps i + 1 in range,
    // and the uchar casts stop bytes of 0x80 and above from being sign-extended into the other
    // half of the word.
    for (int i = 0; i < header.size(); i += 2)
        checksum ^= quint16(uchar(header[i]) | (uchar(header[i + 1]) << 8));
    putLe16(header, checksum);

    QByteArray records;
    // Rectangle: size 7 words, function 0x041B, bottom, right, top, left.
    putLe32(records, 7);
    putLe16(records, 0x041B);
    // The metafile format stores a record's parameters in reverse order, so the bottom edge comes
    // first and the left edge last.
    putLe16(records, height);
    putLe16(records, width);
    putLe16(records, 0);
    putLe16(records, 0);
    // End of file.
    putLe32(records, 3);
    putLe16(records, 0);

    // Sizes in this header count 16-bit words, not bytes: the 9 below is the header's own 18
    // bytes.
    QByteArray standard;
    putLe16(standard, 1);
    putLe16(standard, 9);
    putLe16(standard, 0x0300);
    // The total covers this header and the records but not the placeable header: 18 + 20 bytes
    // make 19 words.
    putLe32(standard, quint32((18 + records.size()) / 2));
    putLe16(standard, 0);
    // The size in words of the largest record, here the rectangle's 7 against 3 for the end
    // record. It has to grow if a longer record is added above.
    putLe32(standard, 7);
    putLe16(standard, 0);
    return header + standard + records;
}

// Reads one image from memory with the format named outright, so neither a suffix nor content
// detection plays a part. A failure shows as a null image. The reason goes to error when the
// caller passes a pointer for it.
QImage readBuffer(const QByteArray& data, const QByteArray& format, QImageReader::ImageReaderError* error = nullptr)
{
    // Declared before the reader, which only borrows it, so that the buffer is destroyed last.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QImage image = reader.read();
    // The reader's error is meaningful only after read() has run, so it is fetched here and not
    // earlier.
    if (error)
        *error = reader.error();
    return image;
}

// Pixels of an image and the colours they must have.
using PixelChecks = QList<QPair<QPoint, QColor>>;

// Finds the registered plugin object of the given class, or returns null when there is none. Qt
// keeps ownership, so callers must not delete the result. It finds nothing before
// registerImageIOPlugins() has run.
template<typename Plugin>
Plugin* staticPlugin()
{
    const QObjectList instances = QPluginLoader::staticInstances();
    for (QObject* instance : instances) {
        if (auto* plugin = qobject_cast<Plugin*>(instance))
            return plugin;
    }
    return nullptr;
}

} // namespace

// Qt Test calls initTestCase() first and then the other slots in the order of declaration, running
// each _data function before the slot it feeds. A failed check in initTestCase() keeps the rest
// from running.
class TestImageIOPlugins : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void registeredOnceInOrder();
    void formatsAndMimeTypesAreListed();
    void readBySuffix_data();
    void readBySuffix();
    void readByFormatName_data();
    void readByFormatName();
    void readByContent_data();
    void readByContent();
    void otherDataIsLeftToOtherReaders();
    void readOnWorkerThreads();
    void capabilitiesCompareExactKeys();
    void handlersRefuseWithoutDeviceFormatOrImage_data();
    void handlersRefuseWithoutDeviceFormatOrImage();
    void damagedDataFails_data();
    void damagedDataFails();
    void metafileSizeFromItsBoundingBox();
    void metafileUnderOnePixelReadsAsNullImage();
    void metafileCanReadLeavesTheDataAlone();
    void metafilesOfOtherShapes_data();
    void metafilesOfOtherShapes();
    void oversizedMetafileIsDrawnSmaller();
    void hostileMetafilesReadQuicklyOrFail_data();
    void hostileMetafilesReadQuicklyOrFail();

private:
    // Shared by the slots that need real files and removed along with the test object. Names recur
    // between rows, so a slot has to clear or overwrite what an earlier row left.
    QTemporaryDir m_dir;
};

void TestImageIOPlugins::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Registered twice on purpose: registeredOnceInOrder() then shows that the second call adds
    // nothing.
    registerImageIOPlugins();
    registerImageIOPlugins();
}

// Compares the complete list of class names, so a double registration, a changed order or a
// further static image plugin each makes it fail.
void TestImageIOPlugins::registeredOnceInOrder()
{
    QStringList classNames;
    const QList<QStaticPlugin> plugins = QPluginLoader::staticPlugins();
    for (const QStaticPlugin& plugin : plugins) {
        const QJsonObject metaData = plugin.metaData();
        // Static plugins of other kinds may be present in the process. The interface identifier
        // picks out the image format ones.
        if (metaData.value(QLatin1String("IID")).toString()
            == QLatin1String("org.qt-project.Qt.QImageIOHandlerFactoryInterface"))
            classNames << metaData.value(QLatin1String("className")).toString();
    }
    QCOMPARE(classNames, QStringList({"WMFImageIOPlugin", "PictImageIOPlugin", "SVGXImageIOPlugin"}));

    // One plugin object each, made once.
    auto* pict = staticPlugin<PictImageIOPlugin>();
    QVERIFY(pict);
    // A second lookup must yield the same pointer, which would not hold if each query created a
    // new plugin object.
    QCOMPARE(staticPlugin<PictImageIOPlugin>(), pict);
    QVERIFY(staticPlugin<WMFImageIOPlugin>());
    QVERIFY(staticPlugin<SVGXImageIOPlugin>());

    const QList<QStaticPlugin> all = QPluginLoader::staticPlugins();
    auto pictPlugin = std::find_if(all.begin(), all.end(), [](const QStaticPlugin& p) {
        return p.metaData().value(QLatin1String("className")).toString() == QLatin1String("PictImageIOPlugin");
    });
    QVERIFY(pictPlugin != all.end());
    // Qt wraps a plugin's own JSON in an outer object beside IID and className, hence the extra
    // step through "MetaData" to reach the keys.
    const QJsonObject keys = pictPlugin->metaData().value(QLatin1String("MetaData")).toObject();
    QCOMPARE(keys.value(QLatin1String("Keys")).toVariant().toStringList(), QStringList({"pict", "pct"}));
    QCOMPARE(keys.value(QLatin1String("MimeTypes")).toVariant().toStringList(),
             QStringList({"image/pict", "image/pct"}));
}

// The lists QImageReader reports are put together from plugin metadata, so this covers the Keys
// and MimeTypes entries of all three plugins.
void TestImageIOPlugins::formatsAndMimeTypesAreListed()
{
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const char* format : {"wmf", "pict", "pct", "svgx"})
        QVERIFY2(formats.contains(format), format);
    const QList<QByteArray> mimeTypes = QImageReader::supportedMimeTypes();
    for (const char* mimeType : {"image/wmf", "image/pict", "image/pct", "image/svgx"})
        QVERIFY2(mimeTypes.contains(mimeType), mimeType);
}

void TestImageIOPlugins::readBySuffix_data()
{
    QTest::addColumn<QString>("fixturePath");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("transparentCorner");

    // The expected size is worked out from the bounding box the metafile class reports, with the
    // fraction cut off by the int cast, instead of being written down as a fixed number.
    Orbel::Wmf::WinMetaFile metaFile;
    QVERIFY(metaFile.load(fixture(QStringLiteral("wmf/drawing.wmf"))));
    const QSize wmfSize(int(metaFile.bbox().width() / 28.346456692913385),
                        int(metaFile.bbox().height() / 28.346456692913385));

    // The drawing paints its own page background.
    QTest::newRow("wmf") << "wmf/drawing.wmf"
                         << "x.wmf" << wmfSize << false;
    QTest::newRow("pict") << "pict/v2shapes.pict"
                          << "x.pict" << QSize(120, 80) << true;
    QTest::newRow("pct") << "pict/v1shapes.pict"
                         << "x.pct" << QSize(100, 60) << true;
    QTest::newRow("suffix in capitals") << "pict/v1shapes.pict"
                                        << "X.PCT" << QSize(100, 60) << true;
    // An invalid QSize() means that the row makes no claim about the size. In
    // hostileMetafilesReadQuicklyOrFail() the same value means that reading must fail.
    QTest::newRow("svgx") << "svgx/sample.svgx"
                          << "x.svgx" << QSize() << true;
}

// Copies the fixture under the row's file name and lets QImageReader choose the plugin from there,
// so the suffix belongs to the row and not to the fixture: v1shapes.pict is read as x.pct, for
// example.
void TestImageIOPlugins::readBySuffix()
{
    QFETCH(QString, fixturePath);
    QFETCH(QString, fileName);
    QFETCH(QSize, size);
    QFETCH(bool, transparentCorner);

    const QString path = m_dir.filePath(fileName);
    // QFile::copy() refuses to overwrite. Where file names ignore case, x.pct and X.PCT are one
    // file, so the copy of an earlier row could otherwise stand in the way.
    QFile::remove(path);
    QVERIFY(QFile::copy(Orbel::Test::testDataFolder() + QLatin1Char('/') + fixturePath, path));

    QImageReader reader(path);
    QVERIFY(reader.canRead());
    // The reported format is in lower case even for a suffix in capitals: X.PCT has to give "pct".
    QCOMPARE(reader.format(), QFileInfo(fileName).suffix().toLower().toLatin1());
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    if (size.isValid())
        QCOMPARE(image.size(), size);
    // Pictures are drawn on a transparent ground.
    QVERIFY(image.hasAlphaChannel());
    if (transparentCorner)
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
}

void TestImageIOPlugins::readByFormatName_data()
{
    QTest::addColumn<QString>("fixturePath");
    QTest::addColumn<QByteArray>("format");

    QTest::newRow("wmf") << "wmf/plain.wmf" << QByteArray("wmf");
    QTest::newRow("pict") << "pict/v2shapes.pict" << QByteArray("pict");
    // The same picture as the row above under the plugin's second key, since both names lead to
    // one handler.
    QTest::newRow("pct") << "pict/v2shapes.pict" << QByteArray("pct");
    QTest::newRow("svgx") << "svgx/sample.svgx" << QByteArray("svgx");
}

void TestImageIOPlugins::readByFormatName()
{
    QFETCH(QString, fixturePath);
    QFETCH(QByteArray, format);

    // Starts at a value of its own that is only replaced if readBuffer() passes the reader's error
    // on.
    QImageReader::ImageReaderError error = QImageReader::UnknownError;
    const QImage image = readBuffer(fixture(fixturePath), format, &error);
    QVERIFY(!image.isNull());
    QVERIFY(!image.size().isEmpty());

    // QImage's own loading goes through the same readers.
    QVERIFY(!QImage::fromData(fixture(fixturePath), format.constData()).isNull());
}

void TestImageIOPlugins::readByContent_data()
{
    QTest::addColumn<QString>("fixturePath");
    QTest::addColumn<QByteArray>("format");

    QTest::newRow("placeable wmf") << "wmf/drawing.wmf" << QByteArray("wmf");
    QTest::newRow("plain wmf") << "wmf/plain.wmf" << QByteArray("wmf");
    QTest::newRow("pict version 1") << "pict/v1shapes.pict" << QByteArray("pict");
    QTest::newRow("pict version 2") << "pict/v2shapes.pict" << QByteArray("pict");
    QTest::newRow("svgx") << "svgx/sample.svgx" << QByteArray("svgx");
}

// Without a suffix of theirs, the data itself leads to the right reader.
void TestImageIOPlugins::readByContent()
{
    QFETCH(QString, fixturePath);
    QFETCH(QByteArray, format);

    // One suffix that none of the plugins claims and one name without any, so that only the
    // content can decide.
    for (const QString& fileName : {QStringLiteral("x.bin"), QStringLiteral("noSuffix")}) {
        const QString path = m_dir.filePath(fileName);
        QFile::remove(path);
        QVERIFY(QFile::copy(Orbel::Test::testDataFolder() + QLatin1Char('/') + fixturePath, path));
        QImageReader reader(path);
        // Asking for the format makes the reader probe the data. The read() that follows works on
        // the same reader, so probing must leave the device at its start.
        QCOMPARE(reader.format(), format);
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    }

    // A buffer has no file name at all, which leaves detection nothing but the bytes.
    QBuffer buffer;
    buffer.setData(fixture(fixturePath));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QCOMPARE(reader.format(), format);
    QVERIFY(!reader.read().isNull());
    QVERIFY(!QImage::fromData(fixture(fixturePath)).isNull());
}

// Data that is not ours under the PICT or SVGX suffix goes to the reader its
// content names; data nobody knows is an unsupported format. The metafile
// reader does not look at the data before reading: under its suffix, other
// data is its to refuse.
void TestImageIOPlugins::otherDataIsLeftToOtherReaders()
{
    const QString path = m_dir.filePath(QStringLiteral("png.pict"));
    QImage png(4, 4, QImage::Format_ARGB32);
    png.fill(Qt::red);
    // The format is named because the suffix .pict would not lead save() to the PNG writer.
    QVERIFY(png.save(path, "PNG"));
    QImageReader pngReader(path);
    const QImage image = pngReader.read();
    QCOMPARE(image.size(), QSize(4, 4));
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::red));

    for (const char* name : {"noise.pict", "noise.wmf", "noise.svgx", "noise.bin"}) {
        const QString noisePath = m_dir.filePath(QLatin1String(name));
        QFile noise(noisePath);
        QVERIFY(noise.open(QIODevice::WriteOnly));
        // 600 equal bytes that none of the three readers accepts as its own.
        noise.write(QByteArray(600, '\x5A'));
        // Closing flushes the bytes to disk before the reader opens the file by name.
        noise.close();
        QImageReader reader(noisePath);
        QVERIFY2(reader.read().isNull(), name);
        // The error tells how far the reader got. InvalidDataError means a handler was chosen and
        // its read() failed; UnsupportedFormatError means no plugin took the data at all.
        QCOMPARE(reader.error(), QLatin1String(name).endsWith(QLatin1String(".wmf"))
                                     ? QImageReader::InvalidDataError
                                     : QImageReader::UnsupportedFormatError);
    }
}

// The readers draw on images, so they work off the GUI thread too.
void TestImageIOPlugins::readOnWorkerThreads()
{
    // Drawing with the wrong classes off the GUI thread may yield an image and merely print a
    // warning, so matching warnings are turned into failures.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QPixmap|QPainter|thread")));
    const QList<QByteArray> data = {fixture(QStringLiteral("wmf/drawing.wmf")),
                                    fixture(QStringLiteral("pict/v2shapes.pict")),
                                    fixture(QStringLiteral("svgx/sample.svgx"))};
    std::vector<std::unique_ptr<QThread>> threads;
    // Nine results, three for each sample. The list gets its full size now because the threads
    // hold pointers to its elements, and growing it later could move them.
    QList<QImage> images(data.size() * 3);
    for (qsizetype i = 0; i < images.size(); ++i) {
        const QByteArray bytes = data.at(i % data.size());
        QImage* target = &images[i];
        // The buffer and reader are created inside the thread that uses them. The bytes are
        // captured by value and the target is a separate element for each thread, so the threads
        // write to nothing in common.
        threads.emplace_back(QThread::create([bytes, target] {
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            *target = QImageReader(&buffer).read();
        }));
        threads.back()->start();
    }
    // Every thread must have finished before the images are looked at. The wait also makes their
    // writes visible to this thread.
    for (auto& thread : threads)
        QVERIFY(thread->wait(60000));
    for (qsizetype i = 0; i < images.size(); ++i) {
        QVERIFY(!images.at(i).isNull());
        // Index i and i % 3 come from the same sample: images 3 and 6 must equal image 0, so
        // running side by side must not change a single pixel.
        QCOMPARE(images.at(i), images.at(i % data.size()));
    }
}

// Calls the plugins directly, past QImageReader, which would normalise names and try other
// plugins. Keys are compared exactly, so "PICT" in capitals is refused, and so are the near misses
// "emf" and "svg".
void TestImageIOPlugins::capabilitiesCompareExactKeys()
{
    auto* pict = staticPlugin<PictImageIOPlugin>();
    auto* wmf = staticPlugin<WMFImageIOPlugin>();
    auto* svgx = staticPlugin<SVGXImageIOPlugin>();
    QVERIFY(pict && wmf && svgx);

    QCOMPARE(pict->capabilities(nullptr, "pict"), QImageIOPlugin::CanRead);
    QCOMPARE(pict->capabilities(nullptr, "pct"), QImageIOPlugin::CanRead);
    QCOMPARE(pict->capabilities(nullptr, "PICT"), QImageIOPlugin::Capabilities());
    // With neither a format nor a device there is nothing to judge by, and the answer has to be no
    // capability.
    QCOMPARE(pict->capabilities(nullptr, QByteArray()), QImageIOPlugin::Capabilities());
    QCOMPARE(pict->capabilities(nullptr, "wmf"), QImageIOPlugin::Capabilities());
    QCOMPARE(wmf->capabilities(nullptr, "wmf"), QImageIOPlugin::CanRead);
    QCOMPARE(wmf->capabilities(nullptr, "emf"), QImageIOPlugin::Capabilities());
    QCOMPARE(svgx->capabilities(nullptr, "svgx"), QImageIOPlugin::CanRead);
    QCOMPARE(svgx->capabilities(nullptr, "svg"), QImageIOPlugin::Capabilities());

    // Asked without a format, each plugin looks at the data, and only its own.
    QCOMPARE(pict->capabilities(nullptr, QByteArray()), QImageIOPlugin::Capabilities());
    const QByteArray samples[] = {fixture(QStringLiteral("wmf/drawing.wmf")),
                                  fixture(QStringLiteral("pict/v1shapes.pict")),
                                  fixture(QStringLiteral("svgx/sample.svgx"))};
    const QImageIOPlugin* plugins[] = {wmf, pict, svgx};
    // Checks all nine pairs of sample and plugin. Samples and plugins are listed in the same
    // order, so only the pairs with equal index may answer CanRead.
    for (int d = 0; d < 3; ++d) {
        QBuffer sample;
        sample.setData(samples[d]);
        sample.open(QIODevice::ReadOnly);
        for (int p = 0; p < 3; ++p) {
            const auto expected = p == d ? QImageIOPlugin::Capabilities(QImageIOPlugin::CanRead)
                                         : QImageIOPlugin::Capabilities();
            QCOMPARE(plugins[p]->capabilities(&sample, QByteArray()), expected);
            // Looking does not read.
            QCOMPARE(sample.pos(), qint64(0));
            // Someone else's format name is not taken up, whatever the data.
            QCOMPARE(plugins[p]->capabilities(&sample, "png"), QImageIOPlugin::Capabilities());
        }
    }

    QBuffer buffer;
    buffer.setData(fixture(QStringLiteral("pict/v1shapes.pict")));
    buffer.open(QIODevice::ReadOnly);
    // create() hands the handler over to the caller, hence the unique_ptr. The buffer stays with
    // this function and has to outlive both handlers.
    std::unique_ptr<QImageIOHandler> handler(pict->create(&buffer, "pct"));
    // QImageIOHandler is not a QObject, so qobject_cast, as used for the plugins, is not available
    // for it.
    QVERIFY(dynamic_cast<PictImageIOHandler*>(handler.get()));
    QCOMPARE(handler->device(), &buffer);
    QCOMPARE(handler->format(), QByteArray("pct"));
    QVERIFY(handler->canRead());
    // Made for data found by its content, under another suffix, the handler
    // reads under its own name.
    std::unique_ptr<QImageIOHandler> byContent(pict->create(&buffer, "bin"));
    QCOMPARE(byContent->format(), QByteArray("pict"));
    QVERIFY(byContent->canRead());
    // Reading only.
    QVERIFY(!handler->write(QImage(2, 2, QImage::Format_RGB32)));
    QVERIFY(!handler->supportsOption(QImageIOHandler::Size));
}

void TestImageIOPlugins::handlersRefuseWithoutDeviceFormatOrImage_data()
{
    QTest::addColumn<QString>("fixturePath");
    QTest::addColumn<QByteArray>("format");

    QTest::newRow("wmf") << "wmf/plain.wmf" << QByteArray("wmf");
    QTest::newRow("pict") << "pict/v2shapes.pict" << QByteArray("pict");
    QTest::newRow("svgx") << "svgx/sample.svgx" << QByteArray("svgx");
}

void TestImageIOPlugins::handlersRefuseWithoutDeviceFormatOrImage()
{
    QFETCH(QString, fixturePath);
    QFETCH(QByteArray, format);

    // Builds a bare handler with no device or format set, which lets each case below leave out or
    // spoil exactly one thing. Any format other than "wmf" and "pict" gives the SVGX handler.
    auto makeHandler = [&format]() -> std::unique_ptr<QImageIOHandler> {
        if (format == "wmf")
            return std::make_unique<WMFImageIOHandler>();
        if (format == "pict")
            return std::make_unique<PictImageIOHandler>();
        return std::make_unique<SVGXImageIOHandler>();
    };
    QBuffer buffer;
    buffer.setData(fixture(fixturePath));
    buffer.open(QIODevice::ReadOnly);
    QImage image;

    const auto noDevice = makeHandler();
    noDevice->setFormat(format);
    QVERIFY(!noDevice->canRead());
    QVERIFY(!noDevice->read(&image));

    const auto otherFormat = makeHandler();
    otherFormat->setDevice(&buffer);
    // The device holds data this handler can read, so the refusal can only come from the format
    // name.
    otherFormat->setFormat("png");
    QVERIFY(!otherFormat->canRead());
    QVERIFY(!otherFormat->read(&image));

    const auto noImage = makeHandler();
    noImage->setDevice(&buffer);
    noImage->setFormat(format);
    QVERIFY(!noImage->read(nullptr));
    // All cases share one buffer. The refusals must not have moved its position, or the good
    // handler below would start reading in the middle of the data.
    QCOMPARE(buffer.pos(), qint64(0));

    const auto good = makeHandler();
    good->setDevice(&buffer);
    good->setFormat(format);
    QVERIFY(good->canRead());
    QVERIFY(good->read(&image));
    QVERIFY(!image.isNull());
    QVERIFY(image.hasAlphaChannel());
    // One image only. (Handlers whose canRead() looks at the data count none
    // once it is read.)
    QVERIFY(good->imageCount() <= 1);
    QVERIFY(!good->jumpToNextImage());
}

void TestImageIOPlugins::damagedDataFails_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("format");

    const QByteArray wmf = fixture(QStringLiteral("wmf/drawing.wmf"));
    const QByteArray pict = fixture(QStringLiteral("pict/v2shapes.pict"));
    const QByteArray svgx = fixture(QStringLiteral("svgx/sample.svgx"));

    QTest::newRow("wmf empty") << QByteArray() << QByteArray("wmf");
    QTest::newRow("wmf cut short") << wmf.left(wmf.size() / 2) << QByteArray("wmf");
    QTest::newRow("wmf of other bytes") << pict << QByteArray("wmf");
    QTest::newRow("pict of 512 bytes") << pict.left(512) << QByteArray("pict");
    // Even one missing byte at the end must fail, rather than yield a picture drawn up to that
    // point.
    QTest::newRow("pict cut short") << pict.left(pict.size() - 1) << QByteArray("pct");
    QTest::newRow("svgx empty") << QByteArray() << QByteArray("svgx");
    // Dropping the first byte spoils the marker and leaves the rest of the file as it was.
    QTest::newRow("svgx without its marker") << svgx.mid(1) << QByteArray("svgx");
    QTest::newRow("svgx of plain svg") << fixture(QStringLiteral("svgx/sample.svg")) << QByteArray("svgx");
    QTest::newRow("svgx cut short") << svgx.left(svgx.size() / 2) << QByteArray("svgx");
    QTest::newRow("svgx whose bounds no int holds")
        << fixture(QStringLiteral("svgx/farviewbox.svgx")) << QByteArray("svgx");
}

// The format is named, so a handler is chosen whatever the data looks like and the failure comes
// from its read(). That is why every row expects InvalidDataError, including the empty ones, and
// not UnsupportedFormatError.
void TestImageIOPlugins::damagedDataFails()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, format);

    QImageReader::ImageReaderError error = QImageReader::UnknownError;
    QVERIFY(readBuffer(data, format, &error).isNull());
    QCOMPARE(error, QImageReader::InvalidDataError);
}

// The image is the bounding box at 72 dots per inch, truncated.
void TestImageIOPlugins::metafileSizeFromItsBoundingBox()
{
    // 2000 by 1000 units at 1440 per inch: 100 by 50 points.
    const QByteArray data = placeableMetafile(2000, 1000, 1440);
    Orbel::Wmf::WinMetaFile metaFile;
    QVERIFY(metaFile.load(data));
    const QSize expected(int(std::trunc(metaFile.bbox().width() / 28.346456692913385)),
                         int(std::trunc(metaFile.bbox().height() / 28.346456692913385)));
    // Checks the metafile class on its own against the nominal size. One pixel of slack is needed
    // because a box rounded slightly down, to 99.9 say, is truncated to 99.
    QVERIFY(qAbs(expected.width() - 100) <= 1 && qAbs(expected.height() - 50) <= 1);

    const QImage image = readBuffer(data, "wmf");
    QCOMPARE(image.size(), expected);
    // The rectangle covers the picture: its inside is painted.
    QCOMPARE(image.pixelColor(expected.width() / 2, expected.height() / 2).alpha(), 255);
}

// Half a point wide: the metafile loads, and its image has no pixels.
void TestImageIOPlugins::metafileUnderOnePixelReadsAsNullImage()
{
    const QByteArray data = fixture(QStringLiteral("wmf/tinyframe.wmf"));
    Orbel::Wmf::WinMetaFile metaFile;
    QVERIFY(metaFile.load(data));
    QVERIFY(metaFile.bbox().width() / 28.346456692913385 < 1);

    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // Uses the reader directly because readBuffer() returns only an image, and here a null image
    // goes with a successful read.
    QImageReader reader(&buffer, "wmf");
    QVERIFY(reader.canRead());
    // Starts out as a real image, so that the null image at the end proves read() replaced it.
    QImage image(4, 4, QImage::Format_ARGB32);
    QVERIFY2(reader.read(&image), qPrintable(reader.errorString()));
    QVERIFY(image.isNull());
}

// Asked for by name, the metafile handler takes any data; read() is where it
// finds out.
void TestImageIOPlugins::metafileCanReadLeavesTheDataAlone()
{
    QBuffer noise;
    noise.setData(QByteArray(600, '\x5A'));
    noise.open(QIODevice::ReadOnly);
    // Used without plugin or QImageReader, so the answers below are the handler's own.
    WMFImageIOHandler handler;
    handler.setDevice(&noise);
    handler.setFormat("wmf");
    QVERIFY(handler.canRead());
    QCOMPARE(noise.pos(), qint64(0));
    QImage image;
    QVERIFY(!handler.read(&image));
    QVERIFY(image.isNull());
}

void TestImageIOPlugins::metafilesOfOtherShapes_data()
{
    QTest::addColumn<QString>("fixturePath");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<PixelChecks>("pixels");

    const QColor transparent(0, 0, 0, 0);
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    const QColor black(0, 0, 0);
    const QColor yellow(255, 220, 0);
    // Without the placeable header, the viewport extent (400 by 300) is in
    // device units: the picture is that many pixels.
    QTest::newRow("viewport extent in device units")
        << "wmf/viewportext.wmf" << QSize(400, 300)
        << PixelChecks{{{100, 225}, blue},
                                        {{300, 75}, red},
                                        {{300, 225}, transparent},
                                        {{100, 75}, transparent}};
    // A window of 720 units on 72 pixels: pattern tiles stay 8 by 8 device
    // pixels from the image's corner, not a tenth of that from the window's.
    QTest::newRow("pattern brushes on device pixels")
        << "wmf/patternbrush.wmf" << QSize(72, 72)
        << PixelChecks{{{0, 0}, red},     {{3, 10}, red},     {{4, 10}, blue},
                                        {{7, 20}, blue},   {{8, 20}, red},     {{44, 30}, blue},
                                        {{10, 36}, yellow}, {{10, 40}, black}, {{60, 43}, black},
                                        {{60, 44}, yellow}, {{5, 71}, yellow}};
}

void TestImageIOPlugins::metafilesOfOtherShapes()
{
    QFETCH(QString, fixturePath);
    QFETCH(QSize, size);
    // The alias is needed for more than brevity: written out, the comma inside QPair<QPoint,
    // QColor> would split the macro's arguments.
    QFETCH(PixelChecks, pixels);

    const QImage image = readBuffer(fixture(fixturePath), "wmf");
    QCOMPARE(image.size(), size);
    for (const auto& [point, expected] : pixels) {
        const QColor actual = image.pixelColor(point);
        // For a transparent pixel only the alpha counts, since its colour channels cannot be seen.
        // Other pixels must match in every channel.
        const bool same = expected.alpha() == 0 ? actual.alpha() == 0 : actual == expected;
        QVERIFY2(same, qPrintable(QStringLiteral("(%1,%2) is %3, not %4")
                                      .arg(point.x())
                                      .arg(point.y())
                                      .arg(actual.name(QColor::HexArgb), expected.name(QColor::HexArgb))));
    }
}

void TestImageIOPlugins::oversizedMetafileIsDrawnSmaller()
{
    // 30000 by 10000 inches at one unit per inch.
    const QImage image = readBuffer(placeableMetafile(30000, 10000, 1), "wmf");
    QVERIFY(!image.isNull());
    QVERIFY(image.width() <= 16384 && image.height() <= 16384);
    // For this shape the pixel count is the tighter limit: 16384 by 5461 would be about 89 million
    // pixels, while 32 * 1024 * 1024 is about 33.5 million, reached near 10033 by 3344.
    QVERIFY(qint64(image.width()) * image.height() <= qint64(32) * 1024 * 1024);
    // The scale must be the same in both directions. Near that size, one pixel of rounding in the
    // height shifts the ratio by only about 0.001, well inside the tolerance.
    QVERIFY(qAbs(double(image.width()) / image.height() - 3.0) < 0.01);
}

// Metafiles found by testing from outside, read at their natural size: wide
// dashed pens that took minutes to draw, a bitmap whose colour table is
// shorter than its pixels need, and a frame whose box overflowed an int.
void TestImageIOPlugins::hostileMetafilesReadQuicklyOrFail_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<PixelChecks>("pixels");

    const QColor black(0, 0, 0);
    QTest::newRow("wide dashed pen")
        << "wmf/widedashpen.wmf" << QSize(999, 999) << PixelChecks{{{0, 0}, black}, {{998, 998}, black}};
    QTest::newRow("wide dashed pen, y stretched fifty times more than x")
        << "wmf/widedashstretched.wmf" << QSize(999, 999)
        << PixelChecks{{{0, 0}, black}, {{500, 500}, black}, {{998, 998}, black}};
    // 64 points, truncated: about four pixels a cell, the one colour of the
    // table, then a value past it.
    QTest::newRow("8-bit bitmap, one colour in its table")
        << "wmf/shorttable8.wmf" << QSize(63, 63)
        << PixelChecks{{{1, 1}, QColor(0, 160, 0)}, {{5, 1}, black}, {{61, 61}, black}};
    QTest::newRow("box beyond an int") << "wmf/farframe.wmf" << QSize() << PixelChecks();
}

// Each row must either give its exact size and pixels within the time limit or, when its size is
// invalid, fail with InvalidDataError.
void TestImageIOPlugins::hostileMetafilesReadQuicklyOrFail()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(PixelChecks, pixels);

    QImageReader::ImageReaderError error = QImageReader::UnknownError;
    Orbel::Test::ProcessorTimer timer;
    timer.start();
    const QImage image = readBuffer(fixture(file), "wmf", &error);
    // Taken right after the read, so the pixel checks below do not count towards the limit.
    const qint64 elapsed = timer.elapsed();
    // Returns before the time check, so a row that expects failure is not held to the limit.
    if (!size.isValid()) {
        QVERIFY(image.isNull());
        QCOMPARE(error, QImageReader::InvalidDataError);
        return;
    }
    QCOMPARE(image.size(), size);
    for (const auto& [at, color] : pixels)
        QVERIFY2(image.pixelColor(at) == color,
                 qPrintable(QStringLiteral("(%1, %2) is %3").arg(at.x()).arg(at.y()).arg(image.pixelColor(at).name())));
    // Checked last, so a wrong picture is reported as such before a slow one.
    QVERIFY2(elapsed < 2000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
}

// The class with Q_OBJECT is declared in this source file and not in a header, so its moc output
// has to be included below, after the class.
ORBEL_TEST_GUILESS_MAIN(TestImageIOPlugins)

#include "tst_imageioplugins.moc"
