/*
 * Tests a document's metadata on three levels: the plain record, the same data in an object that
 * signals its changes, and a whole document with locks, use counts and autosave. Signal spies are
 * attached after the starting values are set, so their counts cover only the step under test.
 * Where a document needs a window, a recording container is passed to its constructor and notes
 * what the document asks of it. The registry is created before each test, and cleanup() destroys
 * all singletons, including the services that the timer test adds.
 */
#include "core/features/featuremanager.h"
#include "core/options/optionssettingscontainer.h"
#include "core/uiutil/guiappenv.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/installationinfo.h"
#include "core/util/orbelinstallationinfo.h"
#include "core/util/settings.h"
#include "core/util/variabledefcatalogue.h"
#include "model/document/docmetaobject.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentmanagerdocif.h"
#include "model/document/documentobj.h"
#include "model/document/versionannouncementhold.h"
#include "model/programoptions.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Orbel::DocLib::DocMetaData;
using Orbel::DocLib::DocMetaObject;
using Orbel::DocLib::DocRegistrySingleton;
using Orbel::DocLib::DocumentManagerDocIF;
using Orbel::DocLib::VersionAnnouncementHold;
using Orbel::Document::DocumentObj;
using Orbel::Util::VersionId;

namespace {

// The record as a QObject, without the document behind it.
class MetaObject : public DocMetaObject
{
public:
    // Both hooks are left empty, so the tests see only what the base class does by itself.
    void setSafe() override {}
    void cleanUp() override {}
};

// A window container that holds the document manager's interface and
// notes what the document asked of it.
class ManagerContainer : public QObject, public DocumentManagerDocIF
{
public:
    // Calls are logged as text, such as "locked 0 A", and the tests compare the whole list, so an
    // extra or repeated call fails as well as a missing one.
    void docLocked(int index, const QString& key) override { calls << QStringLiteral("locked %1 %2").arg(index).arg(key); }
    void docUnlocked(int index, const QString& key) override
    {
        calls << QStringLiteral("unlocked %1 %2").arg(index).arg(key);
    }
    bool autoSave(Orbel::DocLib::Doc*) override
    {
        // Counts every request, refused ones included, which lets a test tell "asked and refused"
        // from "not asked".
        ++autoSaves;
        return acceptAutoSave;
    }

    QStringList calls;
    int autoSaves = 0;
    bool acceptAutoSave = true;
};

// The head has to hold the opening root tag; the end tag is fixed as Orbel. With a root spelled
// ORBEL or orbel the two tags do not match, so those rows pass only if the attributes are taken
// from the start tag, before the end of the file matters.
QByteArray rootFile(const QByteArray& head)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + head + "<node title=\"root\"/></Orbel>";
}

} // namespace

class TestDocMetaData : public QObject
{
    Q_OBJECT

private slots:
    void init() { DocRegistrySingleton::create(); }
    void cleanup()
    {
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void emptinessLooksAtMajorAndMinorOnly_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("empty");
        QTest::newRow("new") << "0.0.0" << true;
        // A version of 0.0.7 still counts as empty, because major and minor are both 0; 0.1.0 does
        // not.
        QTest::newRow("patch only") << "0.0.7" << true;
        QTest::newRow("minor") << "0.1.0" << false;
        QTest::newRow("major") << "2.0.0" << false;
    }

    void emptinessLooksAtMajorAndMinorOnly()
    {
        QFETCH(QString, version);
        QFETCH(bool, empty);
        DocMetaData record;
        record.setVersion(VersionId(version));
        QCOMPARE(record.isEmpty(), empty);
    }

    void clearAnnouncesOnlyWhatChangesAndKeepsTheRest()
    {
        MetaObject meta;
        meta.setFileName(QStringLiteral("/maps/a.vlod"));
        meta.setTitle(QStringLiteral("Plan"));
        meta.setPriority(3);
        meta.setCaption(QStringLiteral("a"));
        meta.setEncoding(QStringLiteral("UTF-8"));
        meta.setLanguage(QStringLiteral("de"));
        // The id is taken before clear(), to show below that clearing keeps the identity of the
        // record.
        const QUuid id = meta.uuid();
        QSignalSpy fileName(&meta, &DocMetaObject::fileNameChanged);
        QSignalSpy title(&meta, &DocMetaObject::titleChanged);
        QSignalSpy priority(&meta, &DocMetaObject::priorityChanged);
        QSignalSpy author(&meta, &DocMetaObject::authorChanged);
        QSignalSpy tags(&meta, &DocMetaObject::tagsChanged);
        QSignalSpy modified(&meta, &DocMetaObject::modificationDateTimeChanged);

        meta.clear();

        QCOMPARE(fileName.count(), 1);
        QCOMPARE(title.count(), 1);
        QCOMPARE(priority.count(), 1);
        // Author and tags were not set above, so clearing them changes nothing and sends no
        // signal.
        QCOMPARE(author.count(), 0);
        QCOMPARE(tags.count(), 0);
        // The modification time is announced once although the test did not set it, and the
        // creation time is valid after clearing.
        QCOMPARE(modified.count(), 1);
        QVERIFY(meta.creationDateTime().isValid());
        // Caption, encoding, language and id are outside what clear() resets.
        QCOMPARE(meta.caption(), QStringLiteral("a"));
        QCOMPARE(meta.encoding(), QStringLiteral("UTF-8"));
        QCOMPARE(meta.language(), QStringLiteral("de"));
        QCOMPARE(meta.uuid(), id);
    }

    void theAccessibleFlagIsTheObjectsOwn()
    {
        MetaObject meta;
        QSignalSpy accessible(&meta, &DocMetaObject::isAccessibleChanged);
        meta.setIsAccessible(true);
        // Setting the same value again is silent, hence a single signal below.
        meta.setIsAccessible(true);

        QCOMPARE(accessible.count(), 1);
        QVERIFY(meta.isAccessible());
        // Copying the object into a plain record leaves the flag behind. The record has a flag of
        // its own, which the JSON test sets directly.
        const DocMetaData copy(meta);
        QVERIFY(!copy.isAccessible());
    }

    void setDirtyRaisesAMajorVersionOnlyOnACleanDocument()
    {
        MetaObject meta;
        meta.setVersion(VersionId("3.2.1"));
        meta.setClean();
        QSignalSpy versions(&meta, &DocMetaObject::versionChanged);
        QSignalSpy dirty(&meta, &DocMetaObject::dirtyChanged);

        // On a clean document 3.2.1 becomes 4.0.0: the major part goes up by one and the rest
        // falls to zero. Two dirty signals follow, one with the version change and one from
        // setDirty() itself, and both say true.
        meta.setDirty();
        QCOMPARE(meta.version(), VersionId("4.0.0"));
        QCOMPARE(versions.count(), 1);
        QCOMPARE(versions.at(0).at(0).toString(), QStringLiteral("4.0.0"));
        QCOMPARE(dirty.count(), 2);
        QVERIFY(dirty.at(0).at(0).toBool() && dirty.at(1).at(0).toBool());

        // The document is dirty by now, so the version stays at 4.0.0 and only the signal of
        // setDirty() itself is added, taking the count from two to three.
        meta.setDirty();
        QCOMPARE(meta.version(), VersionId("4.0.0"));
        QCOMPARE(versions.count(), 1);
        QCOMPARE(dirty.count(), 3);
        QVERIFY(meta.isDirty());
    }

    // Held, new versions are kept quiet; the last hold to end announces the
    // version and the dirty state once, and only when the version changed.
    void heldVersionsAreAnnouncedOnceAfterTheLastHold()
    {
        MetaObject meta;
        meta.setVersion(VersionId("3.2.1"));
        meta.setClean();
        QSignalSpy versions(&meta, &DocMetaObject::versionChanged);
        QSignalSpy dirty(&meta, &DocMetaObject::dirtyChanged);
        {
            // Holds nest and act by scope, so each announcement depends on where the enclosing
            // block ends.
            const VersionAnnouncementHold outer(&meta);
            {
                const VersionAnnouncementHold inner(&meta);
                meta.setVersion(VersionId("3.2.2"));
                meta.setVersion(VersionId("3.2.3"));
            }
            // The inner hold has ended, but the outer one still keeps this change quiet.
            meta.setVersion(VersionId("4.0.0"));
            // Only the signals wait; the version and the dirty state can be read at once.
            QCOMPARE(meta.version(), VersionId("4.0.0"));
            QVERIFY(meta.isDirty());
            QCOMPARE(versions.count(), 0);
            QCOMPARE(dirty.count(), 0);
        }
        // Three changes lead to one signal, which carries the last version, 4.0.0; the steps 3.2.2
        // and 3.2.3 are not announced.
        QCOMPARE(versions.count(), 1);
        QCOMPARE(versions.at(0).at(0).toString(), QStringLiteral("4.0.0"));
        QCOMPARE(dirty.count(), 1);
        QVERIFY(dirty.at(0).at(0).toBool());
        {
            // The version stays the same during this hold, so its end adds no signal.
            const VersionAnnouncementHold unchanged(&meta);
        }
        QCOMPARE(versions.count(), 1);
        QCOMPARE(dirty.count(), 1);
        // With no hold left, a change is announced directly again, and both counts go from one to
        // two.
        meta.setVersion(VersionId("4.0.1"));
        QCOMPARE(versions.count(), 2);
        QCOMPARE(dirty.count(), 2);
    }

    void onlyTheHeldKeyUnlocks()
    {
        ManagerContainer container;
        DocumentObj doc(&container);
        QSignalSpy locked(&doc, &DocMetaObject::isLockedChanged);

        QVERIFY(doc.lockWithKey(QStringLiteral("A")));
        // A lock does not nest: even the key that holds it is refused a second time, so one unlock
        // is enough to free the document.
        QVERIFY(!doc.lockWithKey(QStringLiteral("A")));
        QVERIFY(!doc.unlockWithKey(QStringLiteral("B")));
        // A null key opens nothing either; the lock is still in place after both failed attempts.
        QVERIFY(!doc.unlockWithKey(QString()));
        QVERIFY(doc.isLocked());
        QVERIFY(doc.unlockWithKey(QStringLiteral("A")));

        QVERIFY(doc.key().isNull());
        // One signal for the lock and one for the unlock. The three refused attempts reach neither
        // the signal nor the container.
        QCOMPARE(locked.count(), 2);
        const QString index = QString::number(doc.registryIndex());
        QCOMPARE(container.calls, (QStringList{ "locked " + index + " A", "unlocked " + index + " A" }));
    }

    void aDocumentWithoutWindowNeverAutosaves()
    {
        DocumentObj doc;
        doc.setDirty();
        QVERIFY(!doc.needsAutoSave());
        // With no container to ask, the call still notes the time, but the autosave version stays
        // at 0.0.0 because nothing was saved.
        doc.callAutoSave();
        QVERIFY(doc.lastAutoSaveTime().isValid());
        QCOMPARE(doc.autoSaveVersion(), VersionId("0.0.0"));
    }

    void anAutosaveIsDueUntilOneSucceeds()
    {
        ManagerContainer container;
        DocumentObj doc(&container);
        doc.setVersion(VersionId("1.2.0"));
        // An autosave is due as soon as the version differs from the last autosaved one, here
        // 1.2.0 against the initial 0.0.0.
        QVERIFY(doc.needsAutoSave());

        // A refused save must not count as done: the autosave version stays where it was and the
        // next attempt is still due.
        container.acceptAutoSave = false;
        doc.callAutoSave();
        QCOMPARE(container.autoSaves, 1);
        QCOMPARE(doc.autoSaveVersion(), VersionId("0.0.0"));
        QVERIFY(doc.needsAutoSave());

        container.acceptAutoSave = true;
        QSignalSpy saved(&doc, &Orbel::DocLib::Doc::autoSaveVersionChanged);
        doc.callAutoSave();
        QCOMPARE(saved.count(), 1);
        // The new version is the second argument of this signal, as text.
        QCOMPARE(saved.at(0).at(1).toString(), QStringLiteral("1.2.0"));
        QVERIFY(!doc.needsAutoSave());
        // Nothing is due any more, so the container is not asked and its count stays at two.
        doc.callAutoSave();
        QCOMPARE(container.autoSaves, 2);

        // A change in the patch part alone makes an autosave due again, unlike the emptiness
        // check, which ignores that part.
        doc.setVersion(VersionId("1.2.1"));
        QVERIFY(doc.needsAutoSave());
        doc.setAutoSaveEnabled(false);
        QVERIFY(!doc.needsAutoSave());
    }

    void theTimerFollowsTheProgramsInterval()
    {
        // The services the options read, in start-up order.
        Orbel::Util::Settings::create();
        Orbel::Util::InstallationInfo::create();
        Orbel::OrbelUtil::OrbelInstallationInfo::create();
        Orbel::UIUtil::GUIAppEnv::create();
        Orbel::FeatureMan::FeatureManager::create();
        Orbel::Util::VariableDefCatalogue::create();
        auto* store = Orbel::UIUtil::SettingsVariableContainerSingleton::create();
        store->setAutoSync(false);
        auto options = std::make_unique<Orbel::OptionsUI::OptionsSettingsContainer>(store, store->declarationTable());
        // The program options are set as a raw pointer that the local unique_ptr owns, so they
        // have to be withdrawn before this function returns.
        Orbel::Document::setProgramOptions(options.get());
        const QString interval = QStringLiteral("autosaveintervalsecs");
        // An interval of 0 means no timer, so the document below starts without a next autosave
        // time.
        store->setVariable(interval, interval, QVariant(0));

        {
            // The document lives in a block of its own, so it is gone before the options are
            // withdrawn.
            DocumentObj doc;
            QVERIFY(!doc.isAutoSaveTimerActive());
            QVERIFY(!doc.nextAutoSaveTime().isValid());

            // The open document follows the changed option without being told. The option counts
            // seconds and the timer milliseconds, so 60 becomes 60000.
            store->setVariable(interval, interval, QVariant(60));
            QVERIFY(doc.isAutoSaveTimerActive());
            QCOMPARE(doc.autoSaveTimerInterval(), 60000);
            QVERIFY(doc.nextAutoSaveTime() > QDateTime::currentDateTime());

            doc.setAutoSaveEnabled(false);
            // The timer looks at the switch again in this check, after which it has to be stopped
            // although the interval is still 60.
            doc.checkAutoSaveTimer();
            QVERIFY(!doc.isAutoSaveTimerActive());
        }
        Orbel::Document::setProgramOptions(nullptr);
    }

    void useCountsAreKeptPerKind()
    {
        DocumentObj doc;
        doc.addUse(0);
        doc.addUse(1);
        doc.addUse(1);
        // Removing a use of a kind that has none leaves its count at 0 instead of going negative.
        // Kind 1 goes from two to one, so the total is 1 + 1 + 0 = 2.
        doc.removeUse(2);
        doc.removeUse(1);
        QCOMPARE(doc.useCount(0), 1);
        QCOMPARE(doc.useCount(1), 1);
        QCOMPARE(doc.useCount(2), 0);
        QCOMPARE(doc.totalUseCount(), 2);
    }

    void jsonRoundTripsAndReadsPriorityOnlyAsText()
    {
        DocMetaData record;
        record.setVersion(VersionId("2.3.4"));
        record.setFileName(QStringLiteral("/maps/a.vlod"));
        record.setTitle(QStringLiteral("Plan"));
        record.setTags({ QStringLiteral("x"), QStringLiteral("y") });
        record.setPriority(7);
        record.setIsAccessible(true);
        record.setLanguage(QStringLiteral("fr"));

        const QJsonDocument json = record.toJson();
        // Priority is written as text, and only text is read back.
        QCOMPARE(json.object().value(QStringLiteral("priority")).toString(), QStringLiteral("7"));
        QCOMPARE(json.object().value(QStringLiteral("categories")).toArray().size(), 0);
        const DocMetaData back(json);
        QCOMPARE(back.version(), record.version());
        QCOMPARE(back.fileName(), record.fileName());
        QCOMPARE(back.title(), record.title());
        QCOMPARE(back.tags(), record.tags());
        QCOMPARE(back.priority(), 7);
        QVERIFY(back.isAccessible());
        QCOMPARE(back.language(), QStringLiteral("fr"));
        // No categories has to come back as an empty list, not as a list holding one empty text.
        // The id does not come back from the JSON: it is null.
        QVERIFY(back.categories().isEmpty());
        QVERIFY(back.uuid().isNull());

        QJsonObject numeric = json.object();
        // The same object with priority as the number 3 reads as 0, so whoever writes this JSON
        // has to quote the value.
        numeric.insert(QStringLiteral("priority"), 3);
        QCOMPARE(DocMetaData(QJsonDocument(numeric)).priority(), 0);
    }

    void quickReadTakesTheRootElementsAttributes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("priority");

        // The content version comes from contentver, not from version. Empty tags are kept, so
        // "a;;b" gives three entries.
        QTest::newRow("attributes") << rootFile("<Orbel version=\"1.19\" title=\"T\" tags=\"a;;b\" contentver=\"4.5.6\""
                                                " priority=\"2\">")
                                    << "T" << QStringList{ "a", "", "b" } << "4.5.6" << 2;
        // Without a tags attribute the list holds one empty text, while input without a usable
        // root leaves the list empty.
        QTest::newRow("upper case root") << rootFile("<ORBEL title=\"U\">") << "U" << QStringList{ "" } << "0.0.0"
                                         << 0;
        // A priority that is not a number reads as 0.
        QTest::newRow("lower case root") << rootFile("<orbel title=\"L\" priority=\"x\">") << "L"
                                         << QStringList{ "" } << "0.0.0" << 0;
        // The element is the right one, but it sits five levels down, so its title is not taken
        // and the defaults stay.
        QTest::newRow("root too deep") << QByteArray("<a><b><c><d><Orbel title=\"deep\"/></d></c></b></a>") << ""
                                       << QStringList() << "0.0.0" << 0;
        QTest::newRow("not xml") << QByteArray("\x01\x02 plain bytes") << "" << QStringList() << "0.0.0" << 0;
        QTest::newRow("empty") << QByteArray() << "" << QStringList() << "0.0.0" << 0;
    }

    void quickReadTakesTheRootElementsAttributes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        QFETCH(QStringList, tags);
        QFETCH(QString, version);
        QFETCH(int, priority);

        const DocMetaData record = DocMetaData::fromFileData(bytes);

        QCOMPARE(record.title(), title);
        QCOMPARE(record.tags(), tags);
        QCOMPARE(record.version(), VersionId(version));
        QCOMPARE(record.priority(), priority);
        // Even unreadable or empty input yields a record with an id, so a valid id says nothing
        // about whether the read succeeded.
        QVERIFY(!record.uuid().isNull());
    }

    void quickReadsGiveFreshIdsAndSurviveABadDevice()
    {
        const QByteArray bytes = rootFile("<Orbel title=\"T\">");
        // The id is made anew by each read, so the ids of two records cannot tell whether they
        // came from the same bytes.
        QVERIFY(DocMetaData::fromFileData(bytes).uuid() != DocMetaData::fromFileData(bytes).uuid());
        QCOMPARE(DocMetaData::fromXmlDevice(nullptr).title(), QString());
        // An open device that cannot be read gives the same empty title as a null one.
        QBuffer writeOnly;
        QVERIFY(writeOnly.open(QIODevice::WriteOnly));
        QCOMPARE(DocMetaData::fromXmlDevice(&writeOnly).title(), QString());
    }

    void theRecordTravelsInAVariant()
    {
        DocMetaData record;
        record.setTitle(QStringLiteral("carried"));
        const QVariant variant = QVariant::fromValue(record);
        // The lookup by text finds only registered types, and the name has to include the
        // namespaces.
        QCOMPARE(QMetaType::fromName("Orbel::DocLib::DocMetaData"), QMetaType::fromType<DocMetaData>());
        QCOMPARE(variant.value<DocMetaData>().title(), QStringLiteral("carried"));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestDocMetaData)

#include "tst_docmetadata.moc"
