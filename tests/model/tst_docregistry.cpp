/*
 * Tests how open documents are found, how long they live and who may lock them. Documents enter
 * the registry when they are made and leave it when they are deleted; containers count as uses of
 * a kind, and the last one to let go deletes the document. Guards reach their document through a
 * resolver function, which init() installs for the whole process and cleanup() takes out again
 * before the singletons go.
 */
#include "model/document/doccontainer.h"
#include "model/document/docguard.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTest>

#include <memory>

using Orbel::DocLib::Doc;
using Orbel::DocLib::DocContainer;
using Orbel::DocLib::DocGuard;
using Orbel::DocLib::DocRegistrySingleton;
using Orbel::Document::DocumentObj;

namespace {

// A window or view that shows a document and notes the switches.
class View : public DocContainer
{
public:
    View(Doc* doc, int kind)
        : DocContainer(doc, kind)
    {
    }
    void resetView() override {}
    // Noted on each call, even when the old and the new document are the same.
    void onDocPtrChanged(Doc* oldDoc, Doc* newDoc) override { switches.append(qMakePair(oldDoc, newDoc)); }

    QList<QPair<Doc*, Doc*>> switches;
};

// The window layer's answer to "which document does this container show":
// here the container's "doc" property.
Doc* shownDoc(QObject* container)
{
    // A null container and one without a "doc" property both give a null document, which leaves a
    // guard with nothing to lock.
    return container ? qobject_cast<Doc*>(container->property("doc").value<QObject*>()) : nullptr;
}

} // namespace

class TestDocRegistry : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        DocRegistrySingleton::create();
        // The resolver must be in place before a guard is asked anything, since it is a guard's
        // way from its container to the document.
        DocGuard::setCurrentDocResolver(&shownDoc);
    }
    void cleanup()
    {
        DocGuard::setCurrentDocResolver(nullptr);
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void lookupsFindOnlyLiveDocuments()
    {
        DocRegistrySingleton* registry = DocRegistrySingleton::Instance();
        auto a = std::make_unique<DocumentObj>();
        DocumentObj b;
        a->setFileName(QStringLiteral("/maps/a.vlod"));
        const int aIndex = a->registryIndex();
        QCOMPARE(registry->docAt(aIndex), a.get());
        QVERIFY(registry->isRegistered(a.get()));
        QVERIFY(registry->containsDoc(a->uuid()));

        // Deleting the document has to clear its entry: the old index and the old file name find
        // nothing, while the second document keeps its own index.
        a.reset();

        QVERIFY(!registry->docAt(aIndex));
        QVERIFY(!registry->isDocOpen(QStringLiteral("/maps/a.vlod")));
        QVERIFY(!registry->isRegistered(nullptr));
        QCOMPARE(registry->docAt(b.registryIndex()), &b);
    }

    void docAtRefusesIndexesOutOfRange_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("negative") << -1;
        // The only document has index 0, so 1 is the first index past the end.
        QTest::newRow("entry count") << 1;
        QTest::newRow("far") << 1000;
    }

    void docAtRefusesIndexesOutOfRange()
    {
        QFETCH(int, index);
        DocumentObj only;
        QCOMPARE(only.registryIndex(), 0);
        QVERIFY(!DocRegistrySingleton::Instance()->docAt(index));
    }

    void fileNamesCompareInNativeFormAndLetterCase_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("found");
        QTest::newRow("same") << "/maps/a.vlod" << true;
        // Letter case counts, even in a folder name.
        QTest::newRow("other case") << "/Maps/a.vlod" << false;
        QTest::newRow("other file") << "/maps/b.vlod" << false;
    }

    void fileNamesCompareInNativeFormAndLetterCase()
    {
        QFETCH(QString, asked);
        QFETCH(bool, found);
        DocumentObj doc;
        doc.setFileName(QStringLiteral("/maps/a.vlod"));
        DocRegistrySingleton* registry = DocRegistrySingleton::Instance();
        QCOMPARE(registry->findDocByFileName(asked) == &doc, found);
        QCOMPARE(registry->isDocOpen(asked), found);
    }

    void theLastViewDeletesTheDocumentWhateverTheWindowHolds()
    {
        // The QPointer turns null when the document is deleted, which makes the deletion visible
        // without touching freed memory.
        QPointer<DocumentObj> doc = new DocumentObj();
        auto window = std::make_unique<View>(doc.data(), 0);
        auto first = std::make_unique<View>(doc.data(), 1);
        auto second = std::make_unique<View>(doc.data(), 1);
        QCOMPARE(doc->useCount(1), 2);

        first.reset();
        QVERIFY(doc);
        // The window still uses the document as kind 0, yet the last use of kind 1 decides: the
        // document goes and the window's pointer is cleared.
        second.reset();

        QVERIFY(!doc);
        QVERIFY(!window->doc());
    }

    void switchingTheLastContainerDeletesTheOldDocument()
    {
        QPointer<DocumentObj> a = new DocumentObj();
        QPointer<DocumentObj> b = new DocumentObj();
        View view(a.data(), 0);

        // Setting the same document again is reported as a switch, but the use count stays at 1
        // and the document survives.
        view.setDoc(a.data());
        QVERIFY(a);
        QCOMPARE(a->useCount(0), 1);

        view.setDoc(b.data());
        QVERIFY(!a);
        QCOMPARE(view.doc(), b.data());
        // Both entries come from setDoc(): during construction of the base class a virtual call
        // would not reach View.
        QCOMPARE(view.switches.size(), 2);
        QCOMPARE(view.switches.at(1).second, b.data());
        QCOMPARE(b->useCount(0), 1);
    }

    void aGuardsKeyKeepsTheOtherGuardsOff()
    {
        DocumentObj doc;
        QObject container;
        container.setProperty("doc", QVariant::fromValue<QObject*>(&doc));
        // Both guards share one container and so one document; only their keys tell them apart.
        DocGuard edit(&container, QStringLiteral("EditManager"));
        DocGuard camera(&container, QStringLiteral("CameraManager"));

        QVERIFY(edit.lockDoc());
        QVERIFY(camera.isDocLocked());
        QVERIFY(!camera.isDocLockedByThis());
        QVERIFY(edit.isDocLockedByThis());
        // While another key holds the lock, a guard can neither take it nor release it.
        QVERIFY(!camera.lockDoc());
        QVERIFY(!camera.unlockDoc());

        QVERIFY(edit.unlockDoc());
        QVERIFY(!edit.isDocLocked());
        QVERIFY(!camera.isDocLocked());
    }

    void aUserLockHasNoKeyAndRefusesEveryGuard()
    {
        DocumentObj doc;
        QObject container;
        container.setProperty("doc", QVariant::fromValue<QObject*>(&doc));
        DocGuard edit(&container, QStringLiteral("EditManager"));
        // A user lock counts as locked but belongs to no guard, so even a guard with no rival is
        // refused.
        doc.setIsUserLocked(true);

        QVERIFY(edit.isDocLocked());
        QVERIFY(!edit.isDocLockedByThis());
        QVERIFY(!edit.lockDoc());

        // Without a container there is no document, so each request fails and the document is not
        // reported as locked either.
        DocGuard orphan(nullptr, QStringLiteral("EditManager"));
        QVERIFY(!orphan.isDocLocked());
        QVERIFY(!orphan.lockDoc());
        QVERIFY(!orphan.unlockDoc());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestDocRegistry)

#include "tst_docregistry.moc"
