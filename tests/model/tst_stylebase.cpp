/*
 * Checks how the style classes and the print settings change, signal, copy, and pass through XML
 * as text, DOM or a stream writer. The smaller tests fix single rules on one or two styles. The
 * table-driven round trip handles objects as plain QObject pointers: each row brings functions to
 * make, change, write and read its class, so one body serves them all. A recorder connected to the
 * fresh object's change signals then shows which members the reading really touched.
 */
#include "model/settings/documentprintsettings.h"
#include "model/style/bibstyle.h"
#include "model/style/ideamapstyle.h"
#include "model/style/imagestyle.h"
#include "model/style/presentationstyle.h"
#include "model/style/tablestyle.h"
#include "model/style/testwrightstyle.h"
#include "model/style/textviewstyle.h"
#include "model/style/tocstyle.h"
#include "model/style/webexportstyle.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QFont>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>
#include <QXmlStreamWriter>

#include <functional>
#include <memory>

using namespace Orbel::Document;
namespace Enums = Orbel::Global::Enums;

namespace {

// Records the name of every change signal an object emits, in order.
class SignalRecorder : public QObject
{
    Q_OBJECT

public:
    // Finds the signals through the meta-object, so a style needs no list of them here.
    // methodCount() includes inherited methods, which is how nameChanged from the base is caught
    // as well as the subclass's own signals. Changes made before construction are not recorded.
    explicit SignalRecorder(QObject* source)
    {
        // Connecting by QMetaMethod needs a meta-method on both ends, so record has to stay a slot
        // with exactly this signature. Having no parameters, it fits signals with any arguments.
        const QMetaMethod record = metaObject()->method(metaObject()->indexOfSlot("record()"));
        const QMetaObject* meta = source->metaObject();
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            // The filter goes by suffix alone: a signal whose name does not end in "Changed" is
            // never recorded. objectNameChanged comes from QObject itself and says nothing about a
            // style.
            if (method.methodType() == QMetaMethod::Signal && method.name().endsWith("Changed")
                && method.name() != "objectNameChanged")
                connect(source, method, this, record);
        }
    }

    // Grows from construction on and is never cleared. Repeated signals stay as repeated entries,
    // so a member that signals twice is noticed.
    QStringList names;

public slots:
    // sender() and senderSignalIndex() are valid only while the slot runs because of a signal; a
    // direct call would have no sender to dereference. name() leaves out the parameter list, so
    // the tests compare bare names.
    void record() { names << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name()); }
};

using Factory = std::function<QObject*()>;
using Change = std::function<void(QObject*)>;
using Writer = std::function<QString(const QObject*)>;
using Reader = std::function<void(QObject*, const QString&)>;

// Wraps a change written for one class so that it fits the common Change column. T must be spelled
// out by the caller, because a lambda does not let the compiler deduce the std::function
// parameter.
template<typename T>
Change changeOf(std::function<void(T*)> change)
{
    // The cast is unchecked: T must be the class the same row's factory creates. The function is
    // captured by value, so the wrapper can outlive the row that built it.
    return [change](QObject* object) { change(static_cast<T*>(object)); };
}

// Common Writer for the style rows. The static cast is valid only for objects derived from
// StyleBase, so a row for another kind of class has to bring its own writer and reader.
QString styleText(const QObject* object)
{
    return static_cast<const StyleBase*>(object)->toXmlString();
}

// Counterpart of styleText, with the same precondition on the object's class.
void readStyleText(QObject* object, const QString& text)
{
    static_cast<StyleBase*>(object)->readXmlString(text);
}

// Shares its family with the application font set in initTestCase but differs in size (14 against
// 10), weight and slant, so a round trip has to carry all three.
QFont changedFont()
{
    QFont font(QStringLiteral("DejaVu Sans"), 14);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

// The base's own reading: one element, name and description only.
class PlainStyle : public StyleBase
{
public:
    PlainStyle()
        : StyleBase(nullptr, QStringLiteral("default"), QStringLiteral("Default style"))
    {
    }
    // The tag that readFromDom looks for; the documents in readsEveryElementOfItsNameInOrder must
    // use the same spelling.
    QString elementName() const override { return QStringLiteral("PlainStyle"); }
    Orbel::Util::VersionId styleVersion() const override { return Orbel::Util::VersionId("1.0.0"); }
};

// The result of setContent is dropped, so callers should pass well-formed XML. In chained calls
// such as parsed(xml).documentElement() the temporary document lives until the end of the full
// expression, long enough for the reading; an element kept longer needs a named document, as some
// tests have.
QDomDocument parsed(const QString& xml)
{
    QDomDocument document;
    document.setContent(xml);
    return document;
}

} // namespace

// Lets QTest::addColumn and QFETCH store these types. The declarations must stand outside the
// unnamed namespace because they specialize a global Qt template. The aliases need four different
// signatures: two equal ones would be the same type, declared twice.
Q_DECLARE_METATYPE(Factory)
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(Reader)

class TestStyleBase : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so a default-constructed QFont does not depend on the
    // settings of the machine.
    void initTestCase() { QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10)); }

    void namesChangeOnlyWhenDifferent()
    {
        TestwrightStyle style;
        QSignalSpy names(&style, &StyleBase::nameChanged);
        // Equal to the name a new style starts with, so the setter must stay silent.
        style.setName(QStringLiteral("default"));
        QCOMPARE(names.size(), 0);
        style.setName(QStringLiteral("exam"));
        QCOMPARE(names.size(), 1);
        // The spy accumulates over both calls, so entry 0 is the signal of the second setName, and
        // its argument is the new name.
        QCOMPARE(names.at(0).at(0).toString(), QStringLiteral("exam"));
    }

    void readsOnlyNameAndDescription()
    {
        TestwrightStyle style;
        SignalRecorder recorder(&style);
        // Each attribute tests something different: the name is new and must signal, the
        // description equals the current one and must not, and totaltime belongs to the subclass.
        // The tag X shows that the base reading does not check the element name.
        const QDomDocument document = parsed(QStringLiteral(
            "<X version=\"9.9.9\" name=\"mine\" description=\"Default style\" totaltime=\"5\"/>"));
        // The qualified call runs the base version even if the subclass overrides readDom; this is
        // why totalTime() is still 0 below.
        QVERIFY(style.StyleBase::readDom(document.documentElement()));
        QCOMPARE(style.name(), QStringLiteral("mine"));
        QCOMPARE(recorder.names, QStringList{ QStringLiteral("nameChanged") });
        QCOMPARE(style.totalTime(), 0);
        // An element without attributes still counts as read, and a missing attribute keeps the
        // current value instead of resetting it.
        QVERIFY(style.StyleBase::readDom(parsed(QStringLiteral("<X/>")).documentElement()));
        QCOMPARE(style.name(), QStringLiteral("mine"));
    }

    void readsEveryElementOfItsNameInOrder()
    {
        PlainStyle style;
        // The two elements lie at different depths, so the search must descend. The second has no
        // description, so "second" replaces the name while "one" survives from the first.
        style.readFromDom(parsed(QStringLiteral("<a><PlainStyle name=\"first\" description=\"one\"/>"
                                                "<b><PlainStyle name=\"second\"/></b></a>")));
        QCOMPARE(style.name(), QStringLiteral("second"));
        QCOMPARE(style.description(), QStringLiteral("one"));

        // The style's own element is read, not searched again below.
        PlainStyle nested;
        const QDomDocument document =
            parsed(QStringLiteral("<PlainStyle name=\"outer\"><PlainStyle name=\"inner\"/></PlainStyle>"));
        nested.readFromDom(document.documentElement());
        QCOMPARE(nested.name(), QStringLiteral("outer"));
    }

    void writesTheBaseAttributesFirst()
    {
        const TableStyle style;
        const QString xml = style.toXmlString();
        QVERIFY2(xml.startsWith(QLatin1String("<?xml version=\"1.0\"")), qPrintable(xml));
        // The blank after the description is part of the match: the table style's own attributes
        // must follow the base's in the same tag.
        QVERIFY2(xml.contains(QLatin1String(
                     "<TableStyle version=\"1.0.0\" name=\"default\" description=\"Default style\" ")),
                 qPrintable(xml));
    }

    void aWriterHandedInKeepsItsFormatting_data()
    {
        QTest::addColumn<bool>("formatted");
        QTest::newRow("unformatted") << false;
        QTest::newRow("formatted") << true;
    }

    void aWriterHandedInKeepsItsFormatting()
    {
        QFETCH(bool, formatted);
        const TableStyle style;
        QString text;
        QXmlStreamWriter writer(&text);
        writer.setAutoFormatting(formatted);
        // An open parent makes the style a nested element, as in a larger document, and gives the
        // formatted case a line break to write before it.
        writer.writeStartElement(QStringLiteral("Settings"));
        style.writeXml(&writer);
        QCOMPARE(writer.autoFormatting(), formatted);
        writer.writeEndElement();
        // Works in both directions: unformatted text may hold no line break at all, formatted text
        // must hold at least one. Comparing only the writer's flag would miss a style that
        // switched formatting on and back again.
        QCOMPARE(text.contains(QLatin1Char('\n')), formatted);
        // The style's own text stays indented.
        QVERIFY(style.toXmlString().contains(QLatin1String("\n<TableStyle ")));
    }

    void ignoresTextThatDoesNotParse_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::newRow("empty") << QString();
        // The tag is never closed, yet its attributes are readable. A reader that applied values
        // before the parse had succeeded would set the name to "x" and be caught.
        QTest::newRow("malformed") << QStringLiteral("<TestwrightStyle name=\"x\" totaltime=\"4\"");
    }
    void ignoresTextThatDoesNotParse()
    {
        QFETCH(QString, xml);
        TestwrightStyle style;
        SignalRecorder recorder(&style);
        style.readXmlString(xml);
        QCOMPARE(recorder.names, QStringList());
        QCOMPARE(style.name(), QStringLiteral("default"));
    }

    void acceptsItsElementOrAnOlderOne_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("accepted");
        // Version 5.0.0 is far above the style's own, which shows that the version does not matter
        // when the element itself has the right name. QTestData turns the plain literal into a
        // QString for the first column.
        QTest::newRow("own element") << "<TestwrightStyle version=\"5.0.0\"/>" << true;
        QTest::newRow("unrelated") << "<IdeaMapStyle version=\"1.2.0\"/>" << false;
        // The name matches only below the root, so the version decides: major 1 is above 0 and is
        // refused.
        QTest::newRow("child of version 1") << "<a><TestwrightStyle version=\"1.0.0\"/></a>" << false;
        // Only a major number up to the style's own (0) is accepted below.
        QTest::newRow("child of version 0.5") << "<a><TestwrightStyle version=\"0.5.0\"/></a>" << true;
        // A child that matches by name but states no version is refused, not treated as old.
        QTest::newRow("child without version") << "<a><TestwrightStyle/></a>" << false;
    }
    void acceptsItsElementOrAnOlderOne()
    {
        QFETCH(QString, xml);
        QFETCH(bool, accepted);
        QCOMPARE(TestwrightStyle().canReadDom(parsed(xml).documentElement()), accepted);
    }

    void copyKeepsTheVersion()
    {
        TableStyle source;
        source.setName(QStringLiteral("mine"));
        TableStyle copy;
        copy.copyFrom(&source);
        QCOMPARE(copy.name(), QStringLiteral("mine"));
        // The version is separate from the number written to XML: a table style writes 1.0.0, as
        // writesTheBaseAttributesFirst checks, while version() gives 0.0.0 here.
        QCOMPARE(copy.version().toString(), QStringLiteral("0.0.0"));
        // Copying from null must leave the style as it was, including the name copied before.
        copy.copyFrom(nullptr);
        QCOMPARE(copy.name(), QStringLiteral("mine"));
    }

    // A changed object written as text and read into a fresh one: the two
    // then write the same text, and the fresh one has signalled each
    // changed member once.
    void roundTrip_data()
    {
        // Rows must stream their values in this column order. Each change has to differ from the
        // default of a new object, or the expected signal never comes when the text is read.
        QTest::addColumn<Factory>("make");
        QTest::addColumn<Change>("change");
        QTest::addColumn<Writer>("write");
        QTest::addColumn<Reader>("read");
        QTest::addColumn<QStringList>("expectedSignals");

        QTest::newRow("IdeaMapStyle")
            << Factory([] { return new IdeaMapStyle; }) << changeOf<IdeaMapStyle>([](IdeaMapStyle* style) {
                   style->setName(QStringLiteral("mine"));
                   style->setShowLocks(false);
                   style->setAgeNoOfMins(60);
                   style->setDefaultLinkArrowStyle(Enums::ArrowFilled);
                   style->setConstantLinkWidthFactor(2.5);
                   style->setDefaultIdeaFont(changedFont());
                   style->setDefaultSubtreeLayout(Enums::Sandwich);
                   style->setDefaultIdeaUseAutomaticNoLineColor(false);
               })
            << Writer(styleText) << Reader(readStyleText)
            << QStringList{ "nameChanged", "showLocksChanged", "ageNoOfMinsChanged", "defaultLinkArrowStyleChanged",
                            "constantLinkWidthFactorChanged", "defaultIdeaFontChanged",
                            "defaultSubtreeLayoutChanged", "defaultIdeaUseAutomaticNoLineColorChanged" };

        QTest::newRow("TextViewStyle")
            << Factory([] { return new TextViewStyle; }) << changeOf<TextViewStyle>([](TextViewStyle* style) {
                   style->setLabelNumbersMaxLevel(5);
                   style->setBrokenLinkColor(QColor(0x12, 0x34, 0x56));
                   style->setTextViewHeadingColor(2, QColor(255, 0, 0));
                   style->setLevelType(1, QStringLiteral("part"));
                   style->setHeaderLeft(QStringLiteral("%title%"));
                   style->setParagraphStructureStyle(3);
                   style->setFooterFont(changedFont());
               })
            << Writer(styleText) << Reader(readStyleText)
            << QStringList{ "labelNumbersMaxLevelChanged", "brokenLinkColorChanged", "textViewHeadingColorChanged",
                            "levelTypesChanged", "headerLeftChanged", "paragraphStructureStyleChanged",
                            "footerFontChanged" };

        QTest::newRow("TOCStyle") << Factory([] { return new TOCStyle; })
                                  << changeOf<TOCStyle>([](TOCStyle* style) {
                                         style->setIncludeIdeaTypeInTOC(IdeaNodeTypes::Table, true);
                                         style->setIndentTOCLevel(true);
                                         // The names are compared as text, so the list below has
                                         // to repeat the signal's own spelling, which differs from
                                         // the setter's.
                                         style->setUseFullLabelNumberInTOC(false);
                                         style->setShowWordCountMaxLevel(4);
                                     })
                                  << Writer(styleText) << Reader(readStyleText)
                                  << QStringList{ "includeIdeaTypeInTOCChanged", "indentTOCLevelChanged",
                                                  "useFullLableNumberInTOCChanged", "showWordCountMaxLevelChanged" };

        QTest::newRow("PresentationStyle")
            << Factory([] { return new PresentationStyle; })
            << changeOf<PresentationStyle>([](PresentationStyle* style) {
                   style->setPresentationLoop(true);
                   style->setPresentationControlPanelPosition(Enums::PanelBottomRight);
                   style->setPresentationIconSize(Orbel::UIUtil::IconSizeEnum::Huge);
                   style->setPresentationHighlightCurrentIdeaColor(QColor(255, 0, 0));
                   style->setPresentationTextViewScalePercent(150);
               })
            << Writer(styleText) << Reader(readStyleText)
            << QStringList{ "presentationLoopChanged", "presentationControlPanelPositionChanged",
                            "presentationIconSizeChanged", "presentationHighlightCurrentIdeaColorChanged",
                            "presentationTextViewScalePercentChanged" };

        QTest::newRow("ImageStyle") << Factory([] { return new ImageStyle; })
                                    << changeOf<ImageStyle>([](ImageStyle* style) {
                                           style->setSameNumberStyles(false);
                                           style->setNumberStyle(Orbel::Util::NumberStyleRomanLower);
                                           style->setString(ImageStyle::InListMacro, QStringLiteral("%index%"));
                                           style->setDefaultImageSetName(QStringLiteral("photo"));
                                       })
                                    << Writer(styleText) << Reader(readStyleText)
                                    << QStringList{ "sameNumberStylesChanged", "numberStyleChanged",
                                                    "stringChanged", "defaultImageSetNameChanged" };

        QTest::newRow("TableStyle") << Factory([] { return new TableStyle; })
                                    << changeOf<TableStyle>([](TableStyle* style) {
                                           style->setDescription(QStringLiteral("mine"));
                                           // The trailing blank is part of the value; if writing
                                           // or reading trimmed it, the two texts would differ.
                                           style->setString(TableStyle::InTextConcat, QStringLiteral(", "));
                                           style->setDefaultTableSetName(QStringLiteral("list"));
                                       })
                                    << Writer(styleText) << Reader(readStyleText)
                                    << QStringList{ "descriptionChanged", "stringChanged",
                                                    "defaultTableSetNameChanged" };

        QTest::newRow("BibStyle") << Factory([] { return new BibStyle; })
                                  << changeOf<BibStyle>([](BibStyle* style) {
                                         style->setBibTitle(QStringLiteral("Sources"));
                                         style->setSortOrder(QStringLiteral("index"));
                                         style->setMaxNoAuthorsInList(5);
                                         style->setSortAuthorsInRef(true);
                                         style->setInListIndent(20);
                                         style->setAuthorNameAlgorithm(Orbel::BibRefLib::BibUtils::LastName);
                                     })
                                  << Writer(styleText) << Reader(readStyleText)
                                  << QStringList{ "bibTitleChanged", "sortOrderChanged", "maxNoAuthorsInListChanged",
                                                  "sortAuthorsInRefChanged", "inListIndentChanged",
                                                  "authorNameAlgorithmChanged" };

        QTest::newRow("WebExportStyle") << Factory([] { return new WebExportStyle; })
                                        << changeOf<WebExportStyle>([](WebExportStyle* style) {
                                               style->setEnableFooter(true);
                                               style->setUploadLocalFolder(QStringLiteral("/srv/site"));
                                               style->setUploadPort(2121);
                                               style->setUploadUsername(QStringLiteral("me"));
                                           })
                                        << Writer(styleText) << Reader(readStyleText)
                                        << QStringList{ "enableFooterChanged", "uploadLocalFolderChanged",
                                                        "uploadPortChanged", "uploadUsernameChanged" };

        QTest::newRow("TestwrightStyle")
            << Factory([] { return new TestwrightStyle; }) << changeOf<TestwrightStyle>([](TestwrightStyle* style) {
                   // The source gets its value by reading XML, so this row uses the reader twice:
                   // here, unrecorded, and again on the fresh object with the recorder connected.
                   style->readXmlString(QStringLiteral("<TestwrightStyle totaltime=\"90\"/>"));
               })
            << Writer(styleText) << Reader(readStyleText) << QStringList{ "testwrightTotalTimeChanged" };

        // Brings its own writer and reader, since its reading method is fromXmlString. Four
        // members change but dirtyChanged is expected once: the signal marks the turn to dirty,
        // not each change.
        QTest::newRow("PrintSettings")
            << Factory([] { return new DocumentPrintSettings; })
            << changeOf<DocumentPrintSettings>([](DocumentPrintSettings* settings) {
                   settings->setMarginLeft(1.25);
                   settings->setPrintUnitMeasure(Orbel::UIUtil::UnitsEnums::Inch);
                   settings->setPaperSize(QPageSize::Legal);
                   settings->setPageOrientation(Orbel::UIUtil::PrinterEnums::Landscape);
               })
            << Writer([](const QObject* object) {
                   return static_cast<const DocumentPrintSettings*>(object)->toXmlString();
               })
            << Reader([](QObject* object, const QString& text) {
                   static_cast<DocumentPrintSettings*>(object)->fromXmlString(text);
               })
            << QStringList{ "marginLeftChanged", "dirtyChanged", "printUnitMeasureChanged", "paperSizeChanged",
                            "pageOrientationChanged" };
    }

    void roundTrip()
    {
        QFETCH(Factory, make);
        QFETCH(Change, change);
        QFETCH(Writer, write);
        QFETCH(Reader, read);
        QFETCH(QStringList, expectedSignals);

        const std::unique_ptr<QObject> source(make());
        change(source.get());
        const QString text = write(source.get());
        // Guards against an empty test: if the change never reached the text, two default objects
        // would agree and prove nothing. The temporary owner keeps its object alive until the
        // comparison is done.
        QVERIFY(text != write(std::unique_ptr<QObject>(make()).get()));

        const std::unique_ptr<QObject> fresh(make());
        // Must come after the object exists and before the reading. Being declared later, the
        // recorder is also destroyed before the object it listens to.
        SignalRecorder recorder(fresh.get());
        read(fresh.get(), text);
        // Comparing texts covers every written member, even one whose signal is missing from the
        // row.
        QCOMPARE(write(fresh.get()), text);
        QStringList emitted = recorder.names;
        // Sorting frees the rows from the order in which a class reads its members, but keeps
        // duplicates. For TableStyle both lists become defaultTableSetNameChanged,
        // descriptionChanged, stringChanged; a second stringChanged would make the lengths differ
        // and fail.
        emitted.sort();
        expectedSignals.sort();
        QCOMPARE(emitted, expectedSignals);
    }
};

// The moc file has to be included below because classes with Q_OBJECT are defined in this source
// file and not in a header.
ORBEL_TEST_GUILESS_MAIN(TestStyleBase)
#include "tst_stylebase.moc"
