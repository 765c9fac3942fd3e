/*
 * Tests file choosers that can be restricted to the user's own folders, along with the naming of
 * image and animation files. Most cases install a scripted chooser that records the request and
 * returns a fixed answer, then check what FileDialog makes of that answer. Others work with the
 * real Qt dialog, since the limits must also hold while a user moves through folders or types a
 * name. Each case gets a new folder tree from the fixture, and cleanup() takes out the chooser,
 * which is static state.
 */
#include "core/options/optionssettingscontainer.h"
#include "core/util/singleton.h"
#include "model/programoptions.h"
#include "tests/support/programoptionsfixture.h"
#include "tests/support/testenvironment.h"
#include "tests/support/modaldriver.h"
#include "widgets/dialogs/browseimage.h"
#include "widgets/dialogs/filedialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using Orbel::Test::ModalDriver;
using Orbel::UIUtil::FileDialog;
using Request = Orbel::UIUtil::FileDialog::ChooserRequest;

namespace {

// A chooser that answers like a user would and keeps what it was asked.
struct ScriptedChooser
{
    // The cases fill these by position, answer first and filter second, so the order of the fields
    // matters.
    QString answer{};
    QString filter{};
    QList<Request> requests{};

    void install()
    {
        // The function holds a pointer to this object, which lives in the test case. It must not
        // be called after the case ends, so cleanup() replaces it.
        FileDialog::setChooser([this](const Request& request, QString* selectedFilter) {
            requests.append(request);
            *selectedFilter = filter;
            return answer;
        });
    }
};

// Types a name into the file dialog and presses its accept button.
ModalDriver::Step typeAndAccept(const QString& name)
{
    // The name is captured by value because the step runs later, when this function has long
    // returned.
    return [name](QWidget* dialog) {
        auto* fileDialog = qobject_cast<QFileDialog*>(dialog);
        QVERIFY(fileDialog);
        // The line edit looked up below exists in Qt's own dialog; a native one has no such child.
        QVERIFY(fileDialog->testOption(QFileDialog::DontUseNativeDialog));
        auto* edit = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        edit->setText(name);
        // accept() is protected in QFileDialog, so it is called by name through the meta object.
        QMetaObject::invokeMethod(fileDialog, "accept");
    };
}

} // namespace

class TestFileDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Orbel::Test::ProgramOptionsFixture> fixture;

    QString root() const { return fixture->root(); }
    QString documents() const { return fixture->documentsFolder(); }

private slots:
    void init()
    {
        fixture = std::make_unique<Orbel::Test::ProgramOptionsFixture>();
        // The tree holds one trap for each kind of wrong check: DocumentsX starts with the same
        // text as Documents, and Documents/link lies inside but leads to outside.
        QDir dir(root());
        QVERIFY(dir.mkpath("Documents/sub"));
        QVERIFY(dir.mkpath("DocumentsX"));
        QVERIFY(dir.mkpath("outside"));
        for (const QString& name : {QString("Documents/a.vlod"), QString("outside/file.vlod")}) {
            QFile file(root() + '/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(root() + "/outside", root() + "/Documents/link"));
    }

    void cleanup()
    {
        // Without a chooser FileDialog opens its real dialog again, which typedNames() relies on.
        FileDialog::setChooser({});
        fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Expected verdicts checked once with realpath -m --relative-base
    // against both user folders.
    void restrictedAnswers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("inside");

        // Answers are relative to the root. Several name files that don't exist yet, so the check
        // cannot depend on the file being there. Documents/link/x.vlod has to be judged as
        // outside/x.vlod, and Documents/../outside/x.vlod likewise, although both begin with the
        // Documents folder.
        QTest::newRow("a document") << int(Request::Open) << "Documents/a.vlod" << true;
        QTest::newRow("a new file") << int(Request::Save) << "Documents/new.vlod" << true;
        QTest::newRow("a new template") << int(Request::Save) << "Templates/t.vlot" << true;
        QTest::newRow("a sibling with the same beginning") << int(Request::Save) << "DocumentsX/a.vlod" << false;
        QTest::newRow("through a link inside") << int(Request::Save) << "Documents/link/x.vlod" << false;
        QTest::newRow("through ..") << int(Request::Save) << "Documents/../outside/x.vlod" << false;
        QTest::newRow("a file outside") << int(Request::Open) << "outside/file.vlod" << false;
        QTest::newRow("a folder inside") << int(Request::Folder) << "Documents/sub" << true;
        QTest::newRow("a folder outside") << int(Request::Folder) << "outside" << false;
        QTest::newRow("a link to a folder outside") << int(Request::Folder) << "Documents/link" << false;
    }

    void restrictedAnswers()
    {
        QFETCH(int, kind);
        QFETCH(QString, answer);
        QFETCH(bool, inside);

        ScriptedChooser chooser{root() + '/' + answer, "Documents (*.vlod)"};
        chooser.install();
        // A marker value: a refused answer must leave the caller's filter as it was.
        QString filter = "unchanged";
        QString result;
        switch (kind) {
        case Request::Open:
            result = FileDialog::getOpenFileName(true, nullptr, "Open", documents(), "Documents (*.vlod)", &filter);
            break;
        case Request::Save:
            result = FileDialog::getSaveFileName(true, nullptr, "Save", documents(), "Documents (*.vlod)", &filter);
            break;
        default:
            result = FileDialog::getExistingDirectory(true, nullptr, "Folder", documents());
            break;
        }
        // One request means that a refusal ends the call and does not ask again.
        QCOMPARE(chooser.requests.size(), 1);
        QCOMPARE(int(chooser.requests.first().kind), kind);
        if (!inside) {
            QCOMPARE(result, QString());
            QCOMPARE(filter, QString("unchanged"));
        } else if (kind == Request::Folder) {
            // A restricted folder answer comes back with a slash at the end. The filter is not
            // checked because the folder chooser takes none.
            QCOMPARE(result, root() + '/' + answer + '/');
        } else {
            QCOMPARE(result, root() + '/' + answer);
            QCOMPARE(filter, QString("Documents (*.vlod)"));
        }
    }

    void withoutOptionsEveryPathIsOutside()
    {
        // With no options there are no allowed folders, so the restricted call refuses even a path
        // in Documents.
        Orbel::Document::setProgramOptions(nullptr);
        ScriptedChooser chooser{documents() + "/a.vlod"};
        chooser.install();
        QCOMPARE(FileDialog::getOpenFileName(true, nullptr, "Open", documents()), QString());
        QVERIFY(FileDialog::allowedFolders().isEmpty());
        // Unrestricted choosers do not ask the options.
        QCOMPARE(FileDialog::getOpenFileName(false, nullptr, "Open", documents()), documents() + "/a.vlod");
    }

    void folderAnswers()
    {
        ScriptedChooser chooser{documents() + "/sub"};
        chooser.install();
        QCOMPARE(FileDialog::getExistingDirectory(true), documents() + "/sub/");
        QCOMPARE(FileDialog::getExistingDirectory(false), documents() + "/sub");
        // A cancelled choice must stay empty and not turn into "/" through the added slash.
        chooser.answer.clear();
        QCOMPARE(FileDialog::getExistingDirectory(true), QString());
    }

    void enteringAFolderOutsideSendsTheDialogBack()
    {
        FileDialog dialog(nullptr, "Open", documents(), QString());
        QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
        dialog.setRestricted(true);
        dialog.show();
        QSignalSpy entered(&dialog, &QFileDialog::directoryEntered);
        auto* up = dialog.findChild<QToolButton*>("toParentButton");
        QVERIFY(up);
        up->click();
        // Going up from Documents enters the root, which the dialog reports once. The way back to
        // Documents must not be reported as a second entry.
        QCOMPARE(entered.count(), 1);
        QCOMPARE(entered.first().first().toString(), root());
        QCOMPARE(dialog.directory().absolutePath(), documents());

        // A folder typed into the name field is entered without that signal.
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setText(root() + "/outside");
        // Accepting the name of a folder opens that folder and does not close the dialog. An
        // outside folder is left again at once, while Documents/sub further down is kept.
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.directory().absolutePath(), documents());
        edit->setText(documents() + "/sub");
        dialog.accept();
        QCOMPARE(dialog.directory().absolutePath(), documents() + "/sub");
    }

    void aRestrictedDialogStartsInside()
    {
        FileDialog dialog(nullptr, "Open", root() + "/outside", QString());
        // The start folder is outside, and switching the restriction on has to move the dialog to
        // Documents.
        dialog.setRestricted(true);
        QCOMPARE(dialog.directory().absolutePath(), documents());
    }

    void typedNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected"); // relative to the root, empty for a refusal

        // Relative names count from Documents, where the dialog starts. "%1" stands for the root,
        // which is known only once the fixture exists.
        QTest::newRow("a new name inside") << "new.vlod" << "Documents/new.vlod";
        QTest::newRow("up and out") << "../outside/x.vlod" << "";
        QTest::newRow("an absolute path outside") << "%1/outside/x.vlod" << "";
        QTest::newRow("through a link inside") << "link/x.vlod" << "";
        QTest::newRow("a sibling with the same beginning") << "%1/DocumentsX/x.vlod" << "";
    }

    void typedNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);

        // The driver must exist before the next call, because getSaveFileName() does not return
        // until the dialog is closed. arg() is skipped for names without "%1", as it would warn
        // about the missing place marker.
        ModalDriver driver({typeAndAccept(typed.contains("%1") ? typed.arg(root()) : typed)});
        const QString result =
            FileDialog::getSaveFileName(true, nullptr, "Save", documents(), "Documents (*.vlod)");
        // A single dialog was handled, so a refused name returns empty and does not open the
        // dialog again.
        QCOMPARE(driver.handledCount(), 1);
        QCOMPARE(driver.seen(), QStringList{"Orbel::UIUtil::FileDialog"});
        QCOMPARE(result, expected.isEmpty() ? QString() : root() + '/' + expected);
    }

    void imageAndAnimationNames_data()
    {
        QTest::addColumn<QString>("movieFormat"); // empty: an image
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("formatOut");

        const QString unchanged = "unchanged";
        const QString gif = "Graphics Interchange Format (*.gif)";
        QTest::newRow("no extension, TIFF filter") << "" << "pic" << "TIFF File (*.tiff)" << "pic.tiff" << unchanged;
        // The comparison of extensions is case-sensitive: ".JPG" is not the offered ".jpg", so the
        // extension is added after it.
        QTest::newRow("upper-case JPG, JPEG filter")
            << "" << "a.JPG" << "Joint Photographic Experts Group Image File (*.jpg)" << "a.JPG.jpg" << unchanged;
        QTest::newRow("an offered extension")
            << "" << "a.png" << "Portable Network Graphics Image File (*.png)" << "a.png" << unchanged;
        QTest::newRow("cancelled") << "" << "" << "TIFF File (*.tiff)" << "" << unchanged;
        QTest::newRow("gif appended") << "gif" << "anim" << gif << "anim.gif" << "gif";
        // The format comes back in lower case, as in the filter, however the caller wrote it.
        QTest::newRow("GIF in upper case") << "GIF" << "anim" << gif << "anim.gif" << "gif";
        // The format is written only when an extension is appended; a name already typed with
        // ".gif" leaves it alone.
        QTest::newRow("gif typed") << "gif" << "anim.gif" << gif << "anim.gif" << unchanged;
        QTest::newRow("mng appended")
            << "mng" << "anim" << "Multiple-image Network Graphics (*.mng)" << "anim.mng" << "mng";
        QTest::newRow("cancelled animation") << "gif" << "" << gif << "" << unchanged;
        // "*" offers no extension to append, so both name and format stay as they are.
        QTest::newRow("a filter without extension") << "gif" << "anim" << "All files (*)" << "anim" << unchanged;
    }

    void imageAndAnimationNames()
    {
        QFETCH(QString, movieFormat);
        QFETCH(QString, answer);
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QFETCH(QString, formatOut);

        ScriptedChooser chooser{answer, filter};
        chooser.install();
        QString format = "unchanged";
        // Image rows never pass format, so it keeps its marker value. Both calls are unrestricted,
        // which lets the bare names come back without a folder check.
        const QString result =
            movieFormat.isEmpty()
                ? FileDialog::getSaveImageFileName(false, nullptr, "Save Image", documents())
                : FileDialog::getSaveMovieFileName(false, movieFormat, &format, nullptr, "Save", documents());
        QCOMPARE(result, expected);
        QCOMPARE(format, formatOut);
        QCOMPARE(chooser.requests.size(), 1);
        const Request request = chooser.requests.first();
        QCOMPARE(request.kind, Request::Save);
        QVERIFY(request.filters.contains("Portable Network Graphics Image File (*.png)"));
        // An animation format puts its own filter first, ahead of the image filters. A plain image
        // request must not offer GIF at all.
        if (movieFormat.toLower() == "gif")
            QCOMPARE(request.filters.first(), QString("Graphics Interchange Format (*.gif)"));
        else if (movieFormat == "mng")
            QCOMPARE(request.filters.first(), QString("Multiple-image Network Graphics (*.mng)"));
        else
            QVERIFY(!request.filters.contains("Graphics Interchange Format (*.gif)"));
    }

    void browseImage()
    {
        ScriptedChooser chooser{documents() + "/p.png"};
        chooser.install();
        QCOMPARE(Orbel::UIUtil::BrowseImage::getImageFileName(nullptr, documents()), documents() + "/p.png");
        QCOMPARE(chooser.requests.size(), 1);
        QCOMPARE(chooser.requests.first().caption, QString("Browse Image"));
        QCOMPARE(chooser.requests.first().filters, QStringList{"Images (*.png *.jpg *.jpeg *.xpm *.gif *.bmp)"});
        QCOMPARE(chooser.requests.first().directory, documents());
    }

    void openFileUrl()
    {
        ScriptedChooser chooser{"https://example.org/a.vlod"};
        chooser.install();
        // The address comes back as the chooser gave it and is not turned into a local path.
        QCOMPARE(FileDialog::getOpenFileUrl(nullptr, "Open", documents()), QString("https://example.org/a.vlod"));
        QCOMPARE(chooser.requests.first().kind, Request::OpenUrl);
    }
};

ORBEL_TEST_MAIN(TestFileDialog)
#include "tst_filedialog.moc"
