// The preview cache over real files: what is cached is answered before the
// request returns, a reader reads only the rest and only one runs per file,
// remote and foreign files get no answer, missing files are cached empty, the
// cap drops the least recently used, a save drops the file's entries, and
// many files are read while the GUI thread keeps asking.
#include "docmanager/documentcachesingleton.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/xmldocimporter.h"
#include "format/xmlstreamdocexporter.h"
#include "model/document/documentobj.h"
#include "tests/docmanager/helper_services.h"
#include "windows/docwindow.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QSemaphore>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <memory>

using Orbel::DocMan::DocumentCacheSingleton;
using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::Test::DocManagerServices;

namespace {

// The three kinds or-ed into one mask, which is the form request() takes: a caller may name one
// kind or several in a single call.
constexpr int all = DocumentCacheSingleton::PreviewImage | DocumentCacheSingleton::PreviewPicture
    | DocumentCacheSingleton::MetaData;

// A native file with a preview image and the author's name.
bool writeMapWithPreview(const QString& path, const QString& author)
{
    // The document is built in memory from the sample bytes, given its author, and then exported
    // to path. The Boolean result covers both the import and the export, and every caller checks
    // it with QVERIFY before it makes a request.
    QByteArray bytes = Orbel::Test::nativeBytes(3);
    QBuffer buffer(&bytes);
    auto doc = std::make_unique<Orbel::Document::DocumentObj>();
    Orbel::Document::DocumentObj* target = doc.get();
    Orbel::Persistence::XMLDocImporter reader;
    if (!reader.Import(&buffer, path, target, false))
        return false;
    doc->setAuthor(author);
    Orbel::Persistence::XMLStreamDocExporter writer;
    // A new QPixmap has undefined pixels, so it is filled before the exporter gets it as mapImage.
    QPixmap preview(40, 30);
    preview.fill(Qt::darkCyan);
    writer.mapImage = preview;
    return writer.exportToFile(path, doc.get());
}

// Holds every free thread of the global pool until released, so that a
// reader started meanwhile waits in the queue.
class PoolBlocker
{
public:
    // Starts one blocking task per free thread and returns once all of them run. With 8 threads at
    // most and 2 busy, m_count is 6: six tasks each release m_started once, acquire(6) then
    // succeeds, and the six threads stay parked at m_gate. Threads busy at that moment are not
    // held, so the tests let earlier readers finish before they build a blocker.
    PoolBlocker()
    {
        QThreadPool* pool = QThreadPool::globalInstance();
        m_count = pool->maxThreadCount() - pool->activeThreadCount();
        for (int i = 0; i < m_count; ++i) {
            pool->start([this] {
                m_started.release();
                m_gate.acquire();
            });
        }
        // Waits for the tasks to report from their threads. From here on a reader handed to the
        // pool stays queued, so whatever a test counts next cannot come from it.
        m_started.acquire(m_count);
    }
    // A failed QCOMPARE returns from the test at once. Releasing here too lets the tasks end in
    // that case, or the pool would stay blocked for the tests that follow.
    ~PoolBlocker() { release(); }
    void release()
    {
        // One permit for each parked task. The count then goes to 0, so the destructor's call
        // after an explicit release() adds no permits.
        m_gate.release(m_count);
        m_count = 0;
    }

private:
    // m_started counts up as tasks begin, and m_gate hands out the permits to end. Both start at
    // zero, so each acquire() waits for its matching release().
    QSemaphore m_started;
    QSemaphore m_gate;
    int m_count = 0;
};

} // namespace

// Until every reader has finished and its queued answers have arrived.
#define WAIT_FOR_READERS()                                                                                              \
    do {                                                                                                               \
        QTRY_COMPARE_WITH_TIMEOUT(m_cache->runningReaders(), 0, 20000);                                                \
        QCoreApplication::processEvents();                                                                             \
    } while (false)

// Each test gets its own services, asks the cache through request(), and listens to its changed
// signals. A plain QCOMPARE right after a request proves an answer from the cache, because no
// event loop has run in between; QTRY_COMPARE waits for one that a reader delivers later. Where
// the two must be told apart for certain, a PoolBlocker keeps the reader queued meanwhile.
class TestPreviewCache : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void answers_data();
    void answers();
    void cachedKindsAnsweredAtOnce();
    void twoQuickRequestsShareOneReader();
    void leastRecentlyUsedGoBeyondTheCap();
    void aSaveDropsTheFilesEntries();
    void manyFilesWhileTheGuiKeepsAsking();

private:
    // Goes through m_services, so it works only between init() and cleanup().
    QString path(const QString& name) const { return QDir(m_services->documentsFolder()).filePath(name); }
    std::unique_ptr<DocManagerServices> m_services;
    // Not owned: init() takes it from the singleton once the services stand, and cleanup() clears
    // it before they go.
    DocumentCacheSingleton* m_cache = nullptr;
};

void TestPreviewCache::init()
{
    m_services = std::make_unique<DocManagerServices>(true, true);
    m_cache = DocumentCacheSingleton::Instance();
}

void TestPreviewCache::cleanup()
{
    m_cache = nullptr;
    m_services.reset();
}

void TestPreviewCache::answers_data()
{
    QTest::addColumn<QString>("name"); // empty: a remote address
    QTest::addColumn<bool>("write");
    // Answered means that the signals come at all. The missing file has true here, with a null
    // image and an empty author as its answer.
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("hasPreview");
    QTest::addColumn<QString>("author");

    QTest::newRow("map") << "map.vlod" << true << true << true << "Ada";
    // The suffix must be recognised whatever its case.
    QTest::newRow("upper-case suffix") << "MAP.VLOD" << true << true << true << "Ada";
    QTest::newRow("template") << "plan.vlot" << true << true << true << "Ada";
    QTest::newRow("missing file, cached empty") << "gone.vlod" << false << true << false << "";
    // A complete map is written under this name, so it is the suffix and not the content that
    // denies it an answer.
    QTest::newRow("other suffix") << "map.txt" << true << false << false << "";
    QTest::newRow("remote address") << "" << false << false << false << "";
}

void TestPreviewCache::answers()
{
    QFETCH(QString, name);
    QFETCH(bool, write);
    QFETCH(bool, answered);
    QFETCH(bool, hasPreview);
    QFETCH(QString, author);

    const QUrl url = name.isEmpty() ? QUrl(QStringLiteral("https://example.com/map.vlod"))
                                    : QUrl::fromLocalFile(path(name));
    if (write)
        QVERIFY(writeMapWithPreview(path(name), QStringLiteral("Ada")));
    // The spies must exist before the request, since a cached answer is emitted inside request()
    // and would be missed.
    QSignalSpy images(m_cache, &DocumentCacheSingleton::previewImageChanged);
    QSignalSpy data(m_cache, &DocumentCacheSingleton::metaDataChanged);
    m_cache->request(url, DocumentCacheSingleton::PreviewImage | DocumentCacheSingleton::MetaData);
    if (!answered) {
        // No reader was started: nothing can answer later.
        QCOMPARE(m_cache->runningReaders(), 0);
        QCOMPARE(images.count() + data.count(), 0);
        // A refused address leaves no entry behind, unlike the missing file, which is remembered
        // as empty.
        QCOMPARE(m_cache->cachedCount(DocumentCacheSingleton::MetaData), 0);
        return;
    }
    QTRY_COMPARE(images.count(), 1);
    QTRY_COMPARE(data.count(), 1);
    QCOMPARE(images.at(0).at(0).toUrl(), url);
    // One comparison serves both cases: a real preview must not be null, and the missing file must
    // deliver a null image.
    QCOMPARE(!images.at(0).at(1).value<QImage>().isNull(), hasPreview);
    QCOMPARE(data.at(0).at(1).value<Orbel::DocLib::DocMetaData>().author(), author);
    WAIT_FOR_READERS();
    // Now from the cache, before the request returns.
    m_cache->request(url, DocumentCacheSingleton::MetaData);
    // One answer came from the reader and the second from inside this request(), as no events were
    // processed since.
    QCOMPARE(data.count(), 2);
    QCOMPARE(m_cache->runningReaders(), 0);
}

void TestPreviewCache::cachedKindsAnsweredAtOnce()
{
    QVERIFY(writeMapWithPreview(path(QStringLiteral("map.vlod")), QStringLiteral("Ada")));
    const QUrl url = QUrl::fromLocalFile(path(QStringLiteral("map.vlod")));
    // Puts the image alone into the cache, so that the next request is half cached.
    m_cache->request(url, DocumentCacheSingleton::PreviewImage);
    WAIT_FOR_READERS();

    // Created after the first answer, so they count what the second request brings and nothing
    // earlier.
    QSignalSpy images(m_cache, &DocumentCacheSingleton::previewImageChanged);
    QSignalSpy pictures(m_cache, &DocumentCacheSingleton::previewPictureChanged);
    PoolBlocker blocker;
    m_cache->request(url, DocumentCacheSingleton::PreviewImage | DocumentCacheSingleton::PreviewPicture);
    // The image at once; a reader for the picture only.
    QCOMPARE(images.count(), 1);
    QCOMPARE(pictures.count(), 0);
    // A reader counts as running from the moment it is queued, here while all pool threads are
    // held.
    QCOMPARE(m_cache->runningReaders(), 1);
    blocker.release();
    QTRY_COMPARE(pictures.count(), 1);
    WAIT_FOR_READERS();
    // Still 1: the reader did not send the cached image a second time.
    QCOMPARE(images.count(), 1);
}

void TestPreviewCache::twoQuickRequestsShareOneReader()
{
    QVERIFY(writeMapWithPreview(path(QStringLiteral("map.vlod")), QStringLiteral("Ada")));
    const QUrl url = QUrl::fromLocalFile(path(QStringLiteral("map.vlod")));
    QSignalSpy images(m_cache, &DocumentCacheSingleton::previewImageChanged);
    QSignalSpy data(m_cache, &DocumentCacheSingleton::metaDataChanged);
    {
        // The inner scope ends the blocker. Both requests are therefore made before the reader can
        // begin.
        PoolBlocker blocker;
        m_cache->request(url, DocumentCacheSingleton::PreviewImage);
        m_cache->request(url, DocumentCacheSingleton::PreviewImage | DocumentCacheSingleton::MetaData);
        QCOMPARE(m_cache->runningReaders(), 1);
    }
    WAIT_FOR_READERS();
    // The image was asked for twice but is announced once, while the metadata that only the second
    // request named arrives from the same reader.
    QCOMPARE(images.count(), 1);
    QCOMPARE(data.count(), 1);
    QCOMPARE(m_cache->cachedCount(DocumentCacheSingleton::PreviewImage), 1);
}

void TestPreviewCache::leastRecentlyUsedGoBeyondTheCap()
{
    // Missing files are cached empty: no file is read here.
    const int cap = DocumentCacheSingleton::maxEntriesPerKind;
    auto urlOf = [this](int i) { return QUrl::fromLocalFile(path(QStringLiteral("gone%1.vlod").arg(i))); };
    // Fills the cache exactly to the cap with gone0 to gone(cap-1), so nothing has to be dropped
    // yet.
    for (int i = 0; i < cap; ++i)
        m_cache->request(urlOf(i), DocumentCacheSingleton::MetaData);
    WAIT_FOR_READERS();
    QCOMPARE(m_cache->cachedCount(DocumentCacheSingleton::MetaData), cap);
    // The readers stored in any order: use them in a known one, the first
    // twice, so that the second is the oldest.
    QSignalSpy data(m_cache, &DocumentCacheSingleton::metaDataChanged);
    for (int i = 0; i < cap; ++i)
        m_cache->request(urlOf(i), DocumentCacheSingleton::MetaData);
    m_cache->request(urlOf(0), DocumentCacheSingleton::MetaData);
    // One answer per call, all without an event loop, shows that every entry was still cached. The
    // order of use is now 1, 2, up to cap-1, then 0.
    QCOMPARE(data.count(), cap + 1);
    // One entry too many: number 1 has to go, and the count below stays at the cap.
    m_cache->request(urlOf(cap), DocumentCacheSingleton::MetaData);
    WAIT_FOR_READERS();
    QCOMPARE(m_cache->cachedCount(DocumentCacheSingleton::MetaData), cap);
    data.clear();
    PoolBlocker blocker;
    m_cache->request(urlOf(0), DocumentCacheSingleton::MetaData);
    // Number 0 survived because its second use moved it behind the others; dropping by age of
    // storing could have removed it.
    QCOMPARE(data.count(), 1);
    m_cache->request(urlOf(1), DocumentCacheSingleton::MetaData);
    // Not cached any more: a reader answers.
    QCOMPARE(data.count(), 1);
    QCOMPARE(m_cache->runningReaders(), 1);
    blocker.release();
    WAIT_FOR_READERS();
    // After clear(), one answer came from the cache for number 0 and one from the reader for
    // number 1.
    QCOMPARE(data.count(), 2);
}

void TestPreviewCache::aSaveDropsTheFilesEntries()
{
    const QString file = path(QStringLiteral("saved.vlod"));
    QVERIFY(writeMapWithPreview(file, QStringLiteral("Ada")));
    const QUrl url = QUrl::fromLocalFile(file);
    // Caches all kinds with the author Ada, the stale state that the save has to remove.
    m_cache->request(url, all);
    WAIT_FOR_READERS();

    Orbel::DocWindowMan::DocWindow* window = Orbel::Test::fileWindow(m_services->manager(), file);
    QVERIFY(window);
    Orbel::Document::DocumentObj* doc = Orbel::Test::documentOf(window);
    doc->setAuthor(QStringLiteral("Grace"));
    QVERIFY(m_services->manager()->saveWindowDocument(window));

    QSignalSpy data(m_cache, &DocumentCacheSingleton::metaDataChanged);
    PoolBlocker blocker;
    m_cache->request(url, DocumentCacheSingleton::MetaData);
    // Had the old entry stayed, it would have been answered inside request() and the count would
    // be 1.
    QCOMPARE(data.count(), 0);
    QCOMPARE(m_cache->runningReaders(), 1);
    blocker.release();
    QTRY_COMPARE(data.count(), 1);
    QCOMPARE(data.at(0).at(1).value<Orbel::DocLib::DocMetaData>().author(), QStringLiteral("Grace"));
    WAIT_FOR_READERS();
}

void TestPreviewCache::manyFilesWhileTheGuiKeepsAsking()
{
    constexpr int files = 200;
    QList<QUrl> urls;
    for (int i = 0; i < files; ++i) {
        const QString file = path(QStringLiteral("many%1.vlod").arg(i));
        // Numbers 0, 10, up to 190 get a preview and an author, 20 files in all; the other 180 are
        // plain sample bytes.
        if (i % 10 == 0)
            QVERIFY(writeMapWithPreview(file, QStringLiteral("Author %1").arg(i)));
        else
            QVERIFY(Orbel::Test::writeFile(file, Orbel::Test::nativeBytes(2)));
        urls.append(QUrl::fromLocalFile(file));
    }
    // A set, because each file is asked for three times and may be answered as often; what counts
    // is that none is left out.
    QSet<QUrl> answered;
    // Queued, so even an answer given inside request() reaches the set through the event loop,
    // like those of the readers.
    connect(m_cache, &DocumentCacheSingleton::metaDataChanged, this,
            [&answered](const QUrl& url, const Orbel::DocLib::DocMetaData&) { answered.insert(url); },
            Qt::QueuedConnection);
    for (int round = 0; round < 3; ++round) {
        for (const QUrl& url : std::as_const(urls)) {
            m_cache->request(url, all);
            // Lets finished readers deliver between two requests, so that later rounds meet files
            // that are cached, still being read or waiting.
            QCoreApplication::processEvents();
        }
    }
    QTRY_COMPARE_WITH_TIMEOUT(int(answered.size()), files, 30000);
    WAIT_FOR_READERS();
    // Files without a preview hold an entry as well, so both kinds reach 200. This needs a cap of
    // at least 200 entries per kind, or the oldest would have been dropped.
    QCOMPARE(m_cache->cachedCount(DocumentCacheSingleton::PreviewImage), files);
    QCOMPARE(m_cache->cachedCount(DocumentCacheSingleton::MetaData), files);
}

QTEST_MAIN(TestPreviewCache)
#include "tst_previewcache.moc"
