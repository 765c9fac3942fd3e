/*
 * Checks that changes to a document's styles and page set-up become steps on its undo stack and
 * survive being written to XML and read back. The usual path is a setter on a style, the style's
 * signal, its re-emission by DocumentSettings and one operation on the fixture's stack, whose undo
 * puts the earlier text back into the style. The tests watch both ends of that path: the order of
 * the signals and the stack's count, index and texts. Further tests build operations by hand, to
 * try merging, registration and reading without a setter. A new registry is created before each
 * test row and the singletons are destroyed after it, so rows share no document state.
 */
#include "core/util/singleton.h"
#include "core/util/versionid.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/ops/documentopactor.h"
#include "model/ops/documentprintsettingschangeop.h"
#include "model/ops/documentstylechangeop.h"
#include "model/ops/documentundostack.h"
#include "model/ops/opregistry.h"
#include "model/settings/documentprintsettings.h"
#include "model/settings/documentsettings.h"
#include "model/style/bibstyle.h"
#include "model/style/ideamapstyle.h"
#include "model/style/imagestyle.h"
#include "model/style/presentationstyle.h"
#include "model/style/tablestyle.h"
#include "model/style/testwrightstyle.h"
#include "model/style/textviewstyle.h"
#include "model/style/tocstyle.h"
#include "model/style/webexportstyle.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFont>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QMetaObject>
#include <QSignalSpy>
#include <QStringList>
#include <QUndoCommand>
#include <QXmlStreamWriter>
#include <QTest>

#include <functional>
#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;

namespace {

// The document's settings, read once so that they follow their styles.
DocumentSettings* trackedSettings(const DocumentFixture& fixture)
{
    // The settings are written to text and that text is read straight back, so the values stay as
    // they were. The tests count steps from zero after calling this, so the read must leave
    // nothing on the undo stack.
    DocumentSettings* settings = fixture.document()->documentSettings();
    QString text;
    QXmlStreamWriter writer(&text);
    settings->writeXml(&writer, DocumentSettings::AllStyleTypes);
    QDomDocument dom;
    dom.setContent(text);
    settings->readDom(dom, DocumentSettings::AllStyleTypes);
    return settings;
}

// The operation as its element, inside a history element.
QString writtenHistory(const QList<const DocumentOp*>& ops)
{
    // The operations are written in list order, which for a history means oldest first. They need
    // the surrounding element because an XML document has a single root, and readHistory() is
    // later given that root.
    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("history"));
    for (const DocumentOp* op : ops)
        op->writeXml(&writer);
    writer.writeEndElement();
    writer.writeEndDocument();
    return text;
}

// The caller supplies the document so that the tree outlives this call; the returned element's
// siblings are still reached through it. A text that does not parse, or a root without children,
// gives a null element.
QDomElement firstOperation(QDomDocument& dom, const QString& history)
{
    dom.setContent(history);
    return dom.documentElement().firstChildElement();
}

// Shows which handler an operation picks in accept(): each of the two overrides adds its own word,
// so a wrong dispatch or a double call changes the list.
class OpKinds : public DocumentOpActor
{
public:
    void handleDocumentStyleChangeOp(DocumentStyleChangeOp*) override { seen << QStringLiteral("style"); }
    void handleDocumentPrintSettingsChangeOp(DocumentPrintSettingsChangeOp*) override
    {
        seen << QStringLiteral("print");
    }
    QStringList seen;
};

// Records, in order, the name of every change signal of the objects it
// listens to.
class SignalOrder : public QObject
{
    Q_OBJECT

public:
    // Finds the signals through the meta-object, inherited ones included, so a new property's
    // signal is heard without a change here. Slots run in the order they were connected, so the
    // moment of this call decides whether the recorder hears a signal before or after other
    // followers of the same source.
    void listen(QObject* source)
    {
        // The slot is looked up by its signature as text. If record() is renamed or gains a
        // parameter, this string has to follow: the compiler does not check it, and the lookup
        // would give index -1.
        const QMetaMethod record = metaObject()->method(metaObject()->indexOfSlot("record()"));
        const QMetaObject* meta = source->metaObject();
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            // QObject's own objectNameChanged has the same ending but is not a change of a
            // setting.
            if (method.methodType() == QMetaMethod::Signal && method.name().endsWith("Changed")
                && method.name() != "objectNameChanged")
                connect(source, method, this, record);
        }
    }

    // One list for all sources listened to, so that signals of a style and of the settings appear
    // interleaved as they happened. Clear it after the set-up, before the change to be observed.
    QStringList names;

public slots:
    // Takes no arguments so that signals of differing signatures can connect to it. It must run as
    // a slot over a direct connection: sender() and senderSignalIndex() mean nothing in a plain
    // call, and sender() would be null.
    void record() { names << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name()); }
};

using SettingsChange = std::function<void(DocumentSettings*)>;

} // namespace

// Lets QTest::addColumn and QFETCH carry the callable in a table column. The macro specialises a
// Qt template, so it has to stand outside the unnamed namespace and ahead of the first use as a
// column type.
Q_DECLARE_METATYPE(SettingsChange)

class TestStyleOps : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, ahead of the first init(), so the fixtures of all tests are built under the same
    // application font.
    void initTestCase() { QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10)); }
    // Qt Test calls this before each data row, not just once for each function, so a row cannot
    // see documents registered by the row before it.
    void init() { Orbel::DocLib::DocRegistrySingleton::create(); }
    // Runs when the test function has returned, so the fixture, a local of the test, is destroyed
    // before the singletons are.
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    // Recording.

    void aStyleChangeIsOneUndoStep()
    {
        DocumentFixture fixture;
        DocumentSettings* settings = fixture.document()->documentSettings();
        IdeaMapStyle* style = settings->ideaMapStyle();
        QStringList order;
        // The settings follow the style from their start: they hear it
        // before any later listener.
        connect(style, &IdeaMapStyle::showLocksChanged, this, [&order] { order << QStringLiteral("showLocks"); });
        connect(settings, &DocumentSettings::ideaMapStyleChanged, this,
                [&order] { order << QStringLiteral("ideaMapStyle"); });
        connect(settings, &DocumentSettings::documentSettingsChanged, this,
                [&order] { order << QStringLiteral("documentSettings"); });
        // The read comes after the three connections on purpose. If reading dropped the settings'
        // connection to the style and made it anew, the settings would now be last in line and
        // "showLocks" would come first in the order expected below.
        trackedSettings(fixture);
        order.clear();
        // The change below needs a starting value of true; with false already set there would be
        // nothing to record.
        QVERIFY(style->showLocks());
        const Orbel::Util::VersionId before = fixture.document()->version();

        style->setShowLocks(false);

        QCOMPARE(fixture.stack()->count(), 1);
        const auto* op = dynamic_cast<const DocumentStyleChangeOp*>(fixture.stack()->command(0));
        QVERIFY(op);
        QCOMPARE(op->text(), QStringLiteral("IdeaMap Style setting: showLocksChanged"));
        QCOMPARE(op->styleType(), int(DocumentSettings::IdeaMapStyleType));
        // The style emits one signal. The settings are first in line for it and send their own two
        // signals from within that call, so the style's direct listener, connected later, is
        // reached last.
        QCOMPARE(order, (QStringList{ "ideaMapStyle", "documentSettings", "showLocks" }));
        // A style change raises the patch number.
        QCOMPARE(fixture.document()->version().patch(), before.patch() + 1);

        order.clear();
        fixture.stack()->undo();
        QVERIFY(style->showLocks());
        QCOMPARE(order, (QStringList{ "ideaMapStyle", "documentSettings", "showLocks" }));
        // An undone command stays on the stack for redo, so the count is still 1 while the index
        // drops to 0. A count of 2 would mean that putting the old text back had been recorded as
        // an edit. The version returns to the whole earlier value, not just to a lower patch
        // number.
        QCOMPARE(fixture.stack()->count(), 1);
        QCOMPARE(fixture.stack()->index(), 0);
        QCOMPARE(fixture.document()->version(), before);

        fixture.stack()->redo();
        QVERIFY(!style->showLocks());
        QCOMPARE(fixture.stack()->count(), 1);
    }

    // Each kind is recorded under its own name and re-emitted through its
    // own signal, for the change as for its undo.
    void everyKindRecordsUnderItsOwnName_data()
    {
        QTest::addColumn<int>("styleType"); // 0: the page set-up
        QTest::addColumn<SettingsChange>("change");
        QTest::addColumn<QString>("undoText");
        QTest::addColumn<QStringList>("signalOrder");

        // Builds a row from the parts that differ. The undo text is the prefix plus the style's
        // signal name, for example "IdeaMap Style setting: " and "showLocksChanged". The signal
        // order is the kind's signal, then documentSettingsChanged, then the style's own signal.
        const auto row = [](const char* name, int styleType, SettingsChange change, const char* prefix,
                            const char* styleSignal, const char* kindSignal) {
            QTest::newRow(name) << styleType << change << QLatin1String(prefix) + QLatin1String(styleSignal)
                                << QStringList{ QLatin1String(kindSignal), QStringLiteral("documentSettingsChanged"),
                                                QLatin1String(styleSignal) };
        };
        // The change in a row has to move its value away from the default: a setter given the
        // present value would leave both the signal list and the stack empty.
        row("idea map", DocumentSettings::IdeaMapStyleType,
            [](DocumentSettings* s) { s->ideaMapStyle()->setShowLocks(false); }, "IdeaMap Style setting: ",
            "showLocksChanged", "ideaMapStyleChanged");
        row("text view", DocumentSettings::TextViewStyleType,
            [](DocumentSettings* s) { s->textViewStyle()->setHeaderLeft(QStringLiteral("left")); },
            "TextView Style setting: ", "headerLeftChanged", "textViewStyleChanged");
        row("bibliography", DocumentSettings::BibStyleType,
            [](DocumentSettings* s) { s->bibStyle()->setBibTitle(QStringLiteral("Sources")); },
            "Bib Style setting: ", "bibTitleChanged", "bibStyleChanged");
        row("presentation", DocumentSettings::PresentationStyleType,
            [](DocumentSettings* s) { s->presentationStyle()->setPresentationLoop(true); },
            "Presentation Style setting: ", "presentationLoopChanged", "presentationStyleChanged");
        row("contents", DocumentSettings::TOCStyleType, [](DocumentSettings* s) { s->tocStyle()->setMaxTOCLevel(5); },
            "TOC Style setting: ", "maxTOCLevelChanged", "tocStyleChanged");
        row("image", DocumentSettings::ImageStyleType,
            [](DocumentSettings* s) { s->imageStyle()->setDefaultImageSetName(QStringLiteral("chart")); },
            "Image Style setting: ", "defaultImageSetNameChanged", "imageStyleChanged");
        row("web export", DocumentSettings::WebExportStyleType,
            [](DocumentSettings* s) { s->webExportStyle()->setAddLinks(true); }, "WebExport Style setting: ",
            "addLinksChanged", "webExportStyleChanged");
        // The time has no setter: it changes by reading only.
        row("testwright", DocumentSettings::TestwrightStyleType,
            [](DocumentSettings* s) {
                // The text gives one attribute, yet the row expects just the three signals of the
                // total time. So values that the text leaves out must not report a change.
                s->testwrightStyle()->readXmlString(QStringLiteral("<TestwrightStyle totaltime=\"90\"/>"));
            },
            "Testwright Style setting: ", "testwrightTotalTimeChanged", "testwrightStyleChanged");
        row("table", DocumentSettings::TableStyleType,
            [](DocumentSettings* s) { s->tableStyle()->setDefaultTableSetName(QStringLiteral("list")); },
            "Table Style setting: ", "defaultTableSetNameChanged", "tableStyleChanged");
        // The dirty flag follows the value, and is written nowhere.
        QTest::newRow("print settings")
            << 0 << SettingsChange([](DocumentSettings* s) { s->printSettings()->setMarginLeft(3.0); })
            << QStringLiteral("Print setting: marginLeftChanged")
            << QStringList{ "printSettingsChanged", "documentSettingsChanged", "marginLeftChanged",
                            "printSettingsChanged", "documentSettingsChanged", "dirtyChanged" };
    }
    void everyKindRecordsUnderItsOwnName()
    {
        QFETCH(int, styleType);
        QFETCH(SettingsChange, change);
        QFETCH(QString, undoText);
        QFETCH(QStringList, signalOrder);
        DocumentFixture fixture;
        DocumentSettings* settings = fixture.document()->documentSettings();
        SignalOrder order;
        // After the settings, which follow their styles from the start.
        if (styleType)
            order.listen(settings->style(DocumentSettings::StyleType(styleType)));
        else
            order.listen(settings->printSettings());
        // The style, or the page set-up, and the settings are separate senders, so which of the
        // two is listened to first does not affect the recorded order.
        order.listen(settings);
        trackedSettings(fixture);
        order.names.clear();

        change(settings);
        // For the page set-up the list holds two groups of three: one for the margin and one for
        // the dirty flag it raises. The settings re-emit both, but a single step is expected on
        // the stack.
        QCOMPARE(order.names, signalOrder);
        QCOMPARE(fixture.stack()->count(), 1);
        const QUndoCommand* command = fixture.stack()->command(0);
        QCOMPARE(command->text(), undoText);
        if (styleType) {
            const auto* op = dynamic_cast<const DocumentStyleChangeOp*>(command);
            QVERIFY(op);
            QCOMPARE(op->styleType(), styleType);
        } else {
            QVERIFY(dynamic_cast<const DocumentPrintSettingsChangeOp*>(command));
        }

        // Undo reads the whole text back: only the changed value reports.
        order.names.clear();
        fixture.stack()->undo();
        // A style row has just three names, so mid(0, 3) is its whole list. For the page set-up it
        // cuts six names to the margin's three, because undo brings no second signal from the
        // dirty flag.
        QCOMPARE(order.names, signalOrder.mid(0, 3));
        QCOMPARE(fixture.stack()->count(), 1);
    }

    void readingTwiceStillRecordsOnce()
    {
        // Two reads must not leave the settings connected twice to the same style.
        DocumentFixture fixture;
        trackedSettings(fixture);
        DocumentSettings* settings = trackedSettings(fixture);
        QSignalSpy changes(settings, &DocumentSettings::textViewStyleChanged);
        settings->textViewStyle()->setHeaderLeft(QStringLiteral("left"));
        QCOMPARE(fixture.stack()->count(), 1);
        // The count above is not enough: a second operation for the same style could merge into
        // the first and still leave one step. The number of signals tells a doubled connection
        // apart.
        QCOMPARE(changes.size(), 1);
    }

    // A new document, never read, records its style changes too: a change
    // that could not be undone would be lost to undo.
    void unreadSettingsRecordTheirChanges()
    {
        // trackedSettings() is deliberately not called here, so the settings have to follow their
        // styles from construction.
        DocumentFixture fixture;
        DocumentSettings* settings = fixture.document()->documentSettings();
        const QString before = settings->tableStyle()->toXmlString();
        settings->tableStyle()->setString(TableStyle::InTextConcat, QStringLiteral(" + "));
        QCOMPARE(fixture.stack()->count(), 1);
        fixture.stack()->undo();
        QCOMPARE(settings->tableStyle()->toXmlString(), before);
    }

    // Consecutive changes of one style merge; a change of another style or
    // of the page set-up is a step of its own.
    void undoSteps_data()
    {
        // The expected steps follow from merging with the newest step alone. In "table, idea map,
        // table" the second table change meets the idea map step on top and cannot reach the first
        // one, which gives 3. Page set-up changes do not merge at all, so two of them give 2.
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<int>("steps");
        QTest::newRow("table twice") << QStringList{ "table", "table" } << 1;
        QTest::newRow("idea map, then text view") << QStringList{ "idea", "text" } << 2;
        QTest::newRow("table, idea map, table") << QStringList{ "table", "idea", "table" } << 3;
        QTest::newRow("print settings twice") << QStringList{ "print", "print" } << 2;
    }
    void undoSteps()
    {
        QFETCH(QStringList, changes);
        QFETCH(int, steps);
        DocumentFixture fixture;
        DocumentSettings* settings = trackedSettings(fixture);
        const QString tableBefore = settings->tableStyle()->toXmlString();
        const QString ideaBefore = settings->ideaMapStyle()->toXmlString();
        const QString textBefore = settings->textViewStyle()->toXmlString();
        const QString printBefore = settings->printSettings()->toXmlString();
        // Makes repeated changes differ, so that the second is a real one: "table" twice sets " &
        // 1 " and then " & 2 ", and "print" twice sets margins of 3.0 and 4.0.
        int round = 0;
        for (const QString& change : changes) {
            ++round;
            if (change == QLatin1String("table"))
                settings->tableStyle()->setString(TableStyle::InTextConcat, QStringLiteral(" & %1 ").arg(round));
            else if (change == QLatin1String("idea"))
                settings->ideaMapStyle()->setShowLocks(false);
            else if (change == QLatin1String("text"))
                settings->textViewStyle()->setHeaderLeft(QStringLiteral("left"));
            else
                settings->printSettings()->setMarginLeft(2.0 + round);
        }
        QCOMPARE(fixture.stack()->count(), steps);

        // Undoing to the bottom also proves what a merged step holds: one undo has to go back past
        // both table changes to the text before the first.
        while (fixture.stack()->canUndo())
            fixture.stack()->undo();
        QCOMPARE(settings->tableStyle()->toXmlString(), tableBefore);
        QCOMPARE(settings->ideaMapStyle()->toXmlString(), ideaBefore);
        QCOMPARE(settings->textViewStyle()->toXmlString(), textBefore);
        QCOMPARE(settings->printSettings()->toXmlString(), printBefore);
        QCOMPARE(fixture.stack()->count(), steps);
    }

    void printSettingsUndoThroughTheirOperation()
    {
        DocumentFixture fixture;
        DocumentSettings* settings = trackedSettings(fixture);
        DocumentPrintSettings* printing = settings->printSettings();
        // The flag has to start out clear. If it were set already, the change below would not
        // raise it and one signal would arrive instead of two.
        QVERIFY(!printing->isDirty());
        QSignalSpy changes(settings, &DocumentSettings::printSettingsChanged);

        printing->setPaperSize(QPageSize::Letter);
        // The dirty flag's signal follows, but is written nowhere: no second,
        // empty step.
        QCOMPARE(changes.size(), 2);
        QCOMPARE(fixture.stack()->count(), 1);
        const auto* op = dynamic_cast<const DocumentPrintSettingsChangeOp*>(fixture.stack()->command(0));
        QVERIFY(op);
        QCOMPARE(op->text(), QStringLiteral("Print setting: paperSizeChanged"));

        fixture.stack()->undo();
        QCOMPARE(printing->paperSize(), QPageSize::A4);
        fixture.stack()->redo();
        QCOMPARE(printing->paperSize(), QPageSize::Letter);
        QCOMPARE(fixture.stack()->count(), 1);
    }

    // The upload password is written as empty text, so setting it makes no
    // step, and undoing another change keeps it.
    void uploadPasswordStaysOutOfTheHistory()
    {
        DocumentFixture fixture;
        DocumentSettings* settings = trackedSettings(fixture);
        WebExportStyle* style = settings->webExportStyle();
        style->setUploadPassword(QStringLiteral("s3cret"));
        QCOMPARE(fixture.stack()->count(), 0);
        // Flips the present value, so the test makes a recordable change whatever the default is.
        style->setAddLinks(!style->addLinks());
        QCOMPARE(fixture.stack()->count(), 1);
        // The cast holds because the step on this stack was recorded by the settings and is a
        // DocumentOp; command() itself returns the plain QUndoCommand.
        const QString history = writtenHistory({ static_cast<const DocumentOp*>(fixture.stack()->command(0)) });
        QVERIFY(!history.contains(QLatin1String("s3cret")));
        // Undo reads a complete style text, in which the password is empty. That empty value has
        // to be passed over and not stored, or undoing an unrelated change would clear the
        // password.
        fixture.stack()->undo();
        QCOMPARE(style->uploadPassword(), QStringLiteral("s3cret"));
    }

    // Operations.

    void undoOfAnUnchangedStyleChangesNothing()
    {
        DocumentFixture fixture;
        DocumentSettings* settings = trackedSettings(fixture);
        QSignalSpy changes(settings, &DocumentSettings::documentSettingsChanged);
        // The operation carries the style's present text, so undo and redo both read in values
        // equal to those already set. Setters that emitted regardless of equality would show up in
        // the spy.
        fixture.stack()->push(new DocumentStyleChangeOp(fixture.document(), QStringLiteral("same"),
                                                        DocumentSettings::TableStyleType,
                                                        settings->tableStyle()->toXmlString()));
        fixture.stack()->undo();
        fixture.stack()->redo();
        QCOMPARE(changes.size(), 0);
    }

    // A kind that is no single style (a forged history) finds nothing.
    void operationOfNoSingleKindDoesNothing_data()
    {
        // The kinds are bit flags: nine of them fill the bits up to 256, so 511 is all of them
        // together, 3 is two bits at once and 1024 lies above the highest. A lookup by exact kind
        // finds no style for these, and 0 has no bit at all.
        QTest::addColumn<int>("styleType");
        QTest::newRow("none") << 0;
        QTest::newRow("two kinds") << 3;
        QTest::newRow("all") << 511;
        QTest::newRow("beyond") << 1024;
    }
    void operationOfNoSingleKindDoesNothing()
    {
        QFETCH(int, styleType);
        DocumentFixture fixture;
        DocumentSettings* settings = trackedSettings(fixture);
        const QString before = settings->ideaMapStyle()->toXmlString();
        // The text is a readable idea map style with another name, so an operation that wrongly
        // fell back to that style would change the text compared below.
        fixture.stack()->push(new DocumentStyleChangeOp(fixture.document(), QStringLiteral("odd"), styleType,
                                                        QStringLiteral("<IdeaMapStyle name=\"x\"/>")));
        fixture.stack()->undo();
        QCOMPARE(settings->ideaMapStyle()->toXmlString(), before);
        QCOMPARE(fixture.stack()->count(), 1);
    }

    void mergesOnlyTheSameStyleOfTheSameDocument()
    {
        // The operations are never pushed; mergeWith() is called directly. QUndoStack would
        // compare the commands' ids first, so here the method itself has to turn down an operation
        // of another class. The texts are plain words because merging must decide by kind and
        // document without reading them.
        DocumentFixture fixture;
        DocumentObj* document = fixture.document();
        DocumentStyleChangeOp first(document, QStringLiteral("a"), DocumentSettings::TableStyleType,
                                    QStringLiteral("first"));
        const DocumentStyleChangeOp sameKind(document, QStringLiteral("b"), DocumentSettings::TableStyleType,
                                             QStringLiteral("second"));
        const DocumentStyleChangeOp otherKind(document, QStringLiteral("c"), DocumentSettings::ImageStyleType,
                                              QStringLiteral("third"));
        DocumentStyleChangeOp otherDocument(document, QStringLiteral("d"), DocumentSettings::TableStyleType,
                                            QStringLiteral("fourth"));
        // Both operations were built from the same document object, so the id alone makes them
        // differ and is what merging has to compare.
        otherDocument.setDocumentId(QUuid::createUuid());
        const DocumentPrintSettingsChangeOp printing(document, QStringLiteral("e"), QStringLiteral("fifth"));

        QVERIFY(first.mergeWith(&sameKind));
        // The older operation absorbs the newer and keeps its own text: undoing the merged step
        // must lead to the state before the first change, not to the one between the two.
        QCOMPARE(first.styleText(), QStringLiteral("first"));
        QVERIFY(!first.mergeWith(&otherKind));
        QVERIFY(!first.mergeWith(&otherDocument));
        QVERIFY(!first.mergeWith(&printing));
        DocumentPrintSettingsChangeOp printingFirst(document, QStringLiteral("f"), QStringLiteral("sixth"));
        QVERIFY(!printingFirst.mergeWith(&printing));
    }

    void registeredWithTheirTexts_data()
    {
        // The ids and names are written out as literals and not taken from the classes, so an
        // accidental change to either fails here.
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("elementName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        QTest::newRow("style") << 529 << "DocumentStyleChangeOp" << "change style" << "style";
        QTest::newRow("print settings") << 530 << "DocumentPrintSettingsChangeOp" << "change print settings"
                                        << "print";
    }
    void registeredWithTheirTexts()
    {
        QFETCH(int, typeId);
        QFETCH(QString, elementName);
        QFETCH(QString, text);
        QFETCH(QString, kind);
        const std::unique_ptr<DocumentOp> byId = createOpById(typeId);
        QVERIFY(byId);
        QCOMPARE(byId->elementName(), elementName);
        QCOMPARE(byId->text(), text);
        QCOMPARE(byId->defaultText(), text);
        QCOMPARE(byId->kindFlags(), int(DocumentOp::PatchChange));
        // The name is looked up in lower case, so the registry must match element names without
        // regard to case.
        const std::unique_ptr<DocumentOp> byName = createOpByName(elementName.toLower());
        QVERIFY(byName);
        QCOMPARE(byName->typeId(), typeId);
        OpKinds actor;
        byName->accept(&actor);
        // A null actor has to be tolerated, and it adds nothing: the list compared next still
        // holds the one word from the call before.
        byName->accept(nullptr);
        QCOMPARE(actor.seen, QStringList{ kind });
    }

    void readingNeedsTheStyleAttribute_data()
    {
        // The names in "styletype" are separated by semicolons and combined as flags: "idea;toc"
        // gives 1 + 16 = 17, and "table" gives 256. Without the attribute the read still succeeds
        // with kind 0. Without "style" it fails, and the kind stays 0 although "table" was given.
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("styleType");
        QTest::newRow("style and kind") << "<DocumentStyleChangeOp docid=\"x\" styletype=\"table\" style=\"s\"/>"
                                        << true << 256;
        QTest::newRow("several kinds") << "<DocumentStyleChangeOp docid=\"x\" styletype=\"idea;toc\" style=\"s\"/>"
                                       << true << 17;
        QTest::newRow("no kind") << "<DocumentStyleChangeOp docid=\"x\" style=\"s\"/>" << true << 0;
        QTest::newRow("no style") << "<DocumentStyleChangeOp docid=\"x\" styletype=\"table\"/>" << false << 0;
    }
    void readingNeedsTheStyleAttribute()
    {
        QFETCH(QString, element);
        QFETCH(bool, read);
        QFETCH(int, styleType);
        QDomDocument dom;
        QVERIFY(dom.setContent(element));
        DocumentStyleChangeOp op;
        QCOMPARE(op.readDom(dom.documentElement()), read);
        QCOMPARE(op.styleType(), styleType);
        // The same element is offered to the page set-up's operation. Its result depends on the
        // "style" attribute and not on the element's name, so the expected value is the same for
        // both.
        DocumentPrintSettingsChangeOp printing;
        QCOMPARE(printing.readDom(dom.documentElement()), read);
        // A null node is refused like an element without the attribute.
        QCOMPARE(op.readDom(QDomNode()), false);
    }

    // The "style" attribute holds the text escaped once more than the XML
    // writer escapes it. The expected attribute values are what Python's
    // xml.etree parser gives for the written element.
    void styleTextSurvivesWritingAndReading_data()
    {
        // The second column is the value after an XML parser has undone one level of escaping. So
        // an ampersand in the style text, even one that begins an entity, still reads as &amp;
        // there, and readDom() has to undo the second level. Double quotes are escaped too, while
        // apostrophes stay as they are.
        QTest::addColumn<QString>("styleText");
        QTest::addColumn<QString>("attribute");
        QTest::newRow("ampersand entity") << "a &amp; b" << "a &amp;amp; b";
        QTest::newRow("angle entities") << "&lt;x&gt;" << "&amp;lt;x&amp;gt;";
        QTest::newRow("character reference") << "&#65;" << "&amp;#65;";
        QTest::newRow("quotes") << "say \"hi\" & 'bye'" << "say &quot;hi&quot; &amp; 'bye'";
        QTest::newRow("a style") << "<IdeaMapStyle name=\"Tom &amp; &quot;Jerry&quot;\"/>"
                                 << "&lt;IdeaMapStyle name=&quot;Tom &amp;amp; &amp;quot;Jerry&amp;quot;&quot;/&gt;";
    }
    void styleTextSurvivesWritingAndReading()
    {
        QFETCH(QString, styleText);
        QFETCH(QString, attribute);
        DocumentFixture fixture;
        const DocumentStyleChangeOp op(fixture.document(), QStringLiteral("x"), DocumentSettings::ImageStyleType,
                                       styleText);
        const DocumentPrintSettingsChangeOp printing(fixture.document(), QStringLiteral("y"), styleText);
        QDomDocument dom;
        // Both operations go into one history, so the first child is the style's operation and its
        // next sibling the page set-up's.
        const QDomElement written = firstOperation(dom, writtenHistory({ &op, &printing }));
        QCOMPARE(written.attribute(QStringLiteral("style")), attribute);
        QCOMPARE(written.attribute(QStringLiteral("styletype")), QStringLiteral("image"));
        QCOMPARE(written.nextSiblingElement().attribute(QStringLiteral("style")), attribute);

        // Starts from an empty operation, so the text, kind and document id compared below can
        // have come from the element alone.
        DocumentStyleChangeOp read;
        QVERIFY(read.readDom(written));
        QCOMPARE(read.styleText(), styleText);
        QCOMPARE(read.styleType(), int(DocumentSettings::ImageStyleType));
        QCOMPARE(read.documentId(), fixture.document()->uuid());
        DocumentPrintSettingsChangeOp readPrinting;
        QVERIFY(readPrinting.readDom(written.nextSiblingElement()));
        QCOMPARE(readPrinting.settingsText(), styleText);
    }

    // A stored history read back leaves the settings as they are and undoes
    // them step by step to where they were.
    void storedHistoryUndoesTheChanges()
    {
        DocumentFixture fixture;
        DocumentSettings* settings = trackedSettings(fixture);
        const QString tableBefore = settings->tableStyle()->toXmlString();
        const QString printBefore = settings->printSettings()->toXmlString();
        // The value holds angle brackets and an ampersand, so the history carries text that would
        // come back altered if a level of escaping were lost.
        settings->tableStyle()->setString(TableStyle::InCaptionMacro, QStringLiteral("<b>%tableset% & more</b>"));
        settings->printSettings()->setMarginTop(3.5);
        const QString tableAfter = settings->tableStyle()->toXmlString();
        const QString printAfter = settings->printSettings()->toXmlString();
        QCOMPARE(fixture.stack()->count(), 2);
        // Written while the steps are still on the stack: command() returns pointers to operations
        // the stack owns, and clearing it deletes them.
        const QString history = writtenHistory({ static_cast<const DocumentOp*>(fixture.stack()->command(0)),
                                                 static_cast<const DocumentOp*>(fixture.stack()->command(1)) });

        fixture.document()->clearUndoStack();
        QDomDocument dom;
        QVERIFY(dom.setContent(history));
        // Created after the edits, so it counts just what reading the history and clearing do not
        // cause: the changes are already in the settings, and loading their steps must not apply
        // them again.
        QSignalSpy changes(settings, &DocumentSettings::documentSettingsChanged);
        QVERIFY(fixture.stack()->readHistory(dom.documentElement()));
        QCOMPARE(fixture.stack()->count(), 2);
        QCOMPARE(changes.size(), 0);
        QCOMPARE(settings->tableStyle()->toXmlString(), tableAfter);

        // The steps come back in their stored order with both counted as done, so the margin,
        // changed last, is undone first and the table second.
        fixture.stack()->undo();
        QCOMPARE(settings->printSettings()->toXmlString(), printBefore);
        fixture.stack()->undo();
        QCOMPARE(settings->tableStyle()->toXmlString(), tableBefore);
        fixture.stack()->redo();
        fixture.stack()->redo();
        QCOMPARE(settings->tableStyle()->toXmlString(), tableAfter);
        QCOMPARE(settings->printSettings()->toXmlString(), printAfter);
        QCOMPARE(fixture.stack()->count(), 2);
    }
};

// The .moc file included after this holds the meta-objects of SignalOrder and TestStyleOps. Both
// classes use Q_OBJECT inside a .cpp file, so the test would not link without that include.
ORBEL_TEST_GUILESS_MAIN(TestStyleOps)

#include "tst_styleops.moc"
