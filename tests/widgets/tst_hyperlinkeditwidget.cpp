/*
 * Checks the hyperlink editing widget through a subclass that plays the link's owner. A test sets
 * the owner's public members, calls init() to fill the form from them, works the controls and then
 * looks at the members again. Title, address and contained flag make a full round: the widget
 * calls a setter, the owner keeps the value and reports it back through a handle...Changed()
 * method, and the form is refreshed from that. Changes made from outside take the second half of
 * that path, with the test calling the handler itself.
 */
#include "tests/support/modaldriver.h"
#include "tests/support/testenvironment.h"
#include "tests/widgets/helper_messageboxes.h"
#include "tests/widgets/helper_widgetservices.h"
#include "widgets/dialogs/filedialog.h"
#include "widgets/dialogs/hyperlinkeditwidget.h"
#include "widgets/dialogs/hyperlinkeditwidgetbase.h"
#include "widgets/dialogs/hyperlinkforms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <sys/stat.h>

using Orbel::OrbelUtil::HyperlinkEditWidget;
using Orbel::Test::ModalDriver;
using Orbel::Test::WidgetServices;
using Orbel::UIUtil::FileDialog;

namespace {

// The two ids sort in the same order as the texts "First" and "Second", so tests can rely on
// positions 0 and 1 in the list.
const QUuid firstIdea = QUuid::fromString(QStringLiteral("{11111111-0000-0000-0000-000000000000}"));
const QUuid secondIdea = QUuid::fromString(QStringLiteral("{22222222-0000-0000-0000-000000000000}"));

// The owner a hyperlink idea's editor window is: it keeps the link and
// reports every stored change back to the widget at once.
class Owner : public HyperlinkEditWidget
{
public:
    // These switches decide which controls the widget offers and cannot be changed after
    // construction. The defaults turn all three on, so a test names just the ones it wants off.
    explicit Owner(bool showTitle = true, bool ideaLinksAllowed = true, bool fileContainable = true)
        : HyperlinkEditWidget(showTitle, ideaLinksAllowed, fileContainable, true)
    {
    }

    QString storedTitle = QStringLiteral("Link");
    QUrl link;
    bool contained = false;
    // The answer to fileCanBeContained(), independent of the constructor's fileContainable switch.
    bool containable = true;
    bool locked = false;
    QByteArray blob;
    QImage picture;
    QString body;
    QString folder;
    QString document;
    QMap<QUuid, QString> ideas{ { firstIdea, QStringLiteral("First") }, { secondIdea, QStringLiteral("Second") } };
    int launches = 0;
    // Counts stores, not changes, so writing the same title again is noticed too.
    int titleStores = 0;
    // Keeps each stored address in order, empty ones included. An empty list proves that loading
    // stored nothing, and its size shows whether a later step stored again.
    QList<QUrl> urlStores;

    // Keeps the title before reporting it, so a widget that asks title() during the handler gets
    // the new one. The null id is enough for the handler here.
    void setTitle(const QString& title) override
    {
        ++titleStores;
        storedTitle = title;
        handleTitleChanged(QUuid(), title);
    }
    QString title() override { return storedTitle; }
    QImage image() override { return picture; }
    QString text() override { return body; }
    // The link must be in place before handleUrlChanged() runs; otherwise a refresh that reads
    // url() would put the old address back into the form.
    void setUrl(const QUrl& url) override
    {
        urlStores.append(url);
        link = url;
        handleUrlChanged(url);
    }
    QUrl url() override { return link; }
    // Same order as setUrl(): keep the flag, then report it, so the file page can switch between a
    // plain and a contained file.
    void setFileContained(bool value) override
    {
        contained = value;
        handleFileContainedChanged(value);
    }
    bool fileContained() override { return contained; }
    bool fileCanBeContained() override { return containable; }
    bool isLocked() override { return locked; }
    // Unlike the other setters this one reports nothing back; the form learns about a contained
    // file through the flag and the link.
    void setFileBlob(const QByteArray& bytes) override { blob = bytes; }
    QByteArray fileBlob() override { return blob; }
    QString defaultFolder() override { return folder; }
    QString documentPath() override { return document; }
    QMap<QUuid, QString> ideaTargets() override { return ideas; }
    // Counts the request without opening anything, so doubleClicksOpenTheLink() can run without
    // starting another program.
    void launch() override { ++launches; }
};

const Ui::HyperlinkEditWidgetBase& ui(const Owner& owner)
{
    return owner.form();
}

// Gives the checked kind as the word used in the data tables. The result is empty when no button
// is checked, which makes a comparison fail with a readable value.
QString checkedKind(const Owner& owner)
{
    const Ui::HyperlinkEditWidgetBase& form = ui(owner);
    const QList<QPair<QRadioButton*, const char*>> kinds = {
        { form.fileTypeRB, "file" }, { form.webTypeRB, "web" },     { form.mailTypeRB, "mail" },
        { form.ideaTypeRB, "idea" }, { form.otherTypeRB, "other" },
    };
    for (const auto& kind : kinds)
        if (kind.first->isChecked())
            return QString::fromLatin1(kind.second);
    return QString();
}

// Creates the file or replaces its content, and closes it on return, so the widget can read it at
// once. A failed open is recorded as a test failure but ends just this helper, not its caller.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Each test makes its own Owner as a local, so the widgets are destroyed before cleanup() releases
// the folder and the services.
class TestHyperlinkEditWidget : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WidgetServices> m_services;
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void init()
    {
        m_services = std::make_unique<WidgetServices>();
        m_dir = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        // The choosers in these tests capture local variables by reference, and those are gone by
        // now. An empty chooser makes sure none of them is called again.
        FileDialog::setChooser({});
        // Boxes left open by a test go with it.
        while (QMessageBox* box = Orbel::Test::visibleMessageBox())
            delete box;
        // The folder takes the files written into it along when it is released.
        m_dir.reset();
        m_services.reset();
    }

    void formAsBuilt()
    {
        // init() is deliberately not called: the checks see the form as the constructor leaves it.
        // The stack is still on page 1 here, whereas loading an empty link moves it to page 3.
        Owner owner;
        const Ui::HyperlinkEditWidgetBase& form = ui(owner);
        QCOMPARE(owner.objectName(), QStringLiteral("HyperlinkEditWidgetBase"));
        // Focus given to the whole widget lands in the title field.
        QCOMPARE(owner.focusProxy(), form.titleLE);
        QVERIFY(form.otherTypeRB->isChecked());
        QCOMPARE(form.widgetStack->currentIndex(), 1);
        QCOMPARE(form.ideaCB->insertPolicy(), QComboBox::InsertAlphabetically);
        QVERIFY(!form.fileTypeRB->icon().isNull());
        QVERIFY(!form.launchPB->icon().isNull());
        QVERIFY(form.textTE->isReadOnly());

        // Turns off title, idea links and contained files together. The widget is never shown, so
        // isVisible() would be false for everything; isVisibleTo() tells whether a control was
        // hidden within the widget.
        Owner plain(false, false, false);
        QVERIFY(!ui(plain).titleLE->isVisibleTo(&plain));
        QVERIFY(!ui(plain).ideaTypeRB->isVisibleTo(&plain));
        QVERIFY(!ui(plain).fileContainedCB->isVisibleTo(&plain));
        QVERIFY(!ui(plain).saveFilePB->isVisibleTo(&plain));
    }

    void storedLinksShowOnTheirPage_data()
    {
        QTest::addColumn<QUrl>("link");
        QTest::addColumn<bool>("contained");
        QTest::addColumn<bool>("ideaLinks");
        QTest::addColumn<QString>("kind");
        // Page numbers of the stack: 0 file, 1 web, 2 mail, 3 other, 4 idea.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field"); // the name of the field that shows it
        QTest::addColumn<QString>("text");

        // An idea link is a bare fragment: "#" followed by the id in braces, with no scheme.
        const QString ideaText = QStringLiteral("#") + firstIdea.toString(QUuid::WithBraces);
        QTest::newRow("file") << QUrl::fromLocalFile("/tmp/some folder/a b.txt") << false << true << "file" << 0
                              << "fileNameLE" << "/tmp/some folder/a b.txt";
        // A contained file is linked by name alone, so the field shows "notes.txt" and no folder.
        QTest::newRow("contained file") << QUrl("file:notes.txt") << true << true << "file" << 0 << "fileNameLE"
                                        << "notes.txt";
        QTest::newRow("http") << QUrl("http://www.example.org/a?b=1") << false << true << "web" << 1 << "addressLE"
                              << "http://www.example.org/a?b=1";
        QTest::newRow("https") << QUrl("https://example.org/a") << false << true << "web" << 1 << "addressLE"
                               << "https://example.org/a";
        QTest::newRow("mail") << QUrl("mailto:someone@example.org") << false << true << "mail" << 2
                              << "emailAddressLE" << "someone@example.org";
        QTest::newRow("idea, listed") << QUrl(ideaText) << false << true << "idea" << 4 << "ideaCB" << "First";
        // This id is missing from the owner's ideas, so the list could not show it. The link falls
        // back to the Other page, where its text stays readable.
        QTest::newRow("idea, not listed") << QUrl("#{33333333-0000-0000-0000-000000000000}") << false << true
                                          << "other" << 3 << "urlPathLE"
                                          << QUrl("#{33333333-0000-0000-0000-000000000000}").toString();
        // The same link as in the listed row, but with idea links switched off it is treated like
        // an unknown one.
        QTest::newRow("idea, links not allowed")
            << QUrl(ideaText) << false << false << "other" << 3 << "urlPathLE" << QUrl(ideaText).toString();
        // Nothing but slashes counts as no link, so the field stays empty and does not show them.
        QTest::newRow("//") << QUrl("//") << false << true << "other" << 3 << "urlPathLE" << "";
        QTest::newRow("///") << QUrl("///") << false << true << "other" << 3 << "urlPathLE" << "";
        QTest::newRow("other") << QUrl("ftp://example.org/file.zip") << false << true << "other" << 3 << "urlPathLE"
                               << "ftp://example.org/file.zip";
        QTest::newRow("http-like scheme") << QUrl("httpx://example.org") << false << true << "other" << 1
                                          << "urlPathLE" << "httpx://example.org";
        QTest::newRow("no link") << QUrl() << false << true << "other" << 3 << "urlPathLE" << "";
    }

    void storedLinksShowOnTheirPage()
    {
        QFETCH(QUrl, link);
        QFETCH(bool, contained);
        QFETCH(bool, ideaLinks);
        QFETCH(QString, kind);
        QFETCH(int, page);
        QFETCH(QString, field);
        QFETCH(QString, text);
        Owner owner(true, ideaLinks, true);
        owner.link = link;
        owner.contained = contained;
        // The owner's members have to be set before this call, which reads them into the form.
        owner.init();
        const Ui::HyperlinkEditWidgetBase& form = ui(owner);
        QCOMPARE(checkedKind(owner), kind);
        QCOMPARE(form.widgetStack->currentIndex(), page);
        // The list shows its choice as currentText(). The other rows find their line edit by
        // object name, which is why the table can give the field as plain text.
        if (field == QLatin1String("ideaCB"))
            QCOMPARE(form.ideaCB->currentText(), text);
        else
            QCOMPARE(owner.findChild<QLineEdit*>(field)->text(), text);
        // Four controls follow the contained flag together: the name turns read-only, Save
        // appears, Browse becomes Load and the box is checked.
        QCOMPARE(form.fileNameLE->isReadOnly(), contained);
        QCOMPARE(form.saveFilePB->isVisibleTo(&owner), contained);
        QCOMPARE(form.browseFileNamePB->text(), contained ? QStringLiteral("&Load...") : QStringLiteral("&Browse..."));
        QCOMPARE(form.fileContainedCB->isChecked(), contained);
        // Showing a link must not store it again, or merely opening the editor would count as a
        // change.
        QVERIFY(owner.urlStores.isEmpty());
    }

    void typedTextsBecomeLinks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QUrl>("stored");
        QTest::newRow("web without a scheme") << "web" << "www.example.org/a" << QUrl("http://www.example.org/a");
        QTest::newRow("web with https") << "web" << "https://example.org/a" << QUrl("https://example.org/a");
        QTest::newRow("web with http") << "web" << "http://example.org" << QUrl("http://example.org");
        QTest::newRow("mail") << "mail" << "someone@example.org" << QUrl("mailto:someone@example.org");
        // A path is stored as a file address, with the space in the name kept intact.
        QTest::newRow("file") << "file" << "/tmp/a b.txt" << QUrl::fromLocalFile("/tmp/a b.txt");
    }

    void typedTextsBecomeLinks()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QUrl, stored);
        Owner owner;
        // A link of the Other kind, so clicking any of the three buttons below is a real change
        // and there is an old address to clear.
        owner.link = QUrl("ftp://old.example.org");
        owner.init();
        owner.show();
        // The field must be on screen before it can take the focus and the typed keys.
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        const Ui::HyperlinkEditWidgetBase& form = ui(owner);
        QRadioButton* button = kind == "web" ? form.webTypeRB : kind == "mail" ? form.mailTypeRB : form.fileTypeRB;
        QLineEdit* edit = kind == "web" ? form.addressLE : kind == "mail" ? form.emailAddressLE : form.fileNameLE;
        QTest::mouseClick(button, Qt::LeftButton);
        // A new kind starts from an empty link.
        QCOMPARE(owner.link, QUrl());
        QVERIFY(edit->isVisible());
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        // Return ends the editing, and that alone has to store the link; setSafe() is not called
        // here.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(owner.link, stored);
        // Storing sends the link back into the form, which must not move to another kind while
        // doing so.
        QCOMPARE(checkedKind(owner), kind);
    }

    void ideaAndOtherLinksAreStoredBySetSafe()
    {
        Owner owner;
        owner.init();
        owner.show();
        const Ui::HyperlinkEditWidgetBase& form = ui(owner);
        QTest::mouseClick(form.ideaTypeRB, Qt::LeftButton);
        QCOMPARE(form.widgetStack->currentIndex(), 4);
        // Position 1 is "Second"; setSafe() then turns the selected entry into a link.
        form.ideaCB->setCurrentIndex(1);
        owner.setSafe();
        QCOMPARE(owner.link.fragment(), secondIdea.toString(QUuid::WithBraces));
        QVERIFY(owner.link.scheme().isEmpty());

        // Editing the Other field and leaving it stores nothing; setSafe does.
        QTest::mouseClick(form.otherTypeRB, Qt::LeftButton);
        // Counted after the click, because choosing a new kind stores an empty link of its own.
        const int stores = int(owner.urlStores.size());
        form.urlPathLE->setFocus();
        QTest::keyClicks(form.urlPathLE, QStringLiteral("gopher://example.org"));
        // Moving the focus to the title is how a user leaves the field.
        form.titleLE->setFocus();
        QCOMPARE(owner.urlStores.size(), stores);
        owner.setSafe();
        QCOMPARE(owner.link, QUrl("gopher://example.org"));
        // The title field was not edited, so setSafe() has to leave the title's text as it was.
        QCOMPARE(owner.storedTitle, QStringLiteral("Link"));
    }

    void aNewKindDropsTheContainedFile()
    {
        Owner owner;
        owner.link = QUrl("file:notes.txt");
        owner.contained = true;
        owner.blob = "kept bytes";
        owner.init();
        // One click has to reset three things: flag, bytes and link. Were the flag or the bytes
        // left over, the owner would hold a web link together with the contents of a file that is
        // no longer linked.
        QTest::mouseClick(ui(owner).webTypeRB, Qt::LeftButton);
        QVERIFY(!owner.contained);
        QVERIFY(owner.blob.isEmpty());
        QCOMPARE(owner.link, QUrl());
        QCOMPARE(ui(owner).widgetStack->currentIndex(), 1);
    }

    void keepingAFileInsideTheDocument_data()
    {
        // A key into the table of links in the test itself, since the paths depend on that run's
        // temporary folder.
        QTest::addColumn<QString>("target"); // what the link names
        QTest::addColumn<QString>("warning"); // the warning's title, empty for the question
        QTest::addColumn<QString>("answer");
        // A row with a warning has no answer, because a warning offers OK and nothing to decide.
        QTest::newRow("not a local file") << "web" << "URL is not a local file" << "";
        QTest::newRow("missing") << "missing" << "File not found" << "";
        QTest::newRow("a folder") << "folder" << "File is not a regular file" << "";
        QTest::newRow("a pipe") << "pipe" << "File is not a regular file" << "";
        QTest::newRow("too large") << "large" << "File too large" << "";
        QTest::newRow("answered No") << "file" << "" << "No";
        QTest::newRow("answered Yes") << "file" << "" << "Yes";
    }

    void keepingAFileInsideTheDocument()
    {
        QFETCH(QString, target);
        QFETCH(QString, warning);
        QFETCH(QString, answer);
        const QString file = m_dir->filePath(QStringLiteral("report.txt"));
        writeFile(file, "the report");
        const QString large = m_dir->filePath(QStringLiteral("large.bin"));
        {
            // The inner block closes the file before the widget looks at its size.
            QFile big(large);
            QVERIFY(big.open(QIODevice::WriteOnly));
            // One byte over the limit is the smallest size that must be refused. resize() sets it
            // without writing that much data.
            QVERIFY(big.resize(Orbel::OrbelUtil::HyperlinkForms::maxContainedFileSize + 1));
        }
        const QString pipe = m_dir->filePath(QStringLiteral("pipe"));
        // A pipe exists and has a name like a file, but opening one to read can wait forever for a
        // writer. The widget therefore has to tell it apart before opening it. The mode 0600 gives
        // read and write to the owner alone, and mkfifo() returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QMap<QString, QUrl> links = {
            { "web", QUrl("http://example.org") },
            { "missing", QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("gone.txt"))) },
            { "folder", QUrl::fromLocalFile(m_dir->path()) },
            { "pipe", QUrl::fromLocalFile(pipe) },
            { "large", QUrl::fromLocalFile(large) },
            { "file", QUrl::fromLocalFile(file) },
        };

        Owner owner;
        owner.link = links.value(target);
        owner.init();
        owner.show();
        const Ui::HyperlinkEditWidgetBase& form = ui(owner);
        QTest::mouseClick(form.fileContainedCB, Qt::LeftButton);
        QMessageBox* box = nullptr;
        // The box is not blocking, so the test goes on while it is open and can inspect both it
        // and the form.
        QTRY_VERIFY((box = Orbel::Test::visibleMessageBox()) != nullptr);
        if (!warning.isEmpty()) {
            QCOMPARE(box->windowTitle(), warning);
            QCOMPARE(box->icon(), QMessageBox::Warning);
            // The check box is already back to unchecked while the warning is still showing.
            QVERIFY(!form.fileContainedCB->isChecked());
            QVERIFY(Orbel::Test::answerMessageBox(QMessageBox::Ok));
        } else {
            QCOMPARE(box->windowTitle(), QStringLiteral("Do you want to load the file?"));
            // "the report" is ten characters in plain ASCII: three, a space and six, hence the 10
            // bytes in the question.
            QCOMPARE(box->text(), QStringLiteral("Do you want to load this file into the document (size 10 bytes)?"));
            // No is the default, so a Return pressed without reading does not load the file.
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
            QVERIFY(Orbel::Test::answerMessageBox(answer == "Yes" ? QMessageBox::Yes : QMessageBox::No));
        }
        const bool loaded = answer == QLatin1String("Yes");
        QCOMPARE(owner.contained, loaded);
        // Without a Yes there must be no bytes at all, not even ones read ahead for the question.
        QCOMPARE(owner.blob, loaded ? QByteArray("the report") : QByteArray());
        QCOMPARE(form.fileContainedCB->isChecked(), loaded);
        if (loaded) {
            // Loading cuts the link from the full path down to the bare name, as the bytes no
            // longer depend on that folder.
            QCOMPARE(owner.link, QUrl("file:report.txt"));
            QCOMPARE(form.fileNameLE->text(), QStringLiteral("report.txt"));
            QVERIFY(form.fileNameLE->isReadOnly());
            QCOMPARE(form.browseFileNamePB->text(), QStringLiteral("&Load..."));
        } else {
            // A refusal or a No leaves the link exactly as it was, still with its full path.
            QCOMPARE(owner.link, links.value(target));
        }
    }

    void theConfirmedFileIsTheOneLoaded()
    {
        const QString asked = m_dir->filePath(QStringLiteral("asked.txt"));
        writeFile(asked, "asked about");
        const QString other = m_dir->filePath(QStringLiteral("other.txt"));
        writeFile(other, "typed later");
        Owner owner;
        owner.link = QUrl::fromLocalFile(asked);
        owner.init();
        owner.show();
        QTest::mouseClick(ui(owner).fileContainedCB, Qt::LeftButton);
        QTRY_VERIFY(Orbel::Test::visibleMessageBox());
        // The question waits; meanwhile the file field changes.
        ui(owner).fileNameLE->setText(other);
        // Both the field and the stored link now name the other file. The answer has to apply to
        // the path the question was asked about, or the user would agree to one file and get
        // another.
        owner.setUrl(QUrl::fromLocalFile(other));
        QVERIFY(Orbel::Test::answerMessageBox(QMessageBox::Yes));
        QCOMPARE(owner.blob, QByteArray("asked about"));
        QCOMPARE(owner.link, QUrl("file:asked.txt"));
        QVERIFY(owner.contained);
    }

    void browsingWithAContainedFileReadsFirst()
    {
        Owner owner;
        owner.link = QUrl("file:kept.txt");
        owner.contained = true;
        owner.blob = "kept";
        // The owner names no default folder, so browsing has to start in the document's folder.
        // The document itself is never created; its path is enough.
        owner.document = m_dir->filePath(QStringLiteral("map.orb"));
        owner.init();
        QString askedFolder;
        QString answer = m_dir->filePath(QStringLiteral("unreadable.txt"));
        // The answer is captured by reference, so assigning it again later changes what the next
        // browse returns.
        FileDialog::setChooser([&](const FileDialog::ChooserRequest& request, QString*) {
            askedFolder = request.directory;
            return answer;
        });
        // A file that cannot be read leaves link, bytes and flag as they
        // were, and says why.
        ModalDriver driver({ ModalDriver::click(QMessageBox::Ok) });
        // The file is read before anything is stored. Clearing the old content first would lose
        // "kept" when reading fails, as it does here.
        ui(owner).browseFileNamePB->click();
        QCOMPARE(askedFolder, m_dir->path());
        QCOMPARE(driver.handledCount(), 1);
        // The message names the file without its folder.
        QVERIFY(driver.texts().join('\n').contains(QStringLiteral("Failed to find file unreadable.txt.")));
        QCOMPARE(owner.link, QUrl("file:kept.txt"));
        QCOMPARE(owner.blob, QByteArray("kept"));
        QVERIFY(owner.contained);

        // A readable one replaces them.
        answer = m_dir->filePath(QStringLiteral("new.txt"));
        writeFile(answer, "new bytes");
        // The flag is already set, so the chosen file is loaded right away: no question comes up
        // as it does for the check box.
        ui(owner).browseFileNamePB->click();
        QCOMPARE(owner.blob, QByteArray("new bytes"));
        QCOMPARE(owner.link, QUrl("file:new.txt"));
        QVERIFY(owner.contained);
        QCOMPARE(ui(owner).fileNameLE->text(), QStringLiteral("new.txt"));
    }

    void browsingLinksTheChosenFile()
    {
        Owner owner;
        // With no document path set, the default folder is where browsing starts.
        owner.folder = m_dir->path();
        owner.init();
        const QString chosen = m_dir->filePath(QStringLiteral("chosen.pdf"));
        QString askedFolder;
        FileDialog::setChooser([&](const FileDialog::ChooserRequest& request, QString*) {
            askedFolder = request.directory;
            return chosen;
        });
        // The File page has to be chosen first; Browse then stores a link for the kind already
        // selected.
        QTest::mouseClick(ui(owner).fileTypeRB, Qt::LeftButton);
        ui(owner).browseFileNamePB->click();
        QCOMPARE(askedFolder, m_dir->path());
        // Without the contained flag the choice stays a link to the full path, and no bytes are
        // loaded.
        QCOMPARE(owner.link, QUrl::fromLocalFile(chosen));
        QCOMPARE(ui(owner).fileNameLE->text(), chosen);
        QVERIFY(!owner.contained);
    }

    void savingTheContainedFile()
    {
        Owner owner;
        owner.link = QUrl("file:kept.txt");
        owner.contained = true;
        owner.blob = "kept bytes";
        owner.init();
        QString proposed;
        QString target = m_dir->filePath(QStringLiteral("saved.txt"));
        FileDialog::setChooser([&](const FileDialog::ChooserRequest& request, QString*) {
            // When saving, the request's directory carries the proposed file name; here it is just
            // "kept.txt", taken from the link.
            proposed = request.directory;
            return target;
        });
        ui(owner).saveFilePB->click();
        QCOMPARE(proposed, QStringLiteral("kept.txt"));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("kept bytes"));

        // The folder "no folder" does not exist, and opening a file to write does not create
        // folders, so this save has to fail. The chooser sees the new target through its
        // reference.
        target = m_dir->filePath(QStringLiteral("no folder/saved.txt"));
        ModalDriver driver({ ModalDriver::click(QMessageBox::Ok) });
        ui(owner).saveFilePB->click();
        QCOMPARE(driver.handledCount(), 1);
        // A failed save is reported to the user and not passed over in silence.
        QVERIFY(driver.texts().join('\n').contains(QStringLiteral("Failed to open file")));
    }

    void doubleClicksOpenTheLink()
    {
        Owner owner;
        owner.init();
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        const Ui::HyperlinkEditWidgetBase& form = ui(owner);
        // Pairs a page number with the control on it that reacts. For page 3 that is the page
        // itself and not its text field.
        const QList<QPair<int, QWidget*>> watched = {
            { 0, form.fileNameLE }, { 1, form.addressLE }, { 2, form.emailAddressLE }, { 4, form.ideaCB },
            { 3, form.urlPage },
        };
        for (const auto& [page, widget] : watched) {
            // A control can be clicked only while its page is in front, so the page is switched
            // for each one.
            form.widgetStack->setCurrentIndex(page);
            const int before = owner.launches;
            QTest::mouseDClick(widget, Qt::LeftButton, {}, QPoint(widget->width() - 3, widget->height() - 3));
            // Compares with the count from just before, so one double click must launch exactly
            // once. The message names the control, which the loop would otherwise hide.
            QVERIFY2(owner.launches == before + 1, qPrintable(widget->objectName()));
        }
        form.widgetStack->setCurrentIndex(3);
        const int before = owner.launches;
        // In the Other field a double click keeps its usual meaning of selecting text, so it must
        // not open the link.
        QTest::mouseDClick(form.urlPathLE, Qt::LeftButton);
        QCOMPARE(owner.launches, before);
        form.launchPB->click();
        QCOMPARE(owner.launches, before + 1);
    }

    void lockedLinksCannotBeEdited()
    {
        Owner owner;
        owner.locked = true;
        owner.init();
        const Ui::HyperlinkEditWidgetBase& form = ui(owner);
        // Read-only and not disabled: the texts can still be selected and copied while the link is
        // locked.
        for (QLineEdit* edit : { form.titleLE, form.urlPathLE, form.fileNameLE, form.addressLE, form.emailAddressLE })
            QVERIFY(edit->isReadOnly());
        QVERIFY(!form.hyperlinkTypeBG->isEnabled());
        QVERIFY(!form.browseFileNamePB->isEnabled());
        // The member is changed as well as reported, so the widget gets the same answer whether it
        // uses the argument or asks isLocked() again.
        owner.locked = false;
        owner.handleIsLockedChanged(QUuid(), false);
        QVERIFY(!form.titleLE->isReadOnly());
        QVERIFY(form.hyperlinkTypeBG->isEnabled());
    }

    void titleOnlyWhenShown()
    {
        Owner hidden(false);
        hidden.init();
        // setText() does not count as finished editing, so the handler for that is called directly
        // below.
        ui(hidden).titleLE->setText(QStringLiteral("typed"));
        hidden.titleLEFinished();
        hidden.setSafe();
        // The field holds "typed", yet neither the finished edit nor setSafe() may store it when
        // the title is not shown.
        QCOMPARE(hidden.titleStores, 0);

        Owner shown;
        shown.init();
        ui(shown).titleLE->setText(QStringLiteral("typed"));
        shown.titleLEFinished();
        QCOMPARE(shown.storedTitle, QStringLiteral("typed"));
    }

    void ideaListFollowsTheOwner()
    {
        Owner owner;
        owner.init();
        // init() has already filled the list, so a count of two shows that the handler replaces
        // the entries and does not add to them.
        owner.handleIdeasChanged();
        const Ui::HyperlinkEditWidgetBase& form = ui(owner);
        QCOMPARE(form.ideaCB->count(), 2);
        QCOMPARE(form.ideaCB->itemText(0), QStringLiteral("First"));
        QCOMPARE(form.ideaCB->itemData(1).toUuid(), secondIdea);
        QVERIFY(form.ideaTypeRB->isEnabled());
        owner.ideas.clear();
        // With no ideas left, the kind itself is switched off along with the empty list.
        owner.handleIdeasChanged();
        QCOMPARE(form.ideaCB->count(), 0);
        QVERIFY(!form.ideaTypeRB->isEnabled());
    }

    void pictureAndBody()
    {
        Owner owner;
        owner.picture = QImage(40, 20, QImage::Format_RGB32);
        owner.picture.fill(Qt::green);
        // The body carries a script element and a link with a javascript address. The readable
        // text has to survive while both of these are dropped.
        owner.body = QStringLiteral("<p>Body <b>text</b><script>alert(1)</script>"
                                    "<a href=\"javascript:alert(2)\">x</a></p>");
        owner.init();
        const Ui::HyperlinkEditWidgetBase& form = ui(owner);
        QVERIFY(form.imageTL->isVisibleTo(&owner));
        QVERIFY(!form.imageTL->pixmap().isNull());
        QVERIFY(form.textTE->toPlainText().contains(QStringLiteral("Body text")));
        // The link's address would show up in the HTML and not in the plain text; the script's
        // content is looked for in the plain text below. Hence the two different forms.
        QVERIFY(!form.textTE->toHtml().contains(QStringLiteral("javascript")));
        QVERIFY(!form.textTE->toPlainText().contains(QStringLiteral("alert")));

        // An image of zero width is a null image in Qt, so the label has to be hidden and not keep
        // the old picture.
        owner.handleImageChanged(QUuid(), QImage(0, 10, QImage::Format_RGB32));
        QVERIFY(!form.imageTL->isVisibleTo(&owner));
        // New text replaces the earlier body completely, and its markup is rendered rather than
        // shown.
        owner.handleTextChanged(QStringLiteral("<p>new</p>"));
        QCOMPARE(form.textTE->toPlainText(), QStringLiteral("new"));
    }
};

// The meta-object code is included below because the test class declares Q_OBJECT in this source
// file; Owner adds no signals or slots and needs none.
ORBEL_TEST_MAIN(TestHyperlinkEditWidget)
#include "tst_hyperlinkeditwidget.moc"
