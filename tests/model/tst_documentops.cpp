/*
 * Checks the undoable operations behind the setters of a document's properties. A setter puts an
 * operation on the document's undo stack, which changes the value, raises the version and can be
 * undone and redone. The tests follow that path from the document side, then take operations off
 * the stack to write them as XML, read them into new objects and push those again. Type ids,
 * version limits and visitor dispatch are checked without a document.
 */
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/ops/documentop.h"
#include "model/ops/documentpropertyop.h"
#include "model/ops/documentundostack.h"
#include "model/ops/opregistry.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QDomElement>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace Orbel::Document;
using Orbel::DocLib::DocRegistrySingleton;
using Orbel::Util::VersionId;

namespace {

// A visitor that names the handler it was reached through.
class HandlerLog : public DocumentOpActor
{
public:
    // Two handlers are overridden; an operation of another class falls through to the base class
    // and leaves no entry in the list.
    void handleDocumentTitleChangeOp(DocumentTitleChangeOp*) override { handled << QStringLiteral("title"); }
    void handleDocumentAccessibleChangeOp(DocumentAccessibleChangeOp*) override
    {
        handled << QStringLiteral("accessible");
    }
    // Filled in call order, so a comparison checks the sequence as well as the names.
    QStringList handled;
};

} // namespace

class TestDocumentOps : public QObject
{
    Q_OBJECT

private slots:
    void init() { DocRegistrySingleton::create(); }
    void cleanup()
    {
        // Objects waiting for a deferred delete are removed while the singletons still exist;
        // destroying the singletons first would reverse that.
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void operationsAreRegisteredUnderTheirIdentity_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("elementName");
        QTest::addColumn<QString>("menuText");
        // The ids run without a gap from 512 to 520. Ids and element names identify operations in
        // stored XML, so changing one here means that histories written before would no longer
        // match.
        QTest::newRow("title") << 512 << "DocumentTitleChangeOp" << "change document title";
        QTest::newRow("notes") << 513 << "DocumentNotesChangeOp" << "change document notes";
        QTest::newRow("tags") << 514 << "DocumentTagsChangeOp" << "change document tags";
        QTest::newRow("categories") << 515 << "DocumentCategoriesChangeOp" << "change document categories";
        QTest::newRow("priority") << 516 << "DocumentPriorityChangeOp" << "change document priority";
        QTest::newRow("author") << 517 << "DocumentAuthorChangeOp" << "change document author";
        QTest::newRow("encoding") << 518 << "DocumentEncodingChangeOp" << "change document encoding";
        QTest::newRow("language") << 519 << "DocumentLanguageChangeOp" << "change document language";
        QTest::newRow("accessible") << 520 << "DocumentAccessibleChangeOp" << "change document accessible";
    }

    void operationsAreRegisteredUnderTheirIdentity()
    {
        QFETCH(int, typeId);
        QFETCH(QString, elementName);
        QFETCH(QString, menuText);
        // All nine are expected to be minor changes, which is why a title change below moves 3.4.5
        // to 3.5.0.
        Orbel::Test::verifyOperationIdentity(typeId, elementName, menuText, DocumentOp::MinorChange);
    }

    void eachSetterMakesOneUndoableStep_data()
    {
        QTest::addColumn<QString>("property");
        // The names select the branches in read and write below. A name without a branch of its
        // own would end up testing the accessible property, so extend both lambdas together with
        // this list.
        for (const char* name : { "title", "notes", "tags", "categories", "priority", "author", "encoding",
                                  "language", "accessible" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void eachSetterMakesOneUndoableStep()
    {
        QFETCH(QString, property);
        Orbel::Test::DocumentFixture fixture;
        DocumentObj* doc = fixture.document();
        // Returning a QVariant lets texts, lists, the number and the flag share the same
        // comparisons.
        const auto read = [doc, &property]() -> QVariant {
            if (property == QLatin1String("title"))
                return doc->title();
            if (property == QLatin1String("notes"))
                return doc->notes();
            if (property == QLatin1String("tags"))
                return doc->tags();
            if (property == QLatin1String("categories"))
                return doc->categories();
            if (property == QLatin1String("priority"))
                return doc->priority();
            if (property == QLatin1String("author"))
                return doc->author();
            if (property == QLatin1String("encoding"))
                return doc->encoding();
            if (property == QLatin1String("language"))
                return doc->language();
            // Reached for "accessible", the one listed name not tested above.
            return doc->isAccessible();
        };
        // Each value has to differ from that property's default, otherwise no operation would be
        // made and the first check after the writes would fail.
        const auto write = [doc, &property]() {
            if (property == QLatin1String("title"))
                doc->setTitle(QStringLiteral("new"));
            else if (property == QLatin1String("notes"))
                doc->setNotes(QStringLiteral("new"));
            else if (property == QLatin1String("tags"))
                doc->setTags({ QStringLiteral("new") });
            else if (property == QLatin1String("categories"))
                doc->setCategories({ QStringLiteral("new") });
            else if (property == QLatin1String("priority"))
                doc->setPriority(5);
            else if (property == QLatin1String("author"))
                doc->setAuthor(QStringLiteral("new"));
            else if (property == QLatin1String("encoding"))
                doc->setEncoding(QStringLiteral("new"));
            else if (property == QLatin1String("language"))
                doc->setLanguage(QStringLiteral("new"));
            else
                doc->setIsAccessible(true);
        };
        const QVariant before = read();

        write();
        const QVariant after = read();
        // The second write repeats the current value and must not add a step, so the count below
        // is 1 and not 2.
        write();

        QVERIFY(after != before);
        QCOMPARE(fixture.stack()->count(), 1);
        fixture.stack()->undo();
        // One undo restores the starting value, which also shows that the single step covers the
        // whole change.
        QCOMPARE(read(), before);
        fixture.stack()->redo();
        QCOMPARE(read(), after);
    }

    void aChangeRaisesTheMinorVersionAndUndoPutsItBack()
    {
        Orbel::Test::DocumentFixture fixture;
        DocumentObj* doc = fixture.document();
        // Setting the version or the modification time adds no undo step: the stack holds just the
        // two title changes further down.
        doc->setVersion(VersionId("3.4.5"));
        // A day in the past makes the later comparison independent of clock resolution; with the
        // current time, both stamps could be equal.
        const QDateTime before = QDateTime::currentDateTime().addDays(-1);
        doc->setModificationDateTime(before);
        // Created before the first change so that the total at the end includes it.
        QSignalSpy titles(doc, &DocumentObj::titleChanged);

        doc->setTitle(QStringLiteral("first"));
        // A minor change raises the middle part and resets the last one: 3.4.5 becomes 3.5.0.
        QCOMPARE(doc->version(), VersionId("3.5.0"));
        QVERIFY(doc->modificationDateTime() > before);
        doc->setTitle(QStringLiteral("second"));
        QCOMPARE(fixture.stack()->count(), 2);

        // Two undos for two changes, since consecutive title changes are not merged into one step.
        fixture.stack()->undo();
        fixture.stack()->undo();
        QCOMPARE(doc->title(), QString());
        QCOMPARE(doc->version(), VersionId("3.4.5"));
        // The time is restored too, so undoing everything leaves no trace of the edit in the
        // document's data.
        QCOMPARE(doc->modificationDateTime(), before);
        // Every swap is announced, undo and redo alike.
        QCOMPARE(titles.count(), 4);
    }

    void raisingStopsAtTheLargestPart_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("from");
        QTest::addColumn<QList<int>>("to");
        // Adding one to the largest int would overflow, which is undefined for signed integers, so
        // a part at this value has to stay where it is.
        const int top = std::numeric_limits<int>::max();
        QTest::newRow("patch") << int(DocumentOp::PatchChange) << QList<int>{1, 2, 3} << QList<int>{1, 2, 4};
        QTest::newRow("minor") << int(DocumentOp::MinorChange) << QList<int>{1, 2, 3} << QList<int>{1, 3, 0};
        QTest::newRow("major") << int(DocumentOp::MajorChange) << QList<int>{1, 2, 3} << QList<int>{2, 0, 0};
        QTest::newRow("largest patch") << int(DocumentOp::PatchChange) << QList<int>{1, 2, top}
                                       << QList<int>{1, 2, top};
        // The raised part stays at its limit, but the parts below it are still reset: the patch
        // goes from 3 to 0. The major row does the same with both lower parts.
        QTest::newRow("largest minor") << int(DocumentOp::MinorChange) << QList<int>{1, top, 3}
                                       << QList<int>{1, top, 0};
        QTest::newRow("largest major") << int(DocumentOp::MajorChange) << QList<int>{top, 2, 3}
                                       << QList<int>{top, 0, 0};
    }

    void raisingStopsAtTheLargestPart()
    {
        QFETCH(int, kind);
        QFETCH(QList<int>, from);
        QFETCH(QList<int>, to);
        // Built part by part because the row holds three integers, and checked the same way, so a
        // failure shows which part is wrong.
        VersionId version;
        version.setMajor(from[0]);
        version.setMinor(from[1]);
        version.setPatch(from[2]);
        // Works on a version value alone, so no document or stack is needed here.
        const VersionId raised = DocumentOp::raisedVersion(version, kind);
        QCOMPARE(QList<int>({raised.major(), raised.minor(), raised.patch()}), to);
    }

    void equalListsMakeNoOperation()
    {
        Orbel::Test::DocumentFixture fixture;
        DocumentObj* doc = fixture.document();
        // Different contents in the two lists matter for the last step, where the categories
        // receive the value the tags already have.
        doc->setTags({ QStringLiteral("a") });
        doc->setCategories({ QStringLiteral("b") });
        QCOMPARE(fixture.stack()->count(), 2);

        doc->setCategories({ QStringLiteral("b") });
        QCOMPARE(fixture.stack()->count(), 2);
        // "a" equals the tags but not the categories, so a step is made: each setter compares with
        // its own list.
        doc->setCategories({ QStringLiteral("a") });
        QCOMPARE(fixture.stack()->count(), 3);
    }

    void aDocumentWithoutUndoStackKeepsItsValues()
    {
        DocumentObj doc;
        // The document lives on without its stack. Setters work by pushing an operation, so with
        // nowhere to push, the title is dropped and not written directly.
        delete doc.undoStack();
        doc.setTitle(QStringLiteral("ignored"));
        QCOMPARE(doc.title(), QString());
    }

    void operationsWriteAndReadTheirValue_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("val");
        // The expected text is the attribute after XML parsing, which already resolves one level
        // of entities. Entities still present here mean that the operation escapes the text itself
        // before it goes into the XML.
        QTest::newRow("escaped text") << 512 << "a &amp; &lt;b&gt; &quot;c&quot;";
        QTest::newRow("priority") << 516 << "42";
        // The flag travels as a digit and not as the word true.
        QTest::newRow("accessible") << 520 << "1";
    }

    void operationsWriteAndReadTheirValue()
    {
        QFETCH(int, typeId);
        QFETCH(QString, val);
        Orbel::Test::DocumentFixture fixture;
        DocumentObj* doc = fixture.document();
        // Ids other than 512 and 516 are read as the accessible flag, so a further row needs a
        // branch here and in the setter chain below.
        const auto current = [doc, typeId]() -> QVariant {
            return typeId == 512 ? QVariant(doc->title())
                                 : typeId == 516 ? QVariant(doc->priority()) : QVariant(doc->isAccessible());
        };
        if (typeId == 512)
            doc->setTitle(QStringLiteral("a & <b> \"c\""));
        else if (typeId == 516)
            doc->setPriority(42);
        else
            doc->setIsAccessible(true);
        const QVariant changed = current();
        // Undoing first puts the document back to its old value while the operation holds the new
        // one, which is the value to be written. It also ensures that the later push has something
        // to change.
        fixture.stack()->undo();
        const auto* undone = dynamic_cast<const DocumentOp*>(fixture.stack()->command(0));
        QVERIFY(undone);

        const QString xml = Orbel::Test::xmlOf(*undone);
        QCOMPARE(Orbel::Test::parsedElement(xml).attribute(QStringLiteral("val")), val);

        // A stored history replays to the same value.
        std::unique_ptr<DocumentOp> read = createOpById(typeId);
        QVERIFY(read->readXml(xml));
        QCOMPARE(read->documentId(), doc->uuid());
        // The release hands ownership to the stack, and pushing applies the operation at once,
        // which the next line relies on.
        fixture.stack()->push(read.release());
        QCOMPARE(current(), changed);
    }

    void listsTravelInTheBinaryTextForm()
    {
        Orbel::Test::DocumentFixture fixture;
        DocumentObj* doc = fixture.document();
        // The first tag contains a semicolon on purpose: a form that joined items with that
        // character would give back three tags, x, y and z.
        doc->setTags({ QStringLiteral("x;y"), QStringLiteral("z") });
        fixture.stack()->undo();
        // The cast relies on the tag change being the sole command pushed in this test.
        const auto* op = static_cast<const DocumentTagsChangeOp*>(fixture.stack()->command(0));

        DocumentTagsChangeOp read;
        // Reads into an operation that was never on a stack, so the value can only have come from
        // the XML.
        QVERIFY(read.readXml(Orbel::Test::xmlOf(*op)));

        QCOMPARE(read.value(), (QStringList{ "x;y", "z" }));
    }

    void theVisitorReachesTheClassesHandler()
    {
        HandlerLog log;
        DocumentTitleChangeOp title;
        DocumentAccessibleChangeOp accessible;
        DocumentNotesChangeOp notes;
        title.accept(&log);
        accessible.accept(&log);
        // HandlerLog has no handler for notes, so this call must pass without adding an entry or
        // ending up in another class's handler.
        notes.accept(&log);
        QCOMPARE(log.handled, (QStringList{ "title", "accessible" }));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestDocumentOps)

#include "tst_documentops.moc"
