// Opening documents as a user does: the Open dialog's filters, choosing a
// file in it (answered through the dialog seam) into the window or a new
// one, restored autosaves, broken files, the recent-files menu with its
// checks, and the getting-started document.
#include "app/appenv.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "docmanager/documentmanager.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/docimporter.h"
#include "format/importerfactory.h"
#include "model/document/documentobj.h"
#include "tests/docmanager/helper_services.h"
#include "tests/support/testenvironment.h"
#include "widgets/dialogs/filedialog.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QUrl>

#include <memory>

using Orbel::DocMan::DocumentManager;
using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::DocWindowMan::DocWindow;
using Orbel::DocWindowMan::DocWindowManagerSingleton;
using Orbel::FeatureMan::FeatureManager;
using Orbel::FeatureMan::Features;
using Orbel::Persistence::DocImporter;
using Orbel::Test::DocManagerServices;
using Orbel::Test::turnFeatureOff;

namespace {

int visibleMessageBoxCount()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<QMessageBox*>(widget) && widget->isVisible() ? 1 : 0;
    return count;
}

// While it lives, every open dialog answers with the location and filter.
class OpenDialogAnswer
{
public:
    OpenDialogAnswer(const QString& location, const QString& filter)
    {
        Orbel::UIUtil::FileDialog::setChooser(
            [this, location, filter](const Orbel::UIUtil::FileDialog::ChooserRequest&, QString* selected) {
                ++asked;
                *selected = filter;
                return location;
            });
    }
    ~OpenDialogAnswer() { Orbel::UIUtil::FileDialog::setChooser(nullptr); }
    OpenDialogAnswer(const OpenDialogAnswer&) = delete;
    OpenDialogAnswer& operator=(const OpenDialogAnswer&) = delete;

    int asked = 0;
};

} // namespace

class TestOpenDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void filters_data();
    void filters();
    void openThroughTheDialog_data();
    void openThroughTheDialog();
    void recentFilesOpenOnce();
    void recentFilesChecks();
    void recentFilesMenuStaysEmptyWithThePreview();
    void recentFilesMenuDoesNotGrow();
    void gettingStartedOpensInANewWindow();

private:
    QString documentPath(const QString& name) const { return QDir(m_services->documentsFolder()).filePath(name); }
    void previewOff() { turnFeatureOff(Features::OpenFilePreviewDialog); }
    QMenu* recentMenuOf(DocWindow* window) const
    {
        return Orbel::Test::documentManagerOf(window)->actions().recentFilesMenu.data();
    }

    std::unique_ptr<DocManagerServices> m_services;
    DocumentManagerSingleton* m_manager = nullptr;
};

void TestOpenDialog::init()
{
    m_services = std::make_unique<DocManagerServices>(true, true);
    m_manager = m_services->manager();
    Orbel::OrbelBase::AppEnv::Instance()->setProductName(QStringLiteral("Orbel"));
    Orbel::OrbelBase::AppEnv::Instance()->clearRecentFiles();
}

void TestOpenDialog::cleanup()
{
    Orbel::UIUtil::FileDialog::setChooser(nullptr);
    m_manager = nullptr;
    m_services.reset();
}

void TestOpenDialog::filters_data()
{
    QTest::addColumn<QList<int>>("allowed");
    QTest::addColumn<bool>("documents");
    QTest::addColumn<bool>("templates");
    QTest::addColumn<QStringList>("expectedStart");
    QTest::addColumn<bool>("allFilesLast");

    const QStringList families{ QStringLiteral("Conflora Documents (*.vlod *.vlot)"),
                                QStringLiteral("Orbel Professional Documents (*.obk *.obq)"),
                                QStringLiteral("Textorum Documents (*.trd *.trt)"),
                                QStringLiteral("Quillmark Documents (*.qnd *.qnt)") };
    QTest::newRow("summary, templates, families")
        << QList<int>{ DocImporter::AllSupported, DocImporter::XMLDoc, DocImporter::XMLDocX } << true << true
        << (QStringList{ QStringLiteral("Orbel Readable Documents and Templates ("),
                         QStringLiteral("Orbel Readable Templates ( ") }
            + families)
        << false;
    QTest::newRow("documents only")
        << QList<int>{ DocImporter::AllSupported, DocImporter::XMLDoc } << true << false
        << (QStringList{ QStringLiteral("Orbel Readable Documents (") } + families) << false;
    QTest::newRow("every type") << QList<int>{} << true << true << families << true;
    QTest::newRow("neither documents nor templates")
        << QList<int>{ DocImporter::AllSupported, DocImporter::XMLDoc } << false << false << QStringList() << false;
}

void TestOpenDialog::filters()
{
    QFETCH(QList<int>, allowed);
    QFETCH(bool, documents);
    QFETCH(bool, templates);
    QFETCH(QStringList, expectedStart);
    QFETCH(bool, allFilesLast);

    const QString text = m_manager->openFileFilters(allowed, documents, templates);
    if (!documents && !templates) {
        QCOMPARE(text, QString());
        return;
    }
    const QStringList entries = text.split(QStringLiteral(";;"));
    QVERIFY(entries.size() >= expectedStart.size());
    for (int i = 0; i < expectedStart.size(); ++i)
        QVERIFY2(entries.at(i).startsWith(expectedStart.at(i)), qPrintable(entries.at(i)));
    QCOMPARE(entries.last() == QStringLiteral("All Files (*.*)"), allFilesLast);
    QCOMPARE(entries.contains(QStringLiteral("All Files (*.*)")), allFilesLast);
    if (allowed.contains(DocImporter::AllSupported)) {
        QVERIFY(entries.first().contains(QStringLiteral(" *.vlod")) == documents);
        QVERIFY(entries.first().endsWith(QLatin1Char(')')));
        if (templates)
            QCOMPARE(entries.at(1), m_manager->readableTemplatesFilter());
    } else {
        QVERIFY(!entries.first().contains(QStringLiteral("Readable")));
    }
    // Types without a registered importer get no entry.
    for (const int type : { DocImporter::Inspiration, DocImporter::MindGenius, DocImporter::CSV, DocImporter::RIS }) {
        if (Orbel::Persistence::isImporterTypeRegistered(type))
            continue;
        const QString one = m_manager->openFileFilters({ type }, true, true);
        QVERIFY2(one.isEmpty(), qPrintable(one));
    }
}

void TestOpenDialog::openThroughTheDialog_data()
{
    QTest::addColumn<QString>("target"); // blank, ideas, changedempty, open
    QTest::addColumn<QString>("file"); // written in the documents folder
    QTest::addColumn<QString>("filter"); // documents, templates
    QTest::addColumn<int>("autoSave"); // 0 none, else the answer to the question
    QTest::addColumn<QString>("result"); // intowindow, newwindow, shown, error, nothing
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<bool>("untitled");

    const int none = 0;
    QTest::newRow("into an empty clean window") << "blank" << "doc.vlod" << "documents" << none << "intowindow" << false << false;
    QTest::newRow("beside a window with ideas") << "ideas" << "doc.vlod" << "documents" << none << "newwindow" << false << false;
    QTest::newRow("beside a changed empty window") << "changedempty" << "doc.vlod" << "documents" << none << "newwindow" << false << false;
    QTest::newRow("already open") << "open" << "doc.vlod" << "documents" << none << "shown" << false << false;
    QTest::newRow("template under the templates summary") << "ideas" << "tpl.vlot" << "templates" << none << "newwindow" << false << false;
    QTest::newRow("template under another entry") << "ideas" << "tpl.vlot" << "documents" << none << "newwindow" << false << true;
    QTest::newRow("newer autosave restored") << "ideas" << "doc.vlod" << "documents" << int(QMessageBox::Yes) << "newwindow" << true << false;
    QTest::newRow("newer autosave declined") << "ideas" << "doc.vlod" << "documents" << int(QMessageBox::No) << "newwindow" << false << false;
    QTest::newRow("cancelled dialog") << "ideas" << "" << "documents" << none << "nothing" << false << false;
    QTest::newRow("truncated file") << "ideas" << "bad.vlod" << "documents" << none << "error" << false << false;
}

void TestOpenDialog::openThroughTheDialog()
{
    QFETCH(QString, target);
    QFETCH(QString, file);
    QFETCH(QString, filter);
    QFETCH(int, autoSave);
    QFETCH(QString, result);
    QFETCH(bool, dirty);
    QFETCH(bool, untitled);

    auto* windows = DocWindowManagerSingleton::Instance();
    const QString path = file.isEmpty() ? QString() : documentPath(file);
    const QByteArray bytes = Orbel::Test::nativeBytes(3);
    if (!path.isEmpty())
        QVERIFY(Orbel::Test::writeFile(path, file == QLatin1String("bad.vlod") ? bytes.left(bytes.size() / 2) : bytes));
    if (autoSave)
        QVERIFY(Orbel::Test::writeFile(path + QLatin1Char('~'), Orbel::Test::nativeBytes(5)));

    DocWindow* window = nullptr;
    if (target == QLatin1String("blank") || target == QLatin1String("changedempty")) {
        window = Orbel::Test::blankWindow(m_manager);
        QVERIFY(window);
        if (target == QLatin1String("changedempty"))
            Orbel::Test::documentOf(window)->setDirty(true); // a changed style, no ideas
    } else if (target == QLatin1String("open")) {
        window = Orbel::Test::fileWindow(m_manager, path);
    } else {
        QVERIFY(Orbel::Test::writeFile(documentPath(QStringLiteral("other.vlod")), Orbel::Test::nativeBytes(2)));
        window = Orbel::Test::fileWindow(m_manager, documentPath(QStringLiteral("other.vlod")));
    }
    QVERIFY(window);
    Orbel::Test::flushDeferredDeletes();
    const int windowCount = windows->windowCount();
    const int documents = Orbel::Test::liveDocumentCount();
    auto* before = Orbel::Test::documentOf(window);
    auto* env = Orbel::OrbelBase::AppEnv::Instance();
    env->setLastVisitedDocumentFolder(QString());

    const QString chosenFilter = filter == QLatin1String("templates")
        ? m_manager->readableTemplatesFilter()
        : QStringLiteral("Conflora Documents (*.vlod *.vlot)");
    OpenDialogAnswer answer(path.isEmpty() ? QString() : QUrl::fromLocalFile(path).toString(), chosenFilter);
    if (autoSave)
        Orbel::Test::answerNextMessageBox(QMessageBox::StandardButton(autoSave));
    Orbel::Test::documentManagerOf(window)->fileOpen();
    QCOMPARE(answer.asked, 1);
    Orbel::Test::flushDeferredDeletes();

    if (result == QLatin1String("nothing") || result == QLatin1String("error")) {
        QCOMPARE(windows->windowCount(), windowCount);
        QCOMPARE(Orbel::Test::liveDocumentCount(), documents);
        QCOMPARE(Orbel::Test::documentOf(window), before);
        QMessageBox* box = Orbel::Test::shownMessageBox();
        if (result == QLatin1String("nothing")) {
            QVERIFY(!box);
        } else if (!box) {
            QFAIL(qPrintable(m_services->log().join(QLatin1Char('\n'))));
        } else {
            QVERIFY(box);
            QVERIFY2(box->text().contains(file), qPrintable(box->text()));
        }
        QCOMPARE(env->lastVisitedDocumentFolder(), QString());
        return;
    }
    if (result == QLatin1String("shown")) {
        QCOMPARE(windows->windowCount(), windowCount);
        QCOMPARE(Orbel::Test::liveDocumentCount(), documents);
        QCOMPARE(Orbel::Test::documentOf(window), before);
        return;
    }

    DocWindow* shown = nullptr;
    if (result == QLatin1String("intowindow")) {
        QCOMPARE(windows->windowCount(), windowCount);
        shown = window;
        QVERIFY(Orbel::Test::documentOf(window) != before);
    } else {
        QCOMPARE(windows->windowCount(), windowCount + 1);
        QCOMPARE(Orbel::Test::documentOf(window), before);
        for (DocWindow* each : windows->windows())
            if (each != window)
                shown = each;
        QVERIFY(shown);
        QCOMPARE(shown->size(), window->size());
    }
    auto* doc = Orbel::Test::documentOf(shown);
    QVERIFY(doc);
    QCOMPARE(doc->isDirty(), dirty);
    QCOMPARE(doc->fileName().isEmpty(), untitled);
    if (!untitled)
        QCOMPARE(doc->fileName(), QDir::toNativeSeparators(path));
    QCOMPARE(doc->ideaCount() > 0, true);
    QCOMPARE(env->lastVisitedDocumentFolder(), m_services->documentsFolder());
    QVERIFY(!Orbel::Test::shownMessageBox());

    if (autoSave == QMessageBox::Yes) {
        // The restored work is kept as unsaved: the title says so, Save is on
        // and closing asks.
        QVERIFY2(shown->windowTitle().endsWith(QStringLiteral(" *")), qPrintable(shown->windowTitle()));
        QVERIFY(Orbel::Test::documentManagerOf(shown)->actions().save->isEnabled());
        shown->close();
        QMessageBox* question = Orbel::Test::shownMessageBox();
        QVERIFY(question);
        QCOMPARE(question->windowTitle(), QStringLiteral("Save Document?"));
        question->button(QMessageBox::Cancel)->click();
        QVERIFY(shown->isVisible());
        QVERIFY(QFile::exists(path + QLatin1Char('~')));
    }
}

void TestOpenDialog::recentFilesOpenOnce()
{
    previewOff();
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    Orbel::Test::addIdeas(Orbel::Test::documentOf(window), { QStringLiteral("Keep me") });
    auto* env = Orbel::OrbelBase::AppEnv::Instance();
    for (const char* name : { "one.vlod", "two.vlod", "three.vlod" }) {
        QVERIFY(Orbel::Test::writeFile(documentPath(QString::fromLatin1(name)), Orbel::Test::nativeBytes(2)));
        env->addRecentFile(documentPath(QString::fromLatin1(name)));
    }
    QMenu* menu = recentMenuOf(window);
    QVERIFY(menu);
    for (int i = 0; i < 3; ++i)
        emit menu->aboutToShow();
    const int documents = Orbel::Test::liveDocumentCount();
    menu->actions().at(1)->trigger();
    QCOMPARE(Orbel::Test::liveDocumentCount(), documents + 1);
    QVERIFY(m_manager->isFileOpen(documentPath(QStringLiteral("two.vlod"))));
    QCOMPARE(DocWindowManagerSingleton::Instance()->windowCount(), 2);
    QVERIFY(!Orbel::Test::shownMessageBox());
}

void TestOpenDialog::recentFilesChecks()
{
    previewOff();
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    auto* env = Orbel::OrbelBase::AppEnv::Instance();
    QMenu* menu = recentMenuOf(window);
    QVERIFY(menu);

    // Nothing listed: only a disabled Clear.
    emit menu->aboutToShow();
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("C&lear Menu"));
    QVERIFY(!menu->actions().at(0)->isEnabled());

    const QString gone = documentPath(QStringLiteral("gone.vlod"));
    const QString folder = documentPath(QStringLiteral("folder.vlod"));
    const QString ampersand = documentPath(QStringLiteral("R&D/plan.vlod"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(Orbel::Test::writeFile(ampersand, Orbel::Test::nativeBytes(2)));
    env->addRecentFile(QStringLiteral("/") + QString(5000, QLatin1Char('x')));
    env->addRecentFile(gone);
    env->addRecentFile(folder);
    env->addRecentFile(ampersand);
    emit menu->aboutToShow();
    // The overlong entry is not shown; the others, a separator and Clear are.
    QCOMPARE(menu->actions().size(), 5);
    QCOMPARE(menu->actions().at(0)->text(), QString(ampersand).replace(QStringLiteral("&"), QStringLiteral("&&")));

    for (const QString& missing : { folder, gone }) {
        const QList<QAction*> entries = menu->actions();
        QAction* entry = nullptr;
        for (QAction* each : entries)
            if (each->text() == missing)
                entry = each;
        QVERIFY(entry);
        const int documents = Orbel::Test::liveDocumentCount();
        entry->trigger();
        QCOMPARE(visibleMessageBoxCount(), 1);
        QMessageBox* box = Orbel::Test::shownMessageBox();
        QCOMPARE(box->windowTitle(), QStringLiteral("Failed to find file"));
        QCOMPARE(box->text(), QStringLiteral("Failed to find file \"%1\"").arg(QFileInfo(missing).fileName()));
        box->button(QMessageBox::Ok)->click();
        Orbel::Test::flushDeferredDeletes();
        QCOMPARE(Orbel::Test::liveDocumentCount(), documents);
        QVERIFY(!env->recentFiles().contains(missing));
        emit menu->aboutToShow();
        for (QAction* each : menu->actions())
            QVERIFY(each->text() != missing);
    }

    // Clear empties the list.
    QAction* clear = menu->actions().last();
    QCOMPARE(clear->text(), QStringLiteral("C&lear Menu"));
    QVERIFY(clear->isEnabled());
    clear->trigger();
    QVERIFY(env->recentFiles().isEmpty());
    QVERIFY(!Orbel::Test::shownMessageBox());
}

void TestOpenDialog::recentFilesMenuStaysEmptyWithThePreview()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    Orbel::OrbelBase::AppEnv::Instance()->addRecentFile(documentPath(QStringLiteral("one.vlod")));
    QMenu* menu = recentMenuOf(window);
    QVERIFY(menu);
    emit menu->aboutToShow();
    QVERIFY(menu->actions().isEmpty());
}

void TestOpenDialog::recentFilesMenuDoesNotGrow()
{
    previewOff();
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    auto* env = Orbel::OrbelBase::AppEnv::Instance();
    for (int i = 0; i < 99; ++i)
        env->addRecentFile(documentPath(QStringLiteral("file%1.vlod").arg(i)));
    QCOMPARE(env->recentFiles().size(), 99);
    QMenu* menu = recentMenuOf(window);
    QVERIFY(menu);
    for (int i = 0; i < 10; ++i)
        emit menu->aboutToShow();
    Orbel::Test::flushDeferredDeletes();
    QCOMPARE(menu->actions().size(), 101);
    // The entries the menu made, and its own menu action.
    QCOMPARE(menu->findChildren<QAction*>().size(), 101 + 1);
    // One connection: a missing entry warns once.
    menu->actions().at(0)->trigger();
    QCOMPARE(visibleMessageBoxCount(), 1);
}

void TestOpenDialog::gettingStartedOpensInANewWindow()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    const QString path = documentPath(QStringLiteral("Getting_Started.vlod"));
    QVERIFY(Orbel::Test::writeFile(path, Orbel::Test::nativeBytes(2)));
    // The slot the question's Yes calls.
    Orbel::Test::documentManagerOf(window)->doOpenStartupFile(path);
    QVERIFY(m_manager->isFileOpen(path));
    QCOMPARE(DocWindowManagerSingleton::Instance()->windowCount(), 2);
    QVERIFY(Orbel::Test::documentOf(window)->fileName().isEmpty());
}

ORBEL_TEST_MAIN(TestOpenDialog)
#include "tst_opendialog.moc"
