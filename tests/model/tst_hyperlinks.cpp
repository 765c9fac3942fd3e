// Following hyperlink ideas: what is opened, what is asked first, where a
// carried file is written, and reloading a carried file from disk.

#include "core/features/featuremanager.h"
#include "core/global/ideanodetypes.h"
#include "core/options/optionssettingscontainer.h"
#include "core/uiutil/guiappenv.h"
#include "core/uiutil/inflate.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/exception.h"
#include "core/util/installationinfo.h"
#include "core/util/orbelinstallationinfo.h"
#include "core/util/settings.h"
#include "core/util/variabledefcatalogue.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/notifiersingleton.h"
#include "model/ops/documentundostack.h"
#include "model/programoptions.h"
#include "shapes/shapesfactory.h"
#include "tests/model/helper_expectedhtml.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTest>
#include <QUrl>

#include <memory>

#include <unistd.h>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::Test::expectedHtml;
using Orbel::Test::keepActualHtml;

namespace {

// Folder of the expected content texts under tests/data/model/.
const QString expectedFolder = QStringLiteral("hyperlinkhtml");

// The recorder handles these schemes from init() to cleanup(). A test that opens a link of another
// scheme would reach the real desktop, so add its scheme here first.
const QStringList handledSchemes{ QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https"),
                                  QStringLiteral("mailto"), QStringLiteral("ftp") };

// Stands in for the desktop: records every URL it is asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // In the order of the calls, repeats included, so that tests can check that a link was opened
    // exactly once.
    QList<QUrl> opened;

public slots:
    // Found by its name in setUrlHandler(), so it must stay a slot named open that takes one QUrl.
    void open(const QUrl& url) { opened.append(url); }
};

// One warning or question as the notifier sent it.
struct Message
{
    QString title;
    QString text;
};

// A mask: combined with the permissions of a private file or folder it must leave nothing.
constexpr QFileDevice::Permissions groupAndOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Replaces what the file held before. It is true only if every byte was taken; the tests check
// that, so that a failed setup is not mistaken for a failed feature.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable file gives the same empty array as an empty one, so compare the result with
// content that is not empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The link targets of the HTML as a rich-text document sees them.
QStringList anchorTargets(const QString& html)
{
    // Qt's own HTML reader is used instead of a text search, so the targets come out with entities
    // resolved, and a quote that broke out of the attribute would show as a changed target.
    QTextDocument document;
    document.setHtml(html);
    QStringList targets;
    // Link formats belong to fragments, so each block is walked piece by piece. A link whose text
    // has two formats would be listed twice.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor())
                targets << format.anchorHref();
        }
    }
    return targets;
}

} // namespace

// Each test follows or reads a hyperlink idea and then looks at what was recorded: opened URLs in
// m_desktop, and the requests of the notifier in the three lists below. No dialog is shown and no
// program is started; init() connects the recorders and cleanup() empties them, so counts start at
// zero for each row.
class TestHyperlinks : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    // The program options hold this as a plain pointer, so cleanup() takes it back from them
    // before freeing it.
    std::unique_ptr<Orbel::OptionsUI::OptionsSettingsContainer> m_options;
    // A fresh folder for each test, deleted with its content on reset. Linked files, the temporary
    // folder and the copies are kept in it.
    std::unique_ptr<QTemporaryDir> m_files;
    UrlRecorder m_desktop;
    QList<Message> m_warnings;
    QList<Message> m_questions;
    QStringList m_fatalErrors;
    // The answer to every question. It is read at the moment of asking, so a test sets it before
    // it follows the link.
    bool m_answer = true;

    LayeredNode* layers() const { return m_fixture->document()->documentNode(); }
    QString tempFolder() const { return m_files->filePath(QStringLiteral("temp")); }
    // Where copies of carried files are expected: for user id 1000 this is "orbel-1000" in the
    // temporary folder. The name is worked out here on its own, so a change of the program's
    // naming shows up.
    QString privateFolder() const { return tempFolder() + QStringLiteral("/orbel-") + QString::number(::getuid()); }

    // A hyperlink idea of the test document, set up without operations.
    IdeaNode* linkIdea(const QUrl& url, bool contained = false, const QByteArray& blob = QByteArray())
    {
        // The idea goes into the document's tree. By default it is a plain link, with no carried
        // file and no bytes.
        IdeaNode* idea = Orbel::Test::addTreeIdea(layers(), IdeaNodeTypes::Hyperlink);
        idea->setURL_p(url);
        idea->setFileContained_p(contained);
        idea->setFileBlob_p(blob);
        return idea;
    }

    // Follows the link of a contained file named by path, answering yes.
    QUrl followContained(const QString& path, const QByteArray& blob)
    {
        // Returns the first URL opened in this test, or an empty one if nothing was opened. The
        // answer is that of m_answer, so a test can decline by setting it before the call.
        IdeaNode* idea = linkIdea(QUrl::fromLocalFile(path), true, blob);
        idea->followHyperlink(0, QUuid());
        return m_desktop.opened.value(0);
    }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        // New ideas take the document's default shape.
        Orbel::ShapeLib::ShapesFactory::create();
        // The notifier is connected before options and document are made, so that a message sent
        // while they are set up is recorded too.
        NotifierSingleton* notifier = NotifierSingleton::create();
        connect(notifier, &NotifierSingleton::warningRequested, this,
                [this](const QString& title, const QString& text) { m_warnings.append({ title, text }); });
        connect(notifier, &NotifierSingleton::fatalErrorRequested, this,
                [this](const QString& message) { m_fatalErrors.append(message); });
        // A question is answered through the bool pointer. The sender reads it after the emit,
        // which works because sender and receiver share a thread and the lambda runs at once.
        connect(notifier, &NotifierSingleton::confirmationRequested, this,
                [this](const QString& title, const QString& text, bool* yes) {
                    m_questions.append({ title, text });
                    *yes = m_answer;
                });
        // Handlers are registered by scheme, so each one needs its own call here and its own
        // removal in cleanup().
        for (const QString& scheme : handledSchemes)
            QDesktopServices::setUrlHandler(scheme, &m_desktop, "open");

        // The options the program starts with, over the test's own store.
        Orbel::Util::Settings::create();
        Orbel::Util::InstallationInfo::create();
        Orbel::OrbelUtil::OrbelInstallationInfo::create();
        Orbel::UIUtil::GUIAppEnv::create();
        Orbel::FeatureMan::FeatureManager::create();
        Orbel::Util::VariableDefCatalogue::create();
        // The options container is built on this store and its table of declarations, so the store
        // has to exist first.
        auto* store = Orbel::UIUtil::SettingsVariableContainerSingleton::create();
        store->setAutoSync(false);
        m_options = std::make_unique<Orbel::OptionsUI::OptionsSettingsContainer>(store, store->declarationTable());
        m_files = std::make_unique<QTemporaryDir>();
        QVERIFY(m_files->isValid());
        // Only the temporary folder is made here. The private folder inside it is left for the
        // program to create.
        QVERIFY(QDir().mkpath(tempFolder()));
        // Own folders instead of the user's default ones, so that copies of carried files land
        // inside m_files.
        m_options->setUseDefaultUserFolders(false);
        m_options->setTemporaryFilesFolder(tempFolder());
        // The options are in place before the document is made, and are taken away after it in
        // cleanup().
        setProgramOptions(m_options.get());

        m_fixture = std::make_unique<DocumentFixture>();
        QVERIFY(layers());
        // An earlier row may have left the answer at "no".
        m_answer = true;
    }

    // Takes things down in reverse: first the document, then the options, then the singletons they
    // were built on, and last the files.
    void cleanup()
    {
        for (const QString& scheme : handledSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
        m_fixture.reset();
        // The shared pointer is cleared before the container it points to is freed.
        setProgramOptions(nullptr);
        m_options.reset();
        Orbel::Util::Singleton::destroyAll();
        m_files.reset();
        // The recorder and the lists are members of the test object, which lives through all
        // tests, so they have to be emptied by hand.
        m_desktop.opened.clear();
        m_warnings.clear();
        m_questions.clear();
        m_fatalErrors.clear();
    }

    // Nothing is opened; the editor is asked for with the idea, the layer
    // and the originator.
    void invalidUrlAsksForTheEditor_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::newRow("empty") << QUrl();
        // The bracket around the host is never closed, so QUrl rejects the address.
        QTest::newRow("malformed") << QUrl(QStringLiteral("http://[::1"));
    }
    void invalidUrlAsksForTheEditor()
    {
        QFETCH(QUrl, url);
        // Guards the data: a row that Qt accepts as valid would test something else.
        QVERIFY(!url.isValid());
        IdeaNode* idea = linkIdea(url);
        QSignalSpy editor(idea, &IdeaNode::editActionSignal);
        const QUuid originator = QUuid::createUuid();

        // Layer 2 and a fresh originator are values no default would give, so the signal can only
        // have them from this call.
        idea->followHyperlink(2, originator);

        QCOMPARE(editor.count(), 1);
        QCOMPARE(editor.at(0).at(0).toUuid(), idea->id());
        QCOMPARE(editor.at(0).at(1).toInt(), 2);
        QCOMPARE(editor.at(0).at(2).toUuid(), originator);
        QVERIFY(m_desktop.opened.isEmpty());
        QVERIFY(m_warnings.isEmpty());
    }

    // Web and mail addresses open as they are, without a question.
    void webAndMailUrlsOpenUnchanged_data()
    {
        QTest::addColumn<QUrl>("url");
        // Escaped characters, a query and a fragment must all arrive as they were written.
        QTest::newRow("https") << QUrl(QStringLiteral("https://example.org/a%20b/page?x=1&y=%C3%A9#part"));
        QTest::newRow("http") << QUrl(QStringLiteral("http://user@example.org:8080/"));
        QTest::newRow("mailto") << QUrl(QStringLiteral("mailto:someone@example.org?subject=Hello%20there"));
    }
    void webAndMailUrlsOpenUnchanged()
    {
        QFETCH(QUrl, url);
        linkIdea(url)->followHyperlink(0, QUuid());

        // Comparing the whole list shows both that the link is unchanged and that it was opened
        // only once.
        QCOMPARE(m_desktop.opened, QList<QUrl>{ url });
        QVERIFY(m_questions.isEmpty());
        QVERIFY(m_warnings.isEmpty());
    }

    // Any other scheme may start another program: the user is asked,
    // naming the link, and a "no" opens nothing.
    void otherSchemesAskFirst_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void otherSchemesAskFirst()
    {
        QFETCH(bool, answer);
        m_answer = answer;
        // ftp is neither a web, mail nor file address, yet it has a handler in the recorder, so a
        // "yes" can be seen there.
        const QUrl url(QStringLiteral("ftp://files.example.org/setup"));

        linkIdea(url)->followHyperlink(0, QUuid());

        // The question comes in both rows; the answer decides only whether the link is opened.
        QCOMPARE(m_questions.size(), 1);
        QVERIFY2(m_questions.at(0).text.contains(url.toString()), qPrintable(m_questions.at(0).text));
        QCOMPARE(m_desktop.opened, answer ? QList<QUrl>{ url } : QList<QUrl>());
    }

    // The desktop refusing the link gives the launch warning; the
    // application's link opening takes over from QDesktopServices once
    // connected.
    void refusedLaunchIsReported()
    {
        const QUrl url(QStringLiteral("https://example.org/x"));
        QList<QUrl> asked;
        // This receiver is now asked instead of the desktop handler, and it refuses. It holds a
        // reference to the local list, so no link may be followed through it once this function
        // has returned.
        connect(NotifierSingleton::Instance(), &NotifierSingleton::openUrlRequested, this,
                [&asked](const QUrl& link, bool* opened) {
                    asked.append(link);
                    *opened = false;
                });

        linkIdea(url)->followHyperlink(0, QUuid());

        QCOMPARE(asked, QList<QUrl>{ url });
        // The desktop must not be tried as a second choice after the refusal.
        QVERIFY(m_desktop.opened.isEmpty());
        QCOMPARE(m_warnings.size(), 1);
        QCOMPARE(m_warnings.at(0).title, QStringLiteral("Hyperlink problem"));
        QCOMPARE(m_warnings.at(0).text, QStringLiteral("Failed to launch hyperlink 'https://example.org/x'"));
    }

    // Whatever path the document names, the copy lands in the user's
    // private folder under the bare name, readable and writable by the user
    // alone; the linked file need not exist.
    void containedFileLandsInThePrivateFolder_data()
    {
        QTest::addColumn<QString>("linkedPath");
        QTest::addColumn<QString>("name");
        QTest::newRow("absolute") << "/nowhere/report.pdf"
                                  << "report.pdf";
        // Steps to parent folders are dropped together with the folders, so only "escape.txt" is
        // left.
        QTest::newRow("parent steps") << "../../../escape.txt"
                                      << "escape.txt";
        // Backslashes count as separators too, although they may be part of a file name on the
        // system this test runs on.
        QTest::newRow("windows folders") << "..\\..\\Users\\a\\escape.doc"
                                         << "escape.doc";
        // Leading dots are cut off: "..profile" becomes "profile", which is not a hidden file.
        QTest::newRow("hidden name") << "/nowhere/..profile"
                                     << "profile";
    }
    void containedFileLandsInThePrivateFolder()
    {
        QFETCH(QString, linkedPath);
        QFETCH(QString, name);
        const QByteArray blob("carried bytes\n");

        const QUrl opened = followContained(linkedPath, blob);

        // Checked first, because a fatal error explains why the later checks fail.
        QVERIFY2(m_fatalErrors.isEmpty(), qPrintable(m_fatalErrors.join(QLatin1Char('\n'))));
        QCOMPARE(m_questions.size(), 1);
        // The question has to name the file as it will be written, not only the path in the
        // document.
        QVERIFY2(m_questions.at(0).text.contains(name), qPrintable(m_questions.at(0).text));
        const QString copy = privateFolder() + QLatin1Char('/') + name;
        QCOMPARE(opened, QUrl::fromLocalFile(copy));
        QCOMPARE(readFile(copy), blob);
        const QFileDevice::Permissions permissions = QFile::permissions(copy);
        // The owner's bits must match exactly: read and write, but not execute. The mask is needed
        // because permissions() reports other bits as well.
        QCOMPARE(permissions & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(permissions & groupAndOthers, QFileDevice::Permissions());
        // The folder is closed to others too, so they cannot list or replace the copies in it.
        QCOMPARE(QFile::permissions(privateFolder()) & groupAndOthers, QFileDevice::Permissions());
        // Nothing else was written: the temporary folder holds the private
        // folder alone, and that the copy alone.
        QCOMPARE(QDir(tempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);
        QCOMPARE(QDir(privateFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{ name });
    }

    // A link without a file name gives the file-name warning.
    void containedFileWithoutNameIsRefused()
    {
        // The last part of the path is "..", which names no file, so there is no name for the
        // copy.
        followContained(QStringLiteral("/nowhere/.."), "x");

        QVERIFY(m_desktop.opened.isEmpty());
        QCOMPARE(m_warnings.size(), 1);
        QCOMPARE(m_warnings.at(0).title, QStringLiteral("Hyperlink idea file name problem"));
        QCOMPARE(m_warnings.at(0).text, QStringLiteral("Filename required."));
    }

    // A "no" writes and opens nothing.
    void declinedContainedFileIsNotWritten()
    {
        m_answer = false;
        // A shell script, so a copy written in spite of the "no" would be a program.
        followContained(QStringLiteral("/nowhere/setup.sh"), "#!/bin/sh\necho hi\n");

        QCOMPARE(m_questions.size(), 1);
        QVERIFY(m_desktop.opened.isEmpty());
        // Only the copy is checked. Whether the folder has been made by then is left open.
        QVERIFY(!QFileInfo::exists(privateFolder() + QStringLiteral("/setup.sh")));
    }

    // A link planted where the copy goes is replaced, not written through,
    // and an earlier copy's execute permission goes.
    void copyReplacesWhatIsAtTheTarget()
    {
        // Lies outside the private folder and is reached only through the link planted below.
        const QString victim = m_files->filePath(QStringLiteral("victim.txt"));
        QVERIFY(writeFile(victim, "precious"));
        // The private folder is made beforehand, open to its owner alone, as if left over from an
        // earlier use.
        QVERIFY(QDir().mkdir(privateFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                 | QFileDevice::ExeOwner));
        const QString copy = privateFolder() + QStringLiteral("/notes.txt");
        // A symbolic link sits at the very path of the copy. Opening that path for writing would
        // follow it and overwrite victim.txt.
        QVERIFY(QFile::link(victim, copy));
        const QString tool = privateFolder() + QStringLiteral("/tool.txt");
        QVERIFY(writeFile(tool, "old"));
        // The old copy can be run. Writing new bytes into the same file would keep this
        // permission.
        QVERIFY(QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner));

        followContained(QStringLiteral("/nowhere/notes.txt"), "new notes");
        followContained(QStringLiteral("/nowhere/tool.txt"), "new tool");

        QVERIFY2(m_fatalErrors.isEmpty(), qPrintable(m_fatalErrors.join(QLatin1Char('\n'))));
        // The file behind the link still has its old bytes, and the next checks show an ordinary
        // file where the link was.
        QCOMPARE(readFile(victim), QByteArray("precious"));
        QVERIFY(!QFileInfo(copy).isSymLink());
        QCOMPARE(readFile(copy), QByteArray("new notes"));
        QCOMPARE(readFile(tool), QByteArray("new tool"));
        QVERIFY(!(QFile::permissions(tool) & QFileDevice::ExeOwner));
        // Both copies were opened, so an existing target is no reason to refuse.
        QCOMPARE(m_desktop.opened.size(), 2);
    }

    // A private folder that is a link (to a folder others may read), or a
    // temporary folder that cannot be made, is a fatal error: nothing is
    // written or opened.
    void unusableFolderIsAFatalError_data()
    {
        QTest::addColumn<bool>("linkedFolder");
        QTest::newRow("private folder is a link") << true;
        QTest::newRow("temporary folder cannot be made") << false;
    }
    void unusableFolderIsAFatalError()
    {
        QFETCH(bool, linkedFolder);
        const QString elsewhere = m_files->filePath(QStringLiteral("elsewhere"));
        if (linkedFolder) {
            QVERIFY(QDir().mkdir(elsewhere));
            // The link stands exactly where the program expects its private folder and leads to an
            // ordinary, empty folder.
            QVERIFY(QFile::link(elsewhere, privateFolder()));
        } else {
            // No folder can be made below a regular file, whoever runs the test. Taking
            // permissions away would not stop a root user.
            QVERIFY(writeFile(elsewhere, "a file, not a folder"));
            // Replaces the folder set in init(), so the program has to create a path that runs
            // through the file.
            m_options->setTemporaryFilesFolder(elsewhere + QStringLiteral("/temp"));
        }

        followContained(QStringLiteral("/nowhere/notes.txt"), "notes");

        QCOMPARE(m_fatalErrors.size(), 1);
        QVERIFY(m_desktop.opened.isEmpty());
        // The folder behind the link must still be empty. In the other row elsewhere is a file, so
        // there is nothing to list.
        if (linkedFolder)
            QVERIFY(QDir(elsewhere).isEmpty());
    }

    // A linked file that would run is opened only after a "yes"; other
    // files open without a question.
    void programFilesAskFirst_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("answer");
        // The file gets no execute permission from writeFile(), so the question has to come from
        // its name or content.
        const QByteArray script("#!/bin/sh\necho hello\n");
        const QByteArray launcher("[Desktop Entry]\nType=Application\nName=X\nExec=sh -c true\n");
        QTest::newRow("script, no") << "run.sh" << script << true << false;
        QTest::newRow("script, yes") << "run.sh" << script << true << true;
        // No suffix gives it away; only the "#!" line at its start does.
        QTest::newRow("script without suffix") << "run" << script << true << false;
        QTest::newRow("desktop entry") << "start.desktop" << launcher << true << false;
        // The opposite case: the content has no "#!" line, so the suffix must be enough.
        QTest::newRow("python") << "tool.py" << QByteArray("import os\n") << true << false;
        QTest::newRow("text") << "notes.txt" << QByteArray("just notes\n") << false << false;
    }
    void programFilesAskFirst()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, asks);
        QFETCH(bool, answer);
        m_answer = answer;
        const QString path = m_files->filePath(name);
        QVERIFY(writeFile(path, content));

        linkIdea(QUrl::fromLocalFile(path))->followHyperlink(0, QUuid());

        QCOMPARE(m_questions.size(), asks ? 1 : 0);
        // The question shows the full path, so the user can tell which file is meant.
        if (asks)
            QVERIFY2(m_questions.at(0).text.contains(path), qPrintable(m_questions.at(0).text));
        // A file that needs no question opens whatever the answer is set to; one that is asked
        // about opens only on "yes".
        const bool opens = !asks || answer;
        QCOMPARE(m_desktop.opened, opens ? QList<QUrl>{ QUrl::fromLocalFile(path) } : QList<QUrl>());
    }

    // A relative file link of a saved document names a file beside the
    // document file.
    void relativeFileUrlOpensNextToTheDocument()
    {
        const QString folder = m_files->filePath(QStringLiteral("maps"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
        // The space in the name shows that the path survives the way through a URL and back.
        const QString target = folder + QStringLiteral("/sub/a b.txt");
        QVERIFY(writeFile(target, "beside"));
        // The document is never written to this path; only its folder matters for finding the
        // linked file.
        m_fixture->document()->setFileName(folder + QStringLiteral("/map.orb"));
        // Put together from scheme and path so that the path stays relative, without a leading
        // slash.
        QUrl url;
        url.setScheme(QStringLiteral("file"));
        url.setPath(QStringLiteral("sub/a b.txt"));
        IdeaNode* idea = linkIdea(url);

        // With false the path comes back as the link has it; with true it is joined to the folder
        // of the document.
        QCOMPARE(idea->localFilePath(false), QStringLiteral("sub/a b.txt"));
        QCOMPARE(idea->localFilePath(true), target);
        idea->followHyperlink(0, QUuid());

        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.value(0).text));
        QCOMPARE(m_desktop.opened.size(), 1);
        QCOMPARE(m_desktop.opened.at(0).toLocalFile(), target);
    }

    // Only a link with the file scheme has a local path, even if another address ends in a file
    // name.
    void localFilePathOfOtherSchemesIsEmpty()
    {
        IdeaNode* idea = linkIdea(QUrl(QStringLiteral("https://example.org/file.txt")));
        QVERIFY(idea->localFilePath(false).isEmpty());
        QVERIFY(idea->localFilePath(true).isEmpty());
    }

    // Missing file names and files give their warnings and open nothing, in
    // a saved document too.
    void missingFilesAreReported_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // A valid URL with a scheme and nothing else. It must be caught as a missing name, not as
        // a missing file.
        QTest::newRow("no path") << "file:"
                                 << "Hyperlink idea file name problem"
                                 << "Filename required.";
        QTest::newRow("missing file") << "file:///nowhere/missing.txt"
                                      << "Hyperlink idea file not found"
                                      << "Failed to find file /nowhere/missing.txt";
    }
    void missingFilesAreReported()
    {
        QFETCH(QString, url);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // With a saved document an empty path could be resolved to the document's folder, which
        // does exist. The warning must come all the same.
        m_fixture->document()->setFileName(m_files->filePath(QStringLiteral("map.orb")));

        linkIdea(QUrl(url))->followHyperlink(0, QUuid());

        QVERIFY(m_desktop.opened.isEmpty());
        QCOMPARE(m_warnings.size(), 1);
        QCOMPARE(m_warnings.at(0).title, title);
        QCOMPARE(m_warnings.at(0).text, text);
    }

    // A changed file becomes one undo step "change data"; an unchanged one
    // none.
    void reloadTakesTheFilesBytes()
    {
        const QString path = m_files->filePath(QStringLiteral("attached.bin"));
        QVERIFY(writeFile(path, "first"));
        // The idea starts with the same bytes as the file, so the first reload finds nothing to
        // change.
        IdeaNode* idea = linkIdea(QUrl::fromLocalFile(path), true, "first");
        DocumentUndoStack* stack = m_fixture->stack();
        const int steps = stack->count();

        // The result tells whether the file could be read, not whether anything changed: it is
        // true here without an undo step.
        QVERIFY(idea->reloadContainedFile());
        QCOMPARE(stack->count(), steps);

        QVERIFY(writeFile(path, "second"));
        QVERIFY(idea->reloadContainedFile());
        QCOMPARE(idea->fileBlob(), QByteArray("second"));
        QCOMPARE(stack->count(), steps + 1);
        QCOMPARE(stack->undoText(), QStringLiteral("change data"));
        // The undo brings back the bytes held before, though the file on disk keeps the new ones.
        stack->undo();
        QCOMPARE(idea->fileBlob(), QByteArray("first"));
    }

    // A file that cannot be read, is no regular file or is larger than a
    // document may hold is logged and leaves the idea as it was.
    void reloadFailuresAreLogged_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("device") << "device";
        QTest::newRow("too large") << "large";
    }
    void reloadFailuresAreLogged()
    {
        QFETCH(QString, kind);
        QString path = m_files->filePath(QStringLiteral("data.bin"));
        if (kind == QLatin1String("device")) {
            // It can be opened but never ends, so it has to be refused for its kind before its
            // bytes are read.
            path = QStringLiteral("/dev/zero");
        } else if (kind == QLatin1String("large")) {
            // The file is made one byte larger than the largest payload, just over the limit.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Sparse: no disk space is used.
            QVERIFY(file.resize(Orbel::UIUtil::maxPayloadSize + 1));
        }
        IdeaNode* idea = linkIdea(QUrl::fromLocalFile(path), true, "kept");
        const int steps = m_fixture->stack()->count();
        // Must come before the call that logs. It also acts as a check, since the test fails if no
        // warning naming this path arrives; escaping makes the dots of the path literal.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(path)));

        QVERIFY(!idea->reloadContainedFile());

        // The old bytes stay, and no undo step is left for a change that did not happen.
        QCOMPARE(idea->fileBlob(), QByteArray("kept"));
        QCOMPARE(m_fixture->stack()->count(), steps);
    }

    // The re-emitters give the current values and the content flag.
    void reEmittersGiveTheCurrentValues()
    {
        QImage picture(2, 2, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        // The values differ from the defaults of linkIdea(), so a signal that carried a default
        // would be noticed.
        IdeaNode* idea = linkIdea(QUrl(QStringLiteral("https://example.org")), true, "bytes");
        idea->setPreview_p(picture);
        QSignalSpy urls(idea, &IdeaNode::urlChanged);
        QSignalSpy contained(idea, &IdeaNode::fileContainedChanged);
        QSignalSpy blobs(idea, &IdeaNode::fileBlobChanged);
        QSignalSpy previews(idea, &IdeaNode::previewChanged);

        // The results are joined bit by bit, so the comparison below fails if one call reports
        // more than a content change.
        const int flags = idea->emitUrlChanged() | idea->emitFileContainedChanged() | idea->emitFileBlobChanged()
            | idea->emitPreviewChanged();

        QCOMPARE(flags, int(Node::ChangeContent));
        // value() gives an empty variant where a signal never came, so the comparison fails
        // instead of reading past the end of the list.
        QCOMPARE(urls.value(0).value(0).toUrl(), QUrl(QStringLiteral("https://example.org")));
        QCOMPARE(contained.value(0).value(0).toBool(), true);
        QCOMPARE(blobs.value(0).value(0).toByteArray(), QByteArray("bytes"));
        QCOMPARE(previews.value(0).value(0).value<QImage>(), picture);
    }


    // A paragraph with one link titled with the idea's title. Nothing in the
    // address leaves the attribute and nothing in the title is markup; an
    // address a browser would run as a script gets no link.
    void contentHtml_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        // What anchorTargets() should find; an empty list means that the title is written without
        // a link.
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<QString>("plainText");
        QTest::newRow("web") << "https://example.org/a?x=1&y=2" << "Example" << "web"
                             << QStringList{ "https://example.org/a?x=1&y=2" } << "Example";
        QTest::newRow("mail") << "mailto:someone@example.org" << "Write" << "mail"
                              << QStringList{ "mailto:someone@example.org" } << "Write";
        // The tags have to come back as visible text in the last column, not as an element.
        QTest::newRow("markup in the title")
            << "https://example.org/" << "<script>alert(\"x\")</script> & more" << "title-markup"
            << QStringList{ "https://example.org/" } << "<script>alert(\"x\")</script> & more";
        // An unescaped quote would end the attribute early and turn the rest into an event
        // handler. The wanted target is taken from QUrl itself, so it follows Qt's own way of
        // writing the address.
        QTest::newRow("quote in the address")
            << "file:///tmp/a\"onmouseover=\"alert(1).txt" << "File" << "address-quote"
            << QStringList{ QUrl(QStringLiteral("file:///tmp/a\"onmouseover=\"alert(1).txt")).toString() } << "File";
        QTest::newRow("javascript") << "javascript:alert(1)" << "Run" << "javascript" << QStringList() << "Run";
        // QUrl turns the scheme into lower case, and the row expects the same text as the one
        // above.
        QTest::newRow("javascript in capitals")
            << "JavaScript:alert(1)" << "Run" << "javascript" << QStringList() << "Run";
        // This row and the next share the "javascript" file: without a link only the title is
        // left, and it is the same in all of them.
        QTest::newRow("vbscript") << "vbscript:msgbox(1)" << "Run" << "javascript" << QStringList() << "Run";
        QTest::newRow("data") << "data:text/html,<script>alert(1)</script>" << "Run" << "javascript"
                              << QStringList() << "Run";
    }
    void contentHtml()
    {
        QFETCH(QString, address);
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QFETCH(QStringList, targets);
        QFETCH(QString, plainText);
        // Tolerant parsing accepts characters that do not belong in a URL, such as the quote and
        // the angle brackets in the rows.
        IdeaNode* idea = linkIdea(QUrl(address, QUrl::TolerantMode));
        idea->setTitle_p(title);

        const QString html = idea->hyperlinkContentHtml(0, IdeaNode::ContentWithLinks);

        QVERIFY2(html == expectedHtml(expectedFolder, expected),
                 qPrintable(keepActualHtml(expectedFolder, expected, html)));
        // The exact text has been compared above; this and the plain text below check what a
        // reader of the HTML would see.
        QCOMPARE(anchorTargets(html), targets);
        QTextDocument document;
        document.setHtml(html);
        QCOMPARE(document.toPlainText(), plainText);
        // The tooltip shows the same.
        QCOMPARE(idea->hyperlinkShortText(0), html);
    }

    // The kind of the idea decides, not its address: a text idea with a valid URL gives neither
    // content nor tooltip.
    void contentHtmlOfOtherKindsIsEmpty()
    {
        IdeaNode* idea = Orbel::Test::addTreeIdea(layers(), IdeaNodeTypes::Text);
        idea->setURL_p(QUrl(QStringLiteral("https://example.org/")));
        QVERIFY(idea->hyperlinkContentHtml(0, IdeaNode::ContentWithLinks).isEmpty());
        QVERIFY(idea->hyperlinkShortText(0).isEmpty());
    }

    // The held file is written whole; a path that cannot be written gives
    // false and a warning naming it.
    void saveFileBlobWritesTheHeldFile()
    {
        // The length is given because the zero byte would otherwise end the literal: 4 + 1 + 5 + 1
        // = 11 bytes. It shows that the bytes are not handled as a text that ends at zero.
        const QByteArray blob("held\0bytes\n", 11);
        IdeaNode* idea = linkIdea(QUrl::fromLocalFile(QStringLiteral("/nowhere/held.bin")), true, blob);
        const QString path = m_files->filePath(QStringLiteral("saved.bin"));

        QVERIFY(idea->saveFileBlob(path));
        QCOMPARE(readFile(path), blob);

        // The folder is missing, and saving is not expected to create it.
        const QString missing = m_files->filePath(QStringLiteral("no-such-folder/saved.bin"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(missing)));
        QVERIFY(!idea->saveFileBlob(missing));
        QVERIFY(!QFileInfo::exists(missing));
    }

    // One undo step makes the idea and one undo takes it away.
    void addHyperlinkIdeaIsOneStep()
    {
        // Without a layered node to add to, nothing is made and the result is null.
        QVERIFY(!addHyperlinkIdea(nullptr, 0, Orbel::UIUtil::Vec2D()));
        DocumentUndoStack* stack = m_fixture->stack();
        const int steps = stack->count();

        IdeaNode* idea = addHyperlinkIdea(layers(), 0, Orbel::UIUtil::Vec2D(10, 20));

        QVERIFY(idea);
        QCOMPARE(idea->ideaType(), int(IdeaNodeTypes::Hyperlink));
        // The new idea is active at once, and that still belongs to the same single step.
        QCOMPARE(idea->state(), int(Node::Active));
        QCOMPARE(stack->count(), steps + 1);
        QCOMPARE(stack->undoText(), QStringLiteral("add hyperlink idea"));
        // The id is noted before the undo, so that the lookup afterwards does not need the pointer
        // to the removed idea.
        const QUuid id = idea->id();
        stack->undo();
        QVERIFY(!layers()->childById(id));
    }
};

// The include below is needed for both classes with Q_OBJECT defined here, UrlRecorder and
// TestHyperlinks.
ORBEL_TEST_GUILESS_MAIN(TestHyperlinks)
#include "tst_hyperlinks.moc"
