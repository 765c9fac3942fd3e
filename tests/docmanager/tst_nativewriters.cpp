// The writers by exporter type, and the native forms they write: the plain
// document, the template, the blank template and the 16-bit form, each read
// back equal to its UTF-8 twin.
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "format/docexporter.h"
#include "format/xmldocimporter.h"
#include "format/xmldocxexporter.h"
#include "format/xmlstreamdocexporter.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/node.h"
#include "model/node/rootnode.h"
#include "tests/docmanager/helper_services.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

#include <memory>

using Orbel::Document::DocumentObj;
using Orbel::Persistence::DocExporter;
using Orbel::Persistence::XMLDocImporter;
using Orbel::Persistence::XMLDocXExporter;
using Orbel::Persistence::XMLStreamDocExporter;
using Orbel::Test::DocManagerServices;

namespace {

// Gives an empty array on failure, which then fails the checks on the first bytes of the file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads a written file into a new document. A failed import returns null, and the partly filled
// document is dropped.
std::unique_ptr<DocumentObj> readBack(const QString& path)
{
    auto doc = std::make_unique<DocumentObj>();
    QFile file(path);
    XMLDocImporter importer;
    // The file's own ids, so that two reads compare.
    importer.renewIds = false;
    DocumentObj* target = doc.get();
    if (!importer.Import(&file, path, target, false))
        return nullptr;
    return doc;
}

// The plain UTF-8 form of a document, without previews: what two equal
// documents write alike.
QByteArray plainBytes(DocumentObj* doc, bool structureOnly = false)
{
    // Everything that could differ between two equal documents is fixed here: layers on, previews
    // off, and always the same file name. With structureOnly the ideas are left out, as in the
    // blank template.
    XMLStreamDocExporter writer;
    writer.layersEnabled = true;
    writer.writePreviews = false;
    writer.structureOnly = structureOnly;
    QByteArray bytes;
    writer.exportToBuffer(&bytes, QStringLiteral("twin.vlod"), doc);
    return bytes;
}

// Walks the tree with a list used as a stack instead of recursion. Only idea nodes count, but the
// children of every node are followed. A document without a root node gives 0.
int ideaCount(DocumentObj* doc)
{
    int count = 0;
    QList<Orbel::Document::Node*> pending { doc->rootNode() };
    while (!pending.isEmpty()) {
        Orbel::Document::Node* node = pending.takeLast();
        if (!node)
            continue;
        if (qobject_cast<Orbel::Document::IdeaNode*>(node))
            ++count;
        pending.append(node->childNodes());
    }
    return count;
}

} // namespace

// The tests make writers by their type number, write small generated documents and read them back.
// The services are built anew for each row, which gives every row a folder to write in.
class TestNativeWriters : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void registeredWriters_data();
    void registeredWriters();
    void registryReplacesAndRemoves();
    void nativeFormsReadBack_data();
    void nativeFormsReadBack();
    void sixteenBitFollowsTheFeature();

private:
    std::unique_ptr<DocManagerServices> m_services;
};

void TestNativeWriters::init()
{
    m_services = std::make_unique<DocManagerServices>();
}

void TestNativeWriters::cleanup()
{
    m_services.reset();
}

void TestNativeWriters::registeredWriters_data()
{
    QTest::addColumn<int>("type");
    // Decides most of what is expected: an empty name means that the type is not registered and
    // create() returns null. The three flags after it are then not read.
    QTest::addColumn<QString>("writer"); // empty: none
    QTest::addColumn<bool>("templateFile");
    QTest::addColumn<bool>("blank");
    QTest::addColumn<bool>("trueUnicode");

    QTest::newRow("1 document") << 1 << "XMLStreamDocExporter" << false << false << false;
    QTest::newRow("2 16-bit") << 2 << "XMLStreamDocExporter" << false << false << true;
    QTest::newRow("3 template") << 3 << "XMLStreamDocExporter" << true << false << true;
    QTest::newRow("4 blank template") << 4 << "XMLStreamDocExporter" << true << true << true;
    QTest::newRow("35 zipped") << 35 << "XMLDocXExporter" << false << false << false;
    QTest::newRow("36 zipped template") << 36 << "XMLDocXExporter" << true << false << false;
    QTest::newRow("0") << 0 << QString() << false << false << false;
    QTest::newRow("5 html, not here") << 5 << QString() << false << false << false;
    QTest::newRow("13 names none") << 13 << QString() << false << false << false;
    QTest::newRow("16 automation") << 16 << QString() << false << false << false;
    QTest::newRow("30 pdf, by printing") << 30 << QString() << false << false << false;
    QTest::newRow("37") << 37 << QString() << false << false << false;
    QTest::newRow("-1") << -1 << QString() << false << false << false;
}

// Asks the registry in every way it offers about one type number, and the answers must agree with
// each other.
void TestNativeWriters::registeredWriters()
{
    QFETCH(int, type);
    QFETCH(QString, writer);
    QFETCH(bool, templateFile);
    QFETCH(bool, blank);
    QFETCH(bool, trueUnicode);

    QCOMPARE(DocExporter::isTypeRegistered(type), !writer.isEmpty());
    const std::unique_ptr<DocExporter> made = DocExporter::create(type, QStringLiteral("/tmp"));
    QCOMPARE(bool(made), !writer.isEmpty());
    // Of the types listed, just those with the stream writer need a map image; the zipped forms
    // and the unregistered numbers do not.
    QCOMPARE(DocExporter::typeNeedsMapImage(type), writer == QLatin1String("XMLStreamDocExporter"));
    QVERIFY(!DocExporter::typeNeedsImageMap(type));
    if (!made)
        return;
    QCOMPARE(made->name(), writer);
    // The two writers are separate classes with different settings, so the cast decides what can
    // be compared. For the zipped writer that is the template flag alone.
    if (auto* native = qobject_cast<XMLStreamDocExporter*>(made.get())) {
        QCOMPARE(native->templateFile, templateFile);
        // The blank template is the stream writer with structureOnly set; there is no class of its
        // own for it.
        QCOMPARE(native->structureOnly, blank);
        QCOMPARE(native->trueUnicode, trueUnicode);
    } else {
        auto* zipped = qobject_cast<XMLDocXExporter*>(made.get());
        QVERIFY(zipped);
        QCOMPARE(zipped->templateFile, templateFile);
    }
}

void TestNativeWriters::registryReplacesAndRemoves()
{
    // Type 13 is refused even with a working factory, and the refusal must leave nothing
    // registered.
    QVERIFY(!DocExporter::registerType(13, [](const QString&) { return std::make_unique<XMLDocXExporter>(); }));
    QVERIFY(!DocExporter::isTypeRegistered(13));

    QString folderSeen;
    // The factory runs when a writer is created and not when it is registered, and it receives the
    // folder given to create().
    QVERIFY(DocExporter::registerType(12, [&folderSeen](const QString& folder) {
        folderSeen = folder;
        return std::make_unique<XMLDocXExporter>();
    }));
    QVERIFY(DocExporter::isTypeRegistered(12));
    QVERIFY(DocExporter::create(12, QStringLiteral("/some/folder")));
    QCOMPARE(folderSeen, QStringLiteral("/some/folder"));
    // A null factory removes the entry. It has to be removed before the function ends, because the
    // lambda refers to the local folderSeen.
    QVERIFY(DocExporter::registerType(12, nullptr));
    QVERIFY(!DocExporter::isTypeRegistered(12));
    QVERIFY(!DocExporter::create(12, QString()));
}

void TestNativeWriters::nativeFormsReadBack_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("utf16");
    QTest::addColumn<bool>("blank");

    QTest::newRow("plain") << 1 << false << false;
    // Types 2, 3 and 4 are all written in 16 bits, so both templates expect UTF-16 although only
    // this row is named for it.
    QTest::newRow("16-bit") << 2 << true << false;
    QTest::newRow("template") << 3 << true << false;
    QTest::newRow("blank template") << 4 << true << true;
}

// Writes a document in one form and reads it back, then does the same with a plain UTF-8 twin.
// Both results are written once more in the plain form and must match byte for byte.
void TestNativeWriters::nativeFormsReadBack()
{
    QFETCH(int, type);
    QFETCH(bool, utf16);
    QFETCH(bool, blank);
    // Without this feature types 2 to 4 write UTF-8, as sixteenBitFollowsTheFeature() shows, and
    // the UTF-16 rows could not pass.
    QVERIFY(Orbel::FeatureMan::FeatureManager::isEnabled(Orbel::FeatureMan::Features::TrueUnicodeXML));

    // Titles outside Latin-1 and outside the basic plane (the generator's
    // words) must survive the 16-bit form.
    const std::unique_ptr<DocumentObj> source = Orbel::Bench::openedNative(Orbel::Test::nativeBytes(40));
    QVERIFY(source && ideaCount(source.get()) == 40);

    const QString path = m_services->root() + QStringLiteral("/form.vlod");
    const std::unique_ptr<DocExporter> writer = DocExporter::create(type, m_services->root());
    QVERIFY(writer);
    // The same setting as in plainBytes(); otherwise the file and its twin could differ in their
    // layers.
    writer->layersEnabled = true;
    QVERIFY(writer->exportToFile(path, source.get()));

    const QByteArray bytes = readFile(path);
    if (utf16) {
        QVERIFY2(bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"), bytes.left(8).toHex().constData());
        // Skips the two bytes of the byte order mark and counts in 16-bit units: a file of 1002
        // bytes gives 500 units.
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                                (bytes.size() - 2) / 2);
        QVERIFY2(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>")),
                 qPrintable(text.left(60)));
    } else {
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    }

    const std::unique_ptr<DocumentObj> read = readBack(path);
    QVERIFY(read);
    QCOMPARE(read->encoding(), utf16 ? QStringLiteral("UTF-16") : QStringLiteral("UTF-8"));
    // The blank template must come back without ideas, every other form with all 40 of the source.
    QCOMPARE(ideaCount(read.get()), blank ? 0 : 40);
    // The twin: the same document written in plain UTF-8 in the same form,
    // read back the same way.
    const QString twinPath = m_services->root() + QStringLiteral("/twin.vlod");
    QFile twin(twinPath);
    QVERIFY(twin.open(QIODevice::WriteOnly));
    QVERIFY(twin.write(plainBytes(source.get(), blank)) > 0);
    // Closing flushes the data to disk, which has to happen before readBack() opens the file under
    // its path.
    twin.close();
    const std::unique_ptr<DocumentObj> twinRead = readBack(twinPath);
    QVERIFY(twinRead);
    // The twin has been through a read as well, so anything that reading alone changes is the same
    // on both sides. Comparing with the source directly would not allow for that.
    const QByteArray expected = plainBytes(twinRead.get());
    QCOMPARE(ideaCount(twinRead.get()), blank ? 0 : 40);
    // Written without structureOnly even for the blank template, so an idea left in only one of
    // the two would show up here.
    QCOMPARE(plainBytes(read.get()), expected);
}

// The type numbers stay valid when the feature is off, but the encoding falls back to UTF-8.
void TestNativeWriters::sixteenBitFollowsTheFeature()
{
    const std::unique_ptr<DocumentObj> source = Orbel::Bench::openedNative(Orbel::Test::nativeBytes(3));
    QVERIFY(source);
    // Done before any writer is made, so both creating and writing happen with the feature off.
    // The next line confirms the state that the loop depends on.
    Orbel::FeatureMan::FeatureManager::readjust({ Orbel::FeatureMan::Features::SaveFile }, {});
    QVERIFY(!Orbel::FeatureMan::FeatureManager::isEnabled(Orbel::FeatureMan::Features::TrueUnicodeXML));

    // The three types that registeredWriters_data() lists with trueUnicode set. Only the XML
    // declaration is checked, so layers and content play no part.
    for (int type : { 2, 3, 4 }) {
        const std::unique_ptr<DocExporter> writer = DocExporter::create(type, QString());
        QVERIFY(writer);
        QByteArray bytes;
        QVERIFY(writer->exportToBuffer(&bytes, QStringLiteral("form.vlot"), source.get()));
        QVERIFY2(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), qPrintable(QString::number(type)));
    }
}

ORBEL_TEST_MAIN(TestNativeWriters)
#include "tst_nativewriters.moc"
