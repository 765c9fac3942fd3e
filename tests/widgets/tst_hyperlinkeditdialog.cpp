/*
 * Exercises the hyperlink dialog together with its client interface: a test fills a small client
 * with stored values, opens the dialog on it, works the form as a user would and compares what
 * came back. Data runs from the client's getters into the fields on reloadDialog(), and from the
 * fields back through the setters once OK is accepted. Cancel, Escape and the window's close
 * button leave the client as it was. Message boxes and file choices are answered by test helpers,
 * which have to be in place before a click or exec() that blocks.
 */
#include "tests/support/modaldriver.h"
#include "tests/support/testenvironment.h"
#include "tests/widgets/helper_messageboxes.h"
#include "tests/widgets/helper_widgetservices.h"
#include "widgets/dialogs/filedialog.h"
#include "widgets/dialogs/hyperlinkeditdialog.h"
#include "widgets/dialogs/hyperlinkeditdialogclient.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using Orbel::OrbelUtil::HyperlinkEditDialog;
using Orbel::OrbelUtil::HyperlinkEditDialogClient;
using Orbel::Test::ModalDriver;
using Orbel::Test::WidgetServices;
using Orbel::UIUtil::FileDialog;

// Sends the changes a link's idea reports.
class Notifier : public QObject
{
    Q_OBJECT

signals:
    // Emitted by a test to rename an idea while the dialog is open; the title field has to follow
    // at once, without a reloadDialog().
    void titleChanged(const QString& title);
    // The dialog has to take the new state from the argument: lockingFollowsTheClient() sends
    // false while the client's own isLocked() still answers true.
    void isLockedChanged(const QUuid& id, bool locked);
};

namespace {

// Builds a readable id by padding n to eight decimal digits, so idea(7) is
// {00000007-0000-0000-0000-000000000000}. A larger n gives an id that sorts later, which
// ideasAreListedByText() relies on. Keep n between 0 and 99999999, or the text no longer parses as
// an id.
QUuid idea(int n)
{
    return QUuid::fromString(QStringLiteral("{%1-0000-0000-0000-000000000000}").arg(n, 8, 10, QLatin1Char('0')));
}

// The hyperlink command of the text editors, as a client: what it holds
// and what the dialog wrote back.
class Client : public HyperlinkEditDialogClient
{
public:
    QString storedTitle;
    QUrl link;
    bool contained = false;
    QByteArray blob;
    QMap<QUuid, QString> ideas;
    bool locked = false;
    QString folder;
    QString document;
    // Held by value, so changeNotifier() can hand out its address while the client keeps
    // ownership.
    Notifier notifier;
    // Counts setTitle() calls and no other setter. Zero therefore shows that no title was written
    // back, not that the other values were left alone; tests compare those separately.
    int writes = 0;

    QString title() override { return storedTitle; }
    QUrl url() override { return link; }
    bool fileContained() override { return contained; }
    QByteArray fileBlob() override { return blob; }
    QMap<QUuid, QString> ideaTargets() override { return ideas; }
    bool isLocked() override { return locked; }
    // Counts before storing, so writing back an unchanged title still shows up as a write.
    void setTitle(const QString& title) override
    {
        ++writes;
        storedTitle = title;
    }
    void setUrl(const QUrl& url) override { link = url; }
    void setFileContained(bool value) override { contained = value; }
    void setFileBlob(const QByteArray& bytes) override { blob = bytes; }
    QString defaultFolder() override { return folder; }
    QString documentPath() override { return document; }
    QObject* changeNotifier() override { return &notifier; }
};

// The file is closed, and with that flushed, when the QFile goes out of scope, so a test can have
// the dialog read it right after the call. If opening fails, QVERIFY records the failure and
// returns from this helper; the calling test carries on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Qt Test runs init() and cleanup() around each test slot, and around each data row of
// okFillsAnEmptyTitleFromTheLink(). No test can therefore build on the client, files or windows of
// another one.
class TestHyperlinkEditDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WidgetServices> m_services;
    std::unique_ptr<QTemporaryDir> m_dir;
    // A raw pointer owned by the fixture: cleanup() deletes it by hand, so that it goes before the
    // folder and the services.
    QWidget* m_parent = nullptr;

    // As the text editors make it: title shown, no contained files, idea
    // links allowed.
    HyperlinkEditDialog* open(Client& client, bool showTitle = true, bool fileContainable = false)
    {
        // Set the client's members before calling open(): the reload below reads them into the
        // form before it is shown. A member changed later needs another reloadDialog() to appear.
        // The returned dialog can be hidden and shown again, which several tests do.
        client.openHyperlinkEditDialog(showTitle, fileContainable, true, m_parent, true, Qt::Dialog);
        client.reloadDialog();
        client.dialog()->show();
        return client.dialog();
    }

    // Types into a field as a user does: click, select all, type.
    static void type(QLineEdit* edit, const QString& text)
    {
        // Selecting everything makes the first typed key replace the old text. Real key events
        // also emit textEdited, which setText() does not. An empty text sends no key at all, so
        // the old text would stay.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

private slots:
    void init()
    {
        // The services exist before the first widget is made, and cleanup() releases them after
        // the last one.
        m_services = std::make_unique<WidgetServices>();
        m_dir = std::make_unique<QTemporaryDir>();
        m_parent = new QWidget;
    }

    void cleanup()
    {
        // An installed chooser may hold references to the finished test, so it is replaced first
        // of all.
        FileDialog::setChooser({});
        // A check that fails ends its test early and can leave a box open. Each pass deletes the
        // one found, and the loop ends when the helper returns null.
        while (QMessageBox* box = Orbel::Test::visibleMessageBox())
            delete box;
        delete m_parent;
        m_dir.reset();
        m_services.reset();
    }

    void formAsBuilt()
    {
        Client client;
        HyperlinkEditDialog* dialog = open(client);
        QCOMPARE(dialog->objectName(), QStringLiteral("HyperlinkEditDialogBase"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Hyperlink"));
        QVERIFY(!dialog->activatePB->isVisible());
        // The default button takes the Return key, which filledInWithTheKeyboardAlone() uses to
        // confirm.
        QVERIFY(dialog->okPB->isDefault());
        // Hidden because open() passes fileContainable as false unless told otherwise.
        QVERIFY(!dialog->fileContainedCB->isVisibleTo(dialog));
        // This client has no ideas, so there is nothing an idea link could point to.
        QVERIFY(!dialog->ideaTypeRB->isEnabled());
        // An empty link shows the Other page.
        QCOMPARE(dialog->stackedWidget->currentIndex(), 3);
        QVERIFY(dialog->otherTypeRB->isChecked());
    }

    void okAndCancelThroughTheClient()
    {
        Client client;
        client.storedTitle = QStringLiteral("Home");
        client.link = QUrl("ftp://example.org/file");
        // Opened without open(), because exec() shows the dialog itself.
        client.openHyperlinkEditDialog(true, false, true, m_parent, true, Qt::Dialog);
        client.reloadDialog();
        HyperlinkEditDialog* dialog = client.dialog();

        // Cancel after edits: the client stays as it was, the fields show it
        // again.
        ModalDriver cancel({ [](QWidget* shown) {
            // exec() blocks in its own event loop, so the steps are handed to the driver
            // beforehand and run once the dialog is up. The cast is unchecked: it counts on the
            // hyperlink dialog being the window the driver passes in.
            auto* running = static_cast<HyperlinkEditDialog*>(shown);
            running->titleLE->setText(QStringLiteral("edited"));
            running->urlPathLE->setText(QStringLiteral("ftp://elsewhere"));
            running->cancelPB->click();
        } });
        // exec() returns the dialog's result code: 0 is QDialog::Rejected, and the 1 checked
        // further down is QDialog::Accepted.
        QCOMPARE(client.exec(), 0);
        QCOMPARE(client.writes, 0);
        QCOMPARE(client.link, QUrl("ftp://example.org/file"));
        QCOMPARE(dialog->titleLE->text(), QStringLiteral("Home"));
        QCOMPARE(dialog->urlPathLE->text(), QStringLiteral("ftp://example.org/file"));

        ModalDriver ok({ [](QWidget* shown) {
            auto* running = static_cast<HyperlinkEditDialog*>(shown);
            running->titleLE->setText(QStringLiteral("Elsewhere"));
            running->urlPathLE->setText(QStringLiteral("ftp://elsewhere.example.org"));
            running->okPB->click();
        } });
        client.reloadDialog();
        QCOMPARE(client.exec(), 1);
        QCOMPARE(client.storedTitle, QStringLiteral("Elsewhere"));
        QCOMPARE(client.link, QUrl("ftp://elsewhere.example.org"));

        // Closed by the window's button, even after an OK, nothing is
        // written.
        const int writes = client.writes;
        // The count was taken after the OK above, so the check below measures what closing adds. A
        // dialog that still acted on the earlier acceptance would raise it and store "not
        // confirmed".
        dialog->show();
        dialog->titleLE->setText(QStringLiteral("not confirmed"));
        QVERIFY(dialog->close());
        QCOMPARE(client.writes, writes);
        QCOMPARE(client.storedTitle, QStringLiteral("Elsewhere"));
    }

    void okFillsAnEmptyTitleFromTheLink_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QUrl>("stored");
        QTest::newRow("file") << "file" << "/tmp/report.pdf" << "/tmp/report.pdf"
                              << QUrl::fromLocalFile("/tmp/report.pdf");
        QTest::newRow("web") << "web" << "www.example.org" << "www.example.org" << QUrl("http://www.example.org");
        QTest::newRow("https web") << "web" << "https://example.org/a" << "https://example.org/a"
                                   << QUrl("https://example.org/a");
        QTest::newRow("mail") << "mail" << "someone@example.org" << "someone@example.org"
                              << QUrl("mailto:someone@example.org");
        // Nothing is typed here. The list is sorted by text, so "Apple" comes before "Pear" and is
        // the one selected, although its id, idea(2), is the higher. The title falls back to the
        // bare text, without the brackets that choosing an idea puts around it.
        QTest::newRow("idea") << "idea" << "" << "Apple" << QUrl("#" + idea(2).toString());
        QTest::newRow("other") << "other" << "news:comp.lang" << "news:comp.lang" << QUrl("news:comp.lang");
    }

    void okFillsAnEmptyTitleFromTheLink()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, title);
        QFETCH(QUrl, stored);
        Client client;
        client.ideas = { { idea(1), QStringLiteral("Pear") }, { idea(2), QStringLiteral("Apple") } };
        HyperlinkEditDialog* dialog = open(client);
        // Built after open(), since it holds pointers to the dialog's own controls. The null field
        // marks the idea kind, which is chosen from a list and not typed.
        const QMap<QString, QPair<QRadioButton*, QLineEdit*>> kinds = {
            { "file", { dialog->fileTypeRB, dialog->fileNameLE } },
            { "web", { dialog->webTypeRB, dialog->adressLE } },
            { "mail", { dialog->mailTypeRB, dialog->emailAddressLE } },
            { "idea", { dialog->ideaTypeRB, nullptr } },
            { "other", { dialog->otherTypeRB, dialog->urlPathLE } },
        };
        // The kind comes first: its click brings up the page that holds the field typed into next.
        QTest::mouseClick(kinds.value(kind).first, Qt::LeftButton);
        if (QLineEdit* edit = kinds.value(kind).second)
            type(edit, typed);
        // Choosing an idea titles the link; the title emptied again falls
        // back to the idea's text.
        dialog->titleLE->clear();
        QTest::mouseClick(dialog->okPB, Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(client.storedTitle, title);
        QCOMPARE(client.link, stored);
    }

    void aTitleIsRequired()
    {
        Client client;
        HyperlinkEditDialog* dialog = open(client);
        // Title and link are both empty, so there is nothing to derive a title from and the dialog
        // has to stay open.
        QTest::mouseClick(dialog->okPB, Qt::LeftButton);
        QMessageBox* box = nullptr;
        // The box does not block the click, so the check runs the event loop until it appears. The
        // assignment sits inside the macro so that each retry looks again.
        QTRY_VERIFY((box = Orbel::Test::visibleMessageBox()) != nullptr);
        QCOMPARE(box->windowTitle(), QStringLiteral("Title required"));
        QCOMPARE(box->text(), QStringLiteral("Please enter a title for the hyperlink."));
        QVERIFY(dialog->isVisible());
        QCOMPARE(client.writes, 0);
        // The box has to be gone before the second half, which checks that none is visible.
        QVERIFY(Orbel::Test::answerMessageBox(QMessageBox::Ok));

        // Without a title field nobody asks for one.
        Client untitled;
        untitled.openHyperlinkEditDialog(false, false, true, m_parent, true, Qt::Dialog);
        untitled.dialog()->show();
        untitled.dialog()->okPB->click();
        QVERIFY(!untitled.dialog()->isVisible());
        QVERIFY(!Orbel::Test::visibleMessageBox());
        // setTitle() is called once on OK even when the dialog has no title field.
        QCOMPARE(untitled.writes, 1);
    }

    void ideasAreListedByText()
    {
        Client client;
        // Equal texts keep the order of their ids.
        client.ideas = { { idea(5), QStringLiteral("beta") },  { idea(1), QStringLiteral("Beta") },
                         { idea(4), QStringLiteral("alpha") }, { idea(2), QStringLiteral("beta") },
                         { idea(3), QStringLiteral("Alpha") } };
        client.storedTitle = QStringLiteral("kept");
        HyperlinkEditDialog* dialog = open(client);
        QStringList texts;
        QList<QUuid> ids;
        for (int i = 0; i < dialog->ideaCB->count(); ++i) {
            texts << dialog->ideaCB->itemText(i);
            ids << dialog->ideaCB->itemData(i).toUuid();
        }
        // Capitals sort before small letters, so "Beta" precedes "alpha". The two "beta" entries
        // fall back to their ids: idea(2) before idea(5).
        QCOMPARE(texts, QStringList({ "Alpha", "Beta", "alpha", "beta", "beta" }));
        QCOMPARE(ids, QList<QUuid>({ idea(3), idea(1), idea(4), idea(2), idea(5) }));
        // Filling the list set no title; choosing an idea does.
        QCOMPARE(dialog->titleLE->text(), QStringLiteral("kept"));
        QVERIFY(dialog->ideaTypeRB->isEnabled());
        QTest::mouseClick(dialog->ideaTypeRB, Qt::LeftButton);
        QCOMPARE(dialog->stackedWidget->currentIndex(), 4);
        // link() is built from the form, so it already names the first entry, idea(3), while the
        // client's link is still empty.
        QCOMPARE(dialog->link().fragment(), idea(3).toString());
        // Position 2 is "alpha" in the sorted list; the chosen text becomes the title in square
        // brackets.
        dialog->ideaCB->setCurrentIndex(2);
        QCOMPARE(dialog->titleLE->text(), QStringLiteral("[alpha]"));
        // A reload throws away the title the choice set and shows the client's again.
        client.reloadDialog();
        QCOMPARE(dialog->titleLE->text(), QStringLiteral("kept"));
    }

    void aStoredIdeaLinkFixesTheTitle()
    {
        Client client;
        client.ideas = { { idea(7), QStringLiteral("Target") } };
        client.storedTitle = QStringLiteral("Go to target");
        client.link = QUrl("#" + idea(7).toString());
        HyperlinkEditDialog* dialog = open(client);
        QVERIFY(dialog->ideaTypeRB->isChecked());
        QCOMPARE(dialog->ideaCB->currentText(), QStringLiteral("Target"));
        // The client is not locked here; the title is read-only because the link points to an
        // idea.
        QVERIFY(dialog->titleLE->isReadOnly());
        QCOMPARE(dialog->titleLE->text(), QStringLiteral("Go to target"));
    }

    void webLinksKeepTheirScheme()
    {
        Client client;
        client.storedTitle = QStringLiteral("Site");
        client.link = QUrl("https://example.org/a?b=1");
        HyperlinkEditDialog* dialog = open(client);
        // Fresh, a web link shows on the Other page, whole.
        QVERIFY(dialog->otherTypeRB->isChecked());
        QCOMPARE(dialog->urlPathLE->text(), QStringLiteral("https://example.org/a?b=1"));
        dialog->okPB->click();
        QCOMPARE(client.link, QUrl("https://example.org/a?b=1"));

        // Typed on the Web page without a scheme: "http://" in front.
        dialog->show();
        QTest::mouseClick(dialog->webTypeRB, Qt::LeftButton);
        type(dialog->adressLE, QStringLiteral("www.example.org/b"));
        dialog->okPB->click();
        QCOMPARE(client.link, QUrl("http://www.example.org/b"));
        QCOMPARE(client.link.host(), QStringLiteral("www.example.org"));

        // Reopened with Web still checked: the Web page, stored back as it
        // was, an https link too.
        for (const QUrl& link : { QUrl("http://www.example.org/b"), QUrl("https://example.org:8443/c#d") }) {
            client.link = link;
            client.reloadDialog();
            dialog->show();
            QVERIFY(dialog->webTypeRB->isChecked());
            QCOMPARE(dialog->stackedWidget->currentIndex(), 1);
            QCOMPARE(dialog->adressLE->text(), link.toString());
            dialog->okPB->click();
            QCOMPARE(client.link, link);
        }
    }

    void filledInWithTheKeyboardAlone()
    {
        // A new user's way: type the title, pick the kind by its shortcut,
        // move on with Tab, type the address and confirm with Return.
        Client client;
        HyperlinkEditDialog* dialog = open(client);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        dialog->activateWindow();
        // focusWidget() is null until a window of the program is active, so the key events below
        // would have no target without this wait.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        dialog->titleLE->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Orbel pages"));
        // Alt+W is the Web button's shortcut; the key goes to whatever has the focus, as it would
        // for a user.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
        // A button's shortcut clicks it the way a pressed key looks: a
        // moment later.
        QTRY_VERIFY(dialog->webTypeRB->isChecked());
        QCOMPARE(dialog->stackedWidget->currentIndex(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->adressLE);
        QTest::keyClicks(dialog->adressLE, QStringLiteral("www.example.org/orbel"));
        QTest::keyClick(dialog->adressLE, Qt::Key_Return);
        QTRY_VERIFY(!dialog->isVisible());
        // The result code can still be read after the dialog has closed itself.
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(client.storedTitle, QStringLiteral("Orbel pages"));
        QCOMPARE(client.link, QUrl("http://www.example.org/orbel"));

        // Escape leaves the client as it was.
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        type(dialog->titleLE, QStringLiteral("thrown away"));
        QTest::keyClick(dialog->titleLE, Qt::Key_Escape);
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(client.storedTitle, QStringLiteral("Orbel pages"));
    }

    void lockingFollowsTheClient()
    {
        Client client;
        client.locked = true;
        HyperlinkEditDialog* dialog = open(client);
        QVERIFY(dialog->titleLE->isReadOnly());
        QVERIFY(!dialog->hyperlinkTypeBG->isEnabled());
        // A null id is enough for the dialog to react. client.locked stays true on purpose, so
        // unlocking here can come from the signal's value alone.
        emit client.notifier.isLockedChanged(QUuid(), false);
        QVERIFY(!dialog->titleLE->isReadOnly());
        QVERIFY(dialog->hyperlinkTypeBG->isEnabled());
        emit client.notifier.titleChanged(QStringLiteral("renamed"));
        QCOMPARE(dialog->titleLE->text(), QStringLiteral("renamed"));
    }

    void containedFilesInTheDialog()
    {
        const QString asked = m_dir->filePath(QStringLiteral("asked.txt"));
        writeFile(asked, "asked about");
        const QString other = m_dir->filePath(QStringLiteral("other.txt"));
        writeFile(other, "typed later");
        Client client;
        client.storedTitle = QStringLiteral("File");
        client.link = QUrl::fromLocalFile(asked);
        // The second true lets files be kept inside the document, which makes the check box
        // available.
        HyperlinkEditDialog* dialog = open(client, true, true);
        QCOMPARE(dialog->fileNameLE->text(), asked);
        QTest::mouseClick(dialog->fileContainedCB, Qt::LeftButton);
        QTRY_VERIFY(Orbel::Test::visibleMessageBox());
        // The confirmed file is loaded, whatever the field says by now.
        dialog->fileNameLE->setText(other);
        QVERIFY(Orbel::Test::answerMessageBox(QMessageBox::Yes));
        // Once loaded, the file is known by its bare name; its folder is dropped.
        QCOMPARE(dialog->fileNameLE->text(), QStringLiteral("asked.txt"));
        QVERIFY(dialog->fileNameLE->isReadOnly());
        QVERIFY(dialog->saveFilePB->isVisible());
        QCOMPARE(dialog->browseFileNamePB->text(), QStringLiteral("&Load..."));
        // The bytes are held by the dialog until OK, so the client has not been touched yet.
        QCOMPARE(client.writes, 0);

        // Browsing to a file that cannot be read keeps what was loaded.
        FileDialog::setChooser([&](const FileDialog::ChooserRequest&, QString*) {
            return m_dir->filePath(QStringLiteral("missing.txt"));
        });
        // The error message blocks inside the click below, so the driver that answers it must
        // exist first. "missing.txt" is never created, which is what makes reading fail.
        ModalDriver driver({ ModalDriver::click(QMessageBox::Ok) });
        dialog->browseFileNamePB->click();
        QCOMPARE(driver.handledCount(), 1);
        QCOMPARE(dialog->fileNameLE->text(), QStringLiteral("asked.txt"));

        dialog->okPB->click();
        QVERIFY(client.contained);
        QCOMPARE(client.blob, QByteArray("asked about"));
        // The stored link is the relative "file:asked.txt", while the bytes travel separately
        // through setFileBlob().
        QCOMPARE(client.link, QUrl("file:asked.txt"));
    }
};

// The include below brings in the meta-object code. It is needed because Notifier and the test
// class declare Q_OBJECT in this source file and not in a header.
ORBEL_TEST_MAIN(TestHyperlinkEditDialog)
#include "tst_hyperlinkeditdialog.moc"
