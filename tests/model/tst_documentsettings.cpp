/*
 * Checks how document settings are written to XML, read back, copied and followed for changes,
 * along with the settings watcher and the document options kept in a variable store. Most tests
 * use settings without a document from freeSettings(), turn them into text with written() and into
 * elements with parsed(), and compare the results or feed them to readDom(). Settings that belong
 * to a document also pass on the changes of their styles, which signal spies and recorded orders
 * verify. The singletons live for the whole run, so a test that changes the features or the stored
 * variables has to put them back or clear them first.
 */
#include "core/features/featuremanager.h"
#include "core/uiutil/binarytext.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/rootnode.h"
#include "model/settings/documentoptionscontainer.h"
#include "model/settings/documentprintsettings.h"
#include "model/settings/documentsettings.h"
#include "model/settings/documentsettingswatcher.h"
#include "model/style/ideamapstyle.h"
#include "model/style/imagestyle.h"
#include "model/style/testwrightstyle.h"
#include "model/style/textviewstyle.h"
#include "model/style/webexportstyle.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QDomDocument>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::FeatureMan::FeatureManager;
using Orbel::FeatureMan::Features;

namespace {

using Types = DocumentSettings::StyleTypes;

// Settings with no document. They read, write and copy like others but do not report changes of
// their styles, as freeSettingsRecordNothing() checks.
std::unique_ptr<DocumentSettings> freeSettings()
{
    return std::make_unique<DocumentSettings>(nullptr, nullptr, nullptr);
}

// Returns a complete XML document, so that parsed() can take it as it is. The types limit which
// styles are written.
QString written(const DocumentSettings& settings, Types types = DocumentSettings::AllStyleTypes)
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeStartDocument();
    settings.writeXml(&writer, types);
    writer.writeEndDocument();
    return text;
}

QDomDocument parsed(const QString& xml)
{
    QDomDocument document;
    document.setContent(xml);
    return document;
}

// Keeps the document order, which the callers compare, and passes over text and comments between
// the elements.
QStringList childTags(const QDomElement& element)
{
    QStringList tags;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        tags << child.tagName();
    return tags;
}

// The 12 x 8 size matters: previewRules() tells this picture from its 3 x 3 one by size alone.
QImage sampleImage()
{
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(QColor(20, 120, 220));
    // The painter is a temporary and ends with this statement, so the painting is finished before
    // the image is returned.
    QPainter(&image).fillRect(3, 2, 4, 4, Qt::yellow);
    return image;
}

QString z64Of(const QImage& image, const char* format)
{
    return Orbel::UIUtil::imageToCompressedBase64(&image, QString::fromLatin1(format));
}

// A z64 text whose declared length is beyond any payload we accept.
QString oversizedZ64()
{
    // qCompress() puts the unpacked length in front as four bytes, highest first. For 64 bytes
    // that is 00 00 00 40; the two changes below make it 7f ff 00 40, a claim of 2147418176 bytes,
    // while the packed data stays as it was.
    QByteArray bytes = qCompress(QByteArray(64, 'x'));
    bytes[0] = char(0x7f);
    bytes[1] = char(0xff);
    return QString::fromLatin1(bytes.toBase64());
}

// A document variable holder with the signal the watcher listens to.
class VariableHolder : public QObject
{
    Q_OBJECT

public:
    // receivers() is protected in QObject, so the count has to be offered by the class itself.
    int listeners() const { return receivers(SIGNAL(variableChanged(int, const QString&))); }

signals:
    void variableChanged(int index, const QString& value);
};

} // namespace

class TestDocumentSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        FeatureManager::create();
        Orbel::DocLib::DocRegistrySingleton::create();
        // Begins with no features named. A test that adjusts them must return to this state,
        // because the manager is shared by all the tests.
        FeatureManager::readjust({}, {});
    }
    void cleanupTestCase() { Orbel::Util::Singleton::destroyAll(); }

    void styleTypeTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("types");
        // Nine keys for nine flags, and all of them together give 511, that is 2 to the power of
        // 9, less 1.
        QTest::newRow("all") << "idea;text;bib;pres;toc;image;webex;exam;table" << 511;
        QTest::newRow("one") << "table" << 256;
        QTest::newRow("none") << "" << 0;
    }
    // Checks both directions, so the order of the keys in the written text is fixed as well.
    void styleTypeTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, types);
        QCOMPARE(DocumentSettings::styleTypesToString(Types(types)), text);
        QCOMPARE(int(DocumentSettings::styleTypesFromString(text)), types);
    }

    void readsOnlyExactKeys()
    {
        // The empty part and the unknown "word" are skipped without spoiling the rest: 256 for
        // table and 1 for idea make 257. The order of the keys does not matter on reading.
        QCOMPARE(int(DocumentSettings::styleTypesFromString(QStringLiteral("table;;idea;word"))), 257);
        QCOMPARE(int(DocumentSettings::styleTypesFromString(QStringLiteral("Idea"))), 0);
    }

    void newSettingsWriteEveryStyle()
    {
        const auto settings = freeSettings();
        // The element stays usable after the temporary document is gone, because it holds its own
        // reference to the node.
        const QDomElement element = parsed(written(*settings)).documentElement();
        QCOMPARE(element.tagName(), QStringLiteral("DocumentSettings"));
        QCOMPARE(element.attribute(QStringLiteral("title")), QString());
        // attribute() also returns an empty string when the attribute is missing, so only
        // hasAttribute() proves that an empty description is written.
        QVERIFY(element.hasAttribute(QStringLiteral("description")));
        // The order is part of the check. PrintSettings is absent because the page set-up of new
        // settings is unchanged.
        QCOMPARE(childTags(element),
                 (QStringList{ "IdeaMapStyle", "BibStyle", "ImageStyle", "TextViewStyle", "TOCStyle",
                               "PresentationStyle", "WebExportStyle", "TestwrightStyle", "TableStyle" }));
        QCOMPARE(childTags(parsed(written(*settings, DocumentSettings::TextViewStyleType)).documentElement()),
                 QStringList{ "TextViewStyle" });
    }

    // The English localisation prints on Letter: a change of the default,
    // so the page set-up is saved.
    void englishLocalisationPrintsOnLetter()
    {
        // The feature has to be on before the settings are made, since the paper size is chosen
        // then.
        FeatureManager::readjust({ Features::DefaultLocalizationEN }, {});
        const auto settings = freeSettings();
        // Put back at once. The existing settings keep Letter, while those made at the end of this
        // test get A4 again.
        FeatureManager::readjust({}, {});
        QCOMPARE(settings->printSettings()->paperSize(), QPageSize::Letter);
        QVERIFY(settings->printSettings()->isDirty());
        const QStringList tags = childTags(parsed(written(*settings)).documentElement());
        // The nine styles and the page set-up, which comes last.
        QCOMPARE(tags.size(), 10);
        QCOMPARE(tags.last(), QStringLiteral("PrintSettings"));
        QCOMPARE(freeSettings()->printSettings()->paperSize(), QPageSize::A4);
    }

    void writesValidXmlWithAPreview()
    {
        const auto settings = freeSettings();
        // The ampersand and the angle brackets make the XML invalid unless the writer escapes
        // them.
        settings->setTitle(QStringLiteral("Tom & Jerry <draft>"));
        settings->setPreview(sampleImage());
        // A changed margin is what gets the page set-up written.
        settings->printSettings()->setMarginLeft(1.0);
        const QString xml = written(*settings);
        const QDomElement element = parsed(xml).documentElement();
        QCOMPARE(childTags(element).first(), QStringLiteral("Preview"));
        // One preview, nine styles and the page set-up.
        QCOMPARE(childTags(element).size(), 11);

        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        // The checks above have already run by now; only the outside check is left out when the
        // tool is missing.
        if (xmllint.isEmpty())
            QSKIP("xmllint (libxml2-utils) is not installed");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("settings.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(xml.toUtf8());
        // Closing writes out what is still buffered, so xmllint sees the whole file.
        file.close();
        QProcess lint;
        // With --noout the tool prints no copy of the document and reports through its exit code,
        // which is 0 for well-formed XML.
        lint.start(xmllint, { QStringLiteral("--noout"), path });
        QVERIFY(lint.waitForFinished());
        QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());
    }

    // Changes a few values away from their defaults, so that a value lost on the way shows up. The
    // last comparison, of the two written texts, covers everything else that is saved.
    void readsWhatItWrites()
    {
        const auto source = freeSettings();
        source->setTitle(QStringLiteral("Report"));
        source->setDescription(QStringLiteral("Styles of the report"));
        source->setPreview(sampleImage());
        source->textViewStyle()->setTextViewLineHeight(150);
        source->webExportStyle()->setAddLinks(true);

        const auto read = freeSettings();
        // Connected before the read, because the point is that reading a preview sends no
        // previewChanged().
        QSignalSpy previews(read.get(), &DocumentSettings::previewChanged);
        const Types types = read->readDom(parsed(written(*source)), DocumentSettings::AllStyleTypes);
        QCOMPARE(int(types), 511);
        QCOMPARE(read->title(), QStringLiteral("Report"));
        QCOMPARE(read->description(), QStringLiteral("Styles of the report"));
        // The decoder may choose another pixel format, so the picture is converted before the
        // pixels are compared.
        QCOMPARE(read->preview().convertToFormat(QImage::Format_RGB32), sampleImage());
        QCOMPARE(previews.size(), 0);
        QCOMPARE(read->textViewStyle()->textViewLineHeight(), 150);
        QVERIFY(read->webExportStyle()->addLinks());
        QCOMPARE(written(*read), written(*source));
    }

    // A file that does not give the title or description takes the first
    // style's; one that gives them empty keeps them empty, as every new
    // document writes them.
    void takesTheTitleFromTheFirstStyle_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::newRow("neither given") << "" << "map" << "the map";
        QTest::newRow("both given empty") << "title=\"\" description=\"\"" << "" << "";
        // The two attributes are decided separately: the title is given, if empty, and stays
        // empty, while the missing description comes from the map style.
        QTest::newRow("empty title, no description") << "title=\"\"" << "" << "the map";
    }

    void takesTheTitleFromTheFirstStyle()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, title);
        QFETCH(QString, description);
        const auto settings = freeSettings();
        // The root tag is spelt in another letter case and must still be found. The returned types
        // name the styles the file held, here two, not the nine that were asked for.
        const Types types = settings->readDom(
            parsed(QStringLiteral("<documentSETTINGS %1><IdeaMapStyle name=\"map\" description=\"the map\"/>"
                                  "<TableStyle name=\"tables\"/></documentSETTINGS>")
                       .arg(attributes)),
            DocumentSettings::AllStyleTypes);
        QCOMPARE(int(types), DocumentSettings::IdeaMapStyleType | DocumentSettings::TableStyleType);
        QCOMPARE(settings->title(), title);
        QCOMPARE(settings->description(), description);
    }

    // The file also holds a map style, but it was not asked for, so that style keeps its name
    // "default" and is missing from the returned types.
    void readsOnlyTheRequestedStyles()
    {
        const auto settings = freeSettings();
        const Types types = settings->readDom(
            parsed(QStringLiteral("<DocumentSettings><TableStyle name=\"tables\"/>"
                                  "<IdeaMapStyle name=\"map\"/></DocumentSettings>")),
            DocumentSettings::TableStyleType);
        QCOMPARE(int(types), int(DocumentSettings::TableStyleType));
        QCOMPARE(settings->ideaMapStyle()->name(), QStringLiteral("default"));
    }

    // Only the formats written and JPEG are decoded, and a picture that does
    // not decode leaves the preview as it was.
    void previewRules_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("replaced");
        const QString png = z64Of(sampleImage(), "PNG");
        // The type and the format are read in any letter case, but the encoding has to be exactly
        // "z64", as the rows below show.
        QTest::newRow("png") << "type=\"Image\" encoding=\"z64\" format=\"png\"" << png << true;
        QTest::newRow("PNG in capitals") << "type=\"image\" encoding=\"z64\" format=\"PNG\"" << png << true;
        QTest::newRow("jpg") << "type=\"image\" encoding=\"z64\" format=\"jpg\"" << z64Of(sampleImage(), "JPEG")
                             << true;
        QTest::newRow("Z64 in capitals") << "type=\"image\" encoding=\"Z64\" format=\"png\"" << png << false;
        QTest::newRow("not an image") << "type=\"icon\" encoding=\"z64\" format=\"png\"" << png << false;
        // The data is a real BMP picture, so the row shows that the format alone gets it refused.
        QTest::newRow("bmp") << "type=\"image\" encoding=\"z64\" format=\"bmp\"" << z64Of(sampleImage(), "BMP")
                             << false;
        QTest::newRow("declared length beyond the cap")
            << "type=\"image\" encoding=\"z64\" format=\"png\"" << oversizedZ64() << false;
        // Twenty base64 characters hold at most 15 bytes, so the text breaks off early in the
        // packed data.
        QTest::newRow("damaged") << "type=\"image\" encoding=\"z64\" format=\"png\"" << png.left(20) << false;
    }
    void previewRules()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, data);
        QFETCH(bool, replaced);
        const auto settings = freeSettings();
        // The old preview must differ in size from the sample, since the size is what the last
        // check goes by.
        QImage before(3, 3, QImage::Format_RGB32);
        before.fill(Qt::black);
        settings->setPreview(before);
        // Places the settings one level below the root and writes the preview tag in capitals;
        // both must be accepted for the rows that replace the picture.
        settings->readDom(parsed(QStringLiteral("<Orbel><DocumentSettings><PREVIEW %1><![CDATA[%2]]></PREVIEW>"
                                                "</DocumentSettings></Orbel>")
                                     .arg(attributes, data)),
                          DocumentSettings::AllStyleTypes);
        QCOMPARE(settings->preview().size(), replaced ? sampleImage().size() : before.size());
    }

    // Builds a PNG of a few bytes whose header claims 400 million pixels, about 1.6 GB at four
    // bytes each. The text is short, so a limit on its length would not stop it: the claimed
    // picture size has to be checked before decoding.
    void previewOfAHugePictureIsRefused()
    {
        QImage tiny(1, 1, QImage::Format_RGB32);
        tiny.fill(Qt::red);
        QByteArray png;
        Orbel::UIUtil::imageToByteArray(tiny, QStringLiteral("PNG"), &png);
        // Claim 20000 x 20000 in the header and mend its checksum.
        for (int offset : { 16, 20 }) {
            png[offset] = 0;
            png[offset + 1] = 0;
            png[offset + 2] = char(20000 >> 8);
            png[offset + 3] = char(20000 & 0xff);
        }
        // The checksum covers the four bytes of the chunk type and the 13 bytes of header data, so
        // 17 bytes from offset 12, without the length in front.
        const QByteArray chunk = png.mid(12, 17);
        quint32 crc = 0xffffffffu;
        for (const char byte : chunk) {
            crc ^= quint8(byte);
            // Standard CRC-32, one bit at a time from the lowest. The subtraction gives all ones
            // when the low bit is set and zero otherwise, so the constant is mixed in only for a
            // set bit.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        crc ^= 0xffffffffu;
        // Stored with the highest byte first: the shifts are 24, 16, 8 and 0.
        for (int i = 0; i < 4; ++i)
            png[29 + i] = char(crc >> (24 - 8 * i));

        QBuffer buffer(&png);
        buffer.open(QIODevice::ReadOnly);
        // Proves that the reader accepts the altered header. Without this, a wrong checksum could
        // cause the refusal and the test would still pass.
        QCOMPARE(QImageReader(&buffer, "png").size(), QSize(20000, 20000));

        const auto settings = freeSettings();
        settings->setPreview(sampleImage());
        settings->readDom(parsed(QStringLiteral("<DocumentSettings><Preview type=\"image\" encoding=\"z64\" "
                                                "format=\"png\"><![CDATA[%1]]></Preview></DocumentSettings>")
                                     .arg(Orbel::UIUtil::byteArrayToCompressedBase64(png))),
                          DocumentSettings::AllStyleTypes);
        QCOMPARE(settings->preview().size(), sampleImage().size());
    }

    // Gives the source a value in each area and checks which ones arrive. The image style is
    // copied, while the target keeps its own total time of 0 instead of 5 and its top margin of
    // 2.0 instead of 4.0.
    void copyLeavesTestwrightAndPrinting()
    {
        const auto source = freeSettings();
        source->setPreview(sampleImage());
        source->testwrightStyle()->readXmlString(QStringLiteral("<TestwrightStyle totaltime=\"5\"/>"));
        source->printSettings()->setMarginTop(4.0);
        source->imageStyle()->setDefaultImageSetName(QStringLiteral("chart"));

        const auto target = freeSettings();
        QSignalSpy previews(target.get(), &DocumentSettings::previewChanged);
        QSignalSpy changes(target.get(), &DocumentSettings::documentSettingsChanged);
        target->copyFrom(source.get());
        // The target has no document and does not follow its styles, so these signals come from
        // copyFrom() itself, one of each for the whole copy.
        QCOMPARE(previews.size(), 1);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(target->imageStyle()->defaultImageSetName(), QStringLiteral("chart"));
        QCOMPARE(target->testwrightStyle()->totalTime(), 0);
        QCOMPARE(target->printSettings()->marginTop(), 2.0);
    }

    void missingStyleIsReported()
    {
        const auto settings = freeSettings();
        delete settings->ideaMapStyle();
        // Asks twice because the warning must come on each call, not just the first.
        for (int call = 0; call < 2; ++call) {
            // Covers a single message and fails the test if that message never comes, so it is set
            // again for each call.
            QTest::ignoreMessage(QtWarningMsg, "Fatal: DocumentSettings object has no IdeaMapStyle");
            QCOMPARE(settings->ideaMapStyle(), nullptr);
        }
        const auto other = freeSettings();
        other->textViewStyle()->setHeaderLeft(QStringLiteral("x"));
        QTest::ignoreMessage(QtWarningMsg, "Fatal: DocumentSettings object has no IdeaMapStyle");
        settings->copyFrom(other.get());
        // The copy stops at the missing style, so a value in another style is not taken over
        // either.
        QCOMPARE(settings->textViewStyle()->headerLeft(), QString());
    }

    // A document's settings follow their styles from the start: one change
    // of a style is one signal of the style, then the kind's signal, then
    // documentSettingsChanged(). A read changes the style quietly and
    // leaves one connection.
    void followsItsStylesFromTheStart()
    {
        DocumentObj document;
        // Unlike the other tests, this one passes a document, and that is what makes the settings
        // follow their styles. The document is declared first so that it outlives them.
        DocumentSettings settings(&document, nullptr, nullptr);
        QStringList order;
        connect(settings.ideaMapStyle(), &IdeaMapStyle::showLocksChanged, this,
                [&order] { order << QStringLiteral("showLocksChanged"); });
        connect(&settings, &DocumentSettings::ideaMapStyleChanged, this,
                [&order] { order << QStringLiteral("ideaMapStyleChanged"); });
        connect(&settings, &DocumentSettings::documentSettingsChanged, this,
                [&order] { order << QStringLiteral("documentSettingsChanged"); });
        const bool shown = settings.ideaMapStyle()->showLocks();

        // Sets the opposite of the present value, so that it is a real change whatever the default
        // is.
        settings.ideaMapStyle()->setShowLocks(!shown);
        // The settings listened first.
        QCOMPARE(order, (QStringList{ "ideaMapStyleChanged", "documentSettingsChanged", "showLocksChanged" }));

        // Keeps the changed value in XML and then sets the old one again, so that the first read
        // has something to change.
        const QDomDocument element = parsed(written(settings));
        settings.ideaMapStyle()->setShowLocks(shown);
        order.clear();
        settings.readDom(element, DocumentSettings::AllStyleTypes);
        // The second read finds the value already in place and adds no signal, which is why one
        // entry is expected for both reads.
        settings.readDom(element, DocumentSettings::AllStyleTypes);
        QCOMPARE(settings.ideaMapStyle()->showLocks(), !shown);
        QCOMPARE(order, QStringList{ "showLocksChanged" });
        order.clear();
        // If each read had connected the style once more, the settings' signals would now appear
        // several times.
        settings.ideaMapStyle()->setShowLocks(shown);
        QCOMPARE(order, (QStringList{ "ideaMapStyleChanged", "documentSettingsChanged", "showLocksChanged" }));

        QSignalSpy printing(&settings, &DocumentSettings::printSettingsChanged);
        settings.printSettings()->setMarginBottom(3.0);
        // The value's signal and the dirty flag's.
        QCOMPARE(printing.size(), 2);
    }

    void freeSettingsRecordNothing()
    {
        const auto settings = freeSettings();
        settings->readDom(parsed(written(*settings)), DocumentSettings::AllStyleTypes);
        QSignalSpy changes(settings.get(), &DocumentSettings::documentSettingsChanged);
        // A real change of a style, which would be reported if these settings belonged to a
        // document.
        settings->textViewStyle()->setHeaderLeft(QStringLiteral("x"));
        QCOMPARE(changes.size(), 0);
    }

    void watcherListensToTheVariables()
    {
        VariableHolder holder;
        // Never deleted here: the holder becomes its parent and destroys it.
        auto* watcher = new DocumentSettingsWatcher(nullptr, &holder, QStringLiteral("DocumentSettingsWatcher"));
        QCOMPARE(watcher->parent(), &holder);
        QCOMPARE(watcher->objectName(), QStringLiteral("DocumentSettingsWatcher"));
        QCOMPARE(holder.listeners(), 1);
        // The watcher was given no document, so this checks that it copes with a change that it
        // cannot pass on.
        emit holder.variableChanged(3, QStringLiteral("value"));

        // A holder without the signal is watched for nothing, quietly.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        // QObject::connect() warns when a signal named by text does not exist. The pattern above
        // matches any such message, so the watcher has to find out first whether the signal is
        // there.
        QObject quiet;
        new DocumentSettingsWatcher(nullptr, &quiet, QStringLiteral("DocumentSettingsWatcher"));
    }

    // A document makes its settings and its watcher on first use and again
    // after they were deleted; its nodes reach the settings through it.
    void documentOwnsItsSettings()
    {
        // Declared outside the block, so that it can still be asked after the document is gone.
        QPointer<DocumentSettings> kept;
        {
            DocumentObj document;
            document.createDefaultNodes();
            DocumentSettings* settings = document.documentSettings();
            QVERIFY(settings);
            QCOMPARE(document.documentSettings(), settings);
            QCOMPARE(document.rootNode()->documentSettings(), settings);
            // The next call has to make new settings rather than return the deleted ones. The
            // addresses are not compared, because the new object may land in the same place.
            delete settings;
            kept = document.documentSettings();
            QVERIFY(kept);
            QCOMPARE(document.rootNode()->documentSettings(), kept.data());

            DocumentSettingsWatcher* watcher = document.settingsWatcher();
            QCOMPARE(watcher->objectName(), QStringLiteral("DocumentSettingsWatcher"));
            QCOMPARE(watcher->parent(), document.rootNode());
            QCOMPARE(document.settingsWatcher(), watcher);
        }
        // Settings that are only marked for deletion would still be alive here without this.
        Orbel::Test::flushDeferredDeletes();
        QVERIFY(!kept);

        // A root node outside a document has nowhere to get settings from and answers null.
        const RootNode loose;
        QCOMPARE(loose.documentSettings(), nullptr);
    }

    void documentOptions()
    {
        Orbel::Util::Settings::create();
        auto* store = Orbel::UIUtil::SettingsVariableContainerSingleton::create();
        // Values left by another test would hide the defaults checked here, because the store is
        // shared until cleanupTestCase().
        store->clearVariables();
        const DocumentOptionsContainer options(store, store->declarationTable());
        QCOMPARE(options.initialCanvasWidth(), 800);
        QCOMPARE(options.initialCanvasHeight(), 600);
        QCOMPARE(options.initialCanvasSize(), QSize(800, 600));
        QCOMPARE(options.defaultIdeaSize(), 100);
        QVERIFY(!DocumentOptionsContainer::defaultIdeaSizeVariable.isExported());
        QVERIFY(!DocumentOptionsContainer::defaultIdeaSizeVariable.isTransient());

        // Without a store the getters give 0 and not the declared defaults, so a caller cannot
        // take 0 for a stored size.
        const DocumentOptionsContainer withoutStore(nullptr, nullptr);
        QCOMPARE(withoutStore.initialCanvasWidth(), 0);
        QCOMPARE(withoutStore.initialCanvasHeight(), 0);
        QCOMPARE(withoutStore.defaultIdeaSize(), 0);
    }

    // A value already stored is not written again; without a store nothing
    // is written at all.
    void documentOptionsStoreChangesOnly()
    {
        Orbel::Util::Settings::create();
        auto* store = Orbel::UIUtil::SettingsVariableContainerSingleton::create();
        store->clearVariables();
        DocumentOptionsContainer options(store, store->declarationTable());
        // Done before the spy exists, so that signals from adding the variables are not counted.
        options.addVariables(true);
        QSignalSpy changes(store, qOverload<const QString&>(
                                      &Orbel::UIUtil::SettingsVariableContainerSingleton::variableChanged));

        // These three equal the defaults, so the setters must find nothing to write.
        options.setInitialCanvasWidth(800);
        options.setInitialCanvasHeight(600);
        options.setDefaultIdeaSize(100);
        QCOMPARE(changes.count(), 0);

        options.setInitialCanvasWidth(1024);
        options.setInitialCanvasHeight(700);
        options.setDefaultIdeaSize(120);
        QCOMPARE(changes.count(), 3);
        QCOMPARE(options.initialCanvasSize(), QSize(1024, 700));
        QCOMPARE(options.defaultIdeaSize(), 120);
        // Repeats the value just stored, which leaves the count at 3: the comparison is with the
        // present value, not the default.
        options.setDefaultIdeaSize(120);
        QCOMPARE(changes.count(), 3);

        DocumentOptionsContainer withoutStore(nullptr, nullptr);
        withoutStore.setDefaultIdeaSize(50);
        QCOMPARE(withoutStore.defaultIdeaSize(), 0);
    }

    // The tags must appear escaped, so that rich text shows them as text instead of applying them.
    void htmlTagsHelpNamesTheTagsThatWork()
    {
        const QString help = DocumentSettings::htmlTagsHelpText();
        QVERIFY(help.contains(QLatin1String("&lt;sub&gt;text&lt;/sub&gt;")));
        QVERIFY(help.contains(QLatin1String("&lt;sup&gt;text&lt;/sup&gt;")));
        QVERIFY(!help.contains(QLatin1String("subb")));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestDocumentSettings)
#include "tst_documentsettings.moc"
