/*
 * Drives the image link dialog through a small owner class and checks which sizes, labels and
 * stored tags come out. A test fills the owner's tag, opens the dialog through it, changes widgets
 * or the tag, then reloads or confirms. Confirmed edits arrive in a separate list while the
 * owner's tag stays as it was. Picture files go to a temporary folder made anew for each test, so
 * the expected sizes are known exactly. Browsing runs through a replaceable chooser, which has to
 * be removed again after the test.
 */
#include "core/uiutil/resourcecontainer.h"
#include "media/markup/imgtag.h"
#include "tests/support/processortimer.h"
#include "tests/support/testenvironment.h"
#include "tests/widgets/helper_widgetservices.h"
#include "widgets/dialogs/filedialog.h"
#include "widgets/dialogs/imagelinkeditdialog.h"
#include "widgets/dialogs/imagelinkeditdialogclient.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using Orbel::OrbelUtil::ImageLinkEditDialog;
using Orbel::OrbelUtil::ImageLinkEditDialogClient;
using Orbel::Test::WidgetServices;
using Orbel::UIUtil::FileDialog;
using Orbel::UIUtil::ImgTag;

namespace {

// The owner of an img tag, as the text editors are.
class Client : public ImageLinkEditDialogClient
{
public:
    ImgTag tag;
    bool contained = false;
    QString folder;
    QString document;
    // Confirmed edits in the order they came. They are not copied back into tag, so a later reload
    // still reads what the test put there.
    QList<ImgTag> stored;

    // Hands out the tag as the test last set it, which is how a change to tag reaches the dialog
    // on reloadDialog(). isContained must point to a bool, as it is written on each call.
    ImgTag imageTag(bool* isContained) override
    {
        *isContained = contained;
        return tag;
    }
    void setImageTag(const ImgTag& edited) override { stored.append(edited); }
    QString defaultFolder() override { return folder; }
    QString documentPath() override { return document; }
};

// Writes a one-coloured PNG into dir and returns its path, which can be used directly as a src.
// The format is passed explicitly, so the suffix of name does not decide it.
QString writeImage(const QTemporaryDir& dir, const QString& name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A QImage made from a size starts with undefined pixels, so it is filled before it is saved.
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each one, and
// around each row of a data-driven test. A slot ending in _data supplies the rows for the slot of
// the same name.
class TestImageLinkDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WidgetServices> m_services;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Owned by hand: init() creates it and cleanup() deletes it, so the pointer is valid only
    // between the two.
    QWidget* m_parent = nullptr;

    // A dialog as the text editors make it: file name and alignment shown,
    // border hidden.
    ImageLinkEditDialog* open(Client& client, Orbel::UIUtil::ResourceContainer* source = nullptr,
                              bool showBorder = false)
    {
        client.openImageLinkEditDialog(true, true, showBorder, source, m_parent, true, Qt::Dialog);
        return client.dialog();
    }

private slots:
    void init()
    {
        m_services = std::make_unique<WidgetServices>();
        m_dir = std::make_unique<QTemporaryDir>();
        m_parent = new QWidget;
    }

    void cleanup()
    {
        // Runs even when a check has ended the test early. A chooser left in place could still
        // refer to local variables of the finished test.
        FileDialog::setChooser({});
        // The parent widget goes before the services, the reverse of the order in init(), so the
        // services still exist while widgets are being destroyed.
        delete m_parent;
        m_dir.reset();
        m_services.reset();
    }

    void formAsBuilt()
    {
        Client client;
        ImageLinkEditDialog* dialog = open(client);
        QCOMPARE(dialog->objectName(), QStringLiteral("ImageLinkEditDialogBase"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Image Parameters"));
        QVERIFY(dialog->isModal());
        // isVisibleTo() tells whether the widget would appear once the dialog is shown, so the
        // dialog need not be on screen for these checks.
        QVERIFY(!dialog->fileContainedCB->isVisibleTo(dialog));
        QVERIFY(!dialog->saveFilePB->isVisibleTo(dialog));
        QVERIFY(!dialog->borderSizeSB->isVisibleTo(dialog));
        QVERIFY(dialog->alignmentCB->isVisibleTo(dialog));
        QCOMPARE(dialog->alignmentCB->count(), 6);
        // Six entries give the indexes 0 to 5. The last one is what align="middle" selects in
        // okWritesTheTagAndCancelReloads().
        QCOMPARE(dialog->alignmentCB->itemText(5), QStringLiteral("centered"));
        QCOMPARE(dialog->heightSB->maximum(), 99999);
        // The same dialog for every use.
        QCOMPARE(open(client), dialog);
        // Without a dialog a client runs nothing.
        Client none;
        QCOMPARE(none.exec(), 0);
    }

    void aspectOfATag_data()
    {
        // Zero in the two tag columns means that the attribute is left unset. The row names give
        // height before width, whereas QSize takes the width first.
        QTest::addColumn<int>("tagHeight");
        QTest::addColumn<int>("tagWidth");
        QTest::addColumn<bool>("checkedBefore");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("shownHeight");
        QTest::addColumn<int>("shownWidth");
        // The picture is 200 x 100.
        QTest::newRow("no height: the picture's size") << 0 << 0 << false << true << 100 << 200;
        // At width 200 the picture's ratio asks for height 100. 104 is 4 % off and still counts as
        // the same aspect, so the unchecked box becomes checked.
        QTest::newRow("104 x 200 lies within 5 %") << 104 << 200 << false << true << 104 << 200;
        // 110 is 10 % off, so the box is cleared although it was checked before.
        QTest::newRow("110 x 200 does not") << 110 << 200 << true << false << 110 << 200;
        // One size alone gives no ratio to compare, so the box keeps its state; this row and the
        // next cover both states. The missing width shows as 0 and is not worked out from the
        // height.
        QTest::newRow("a height without width leaves the box") << 104 << 0 << true << true << 104 << 0;
        QTest::newRow("a height without width leaves the box unchecked") << 104 << 0 << false << false << 104 << 0;
    }

    void aspectOfATag()
    {
        QFETCH(int, tagHeight);
        QFETCH(int, tagWidth);
        QFETCH(bool, checkedBefore);
        QFETCH(bool, checked);
        QFETCH(int, shownHeight);
        QFETCH(int, shownWidth);
        Client client;
        client.tag.setSrc(writeImage(*m_dir, QStringLiteral("wide.png"), QSize(200, 100)));
        // Opened while the tag has no size yet. Loading a tag can itself change the box, so
        // checkedBefore is applied after this, and the sizes reach the dialog only with
        // reloadDialog().
        ImageLinkEditDialog* dialog = open(client);
        QCOMPARE(dialog->imageSize(), QSize(200, 100));
        dialog->maintainAspectRatioCB->setChecked(checkedBefore);
        if (tagHeight)
            client.tag.setHeight(tagHeight);
        if (tagWidth)
            client.tag.setWidth(tagWidth);
        client.reloadDialog();
        QCOMPARE(dialog->maintainAspectRatioCB->isChecked(), checked);
        // The tag's size shows as it is, whatever the box says.
        QCOMPARE(dialog->heightSB->value(), shownHeight);
        QCOMPARE(dialog->widthSB->value(), shownWidth);
        QCOMPARE(dialog->geometryTL->text(), QStringLiteral("200x100"));

        // Confirmed unchanged, the tag keeps its size.
        dialog->okClicked();
        QCOMPARE(client.stored.size(), 1);
        // The values shown are the ones stored. In the first row the tag had no size and now
        // receives height 100 and width 200 from the picture.
        QCOMPARE(client.stored.first().height(), shownHeight);
        QCOMPARE(client.stored.first().width(), shownWidth);
    }

    void typedSizesKeepTheAspect()
    {
        Client client;
        client.tag.setSrc(writeImage(*m_dir, QStringLiteral("wide.png"), QSize(200, 100)));
        ImageLinkEditDialog* dialog = open(client);
        QVERIFY(dialog->maintainAspectRatioCB->isChecked());
        dialog->show();
        // The field already holds the picture's width, so it is selected for the typed digits to
        // replace it. Width 50 then gives height 50 * 100 / 200 = 25.
        dialog->widthSB->selectAll();
        QTest::keyClicks(dialog->widthSB, QStringLiteral("50"));
        QCOMPARE(dialog->widthSB->value(), 50);
        QCOMPARE(dialog->heightSB->value(), 25);

        // 3 x 2: height 5 gives width 7 (7.5 truncated).
        client.tag = ImgTag();
        // The new tag has no height or width, so the reload starts from the new picture's size,
        // and 5 * 3 / 2 below uses its ratio.
        client.tag.setSrc(writeImage(*m_dir, QStringLiteral("small.png"), QSize(3, 2)));
        client.reloadDialog();
        dialog->heightSB->setValue(5);
        QCOMPARE(dialog->widthSB->value(), 7);

        // Unchecked, the sizes are free.
        dialog->maintainAspectRatioCB->setChecked(false);
        // With the coupling on, height 40 would give width 60.
        dialog->heightSB->setValue(40);
        QCOMPARE(dialog->widthSB->value(), 7);
    }

    void okWritesTheTagAndCancelReloads()
    {
        Client client;
        client.tag = ImgTag(QStringLiteral("<img src=\"%1\" height=\"50\" width=\"100\" align=\"middle\">")
                                .arg(writeImage(*m_dir, QStringLiteral("wide.png"), QSize(200, 100))));
        ImageLinkEditDialog* dialog = open(client, nullptr, true);
        QCOMPARE(dialog->alignmentCB->currentIndex(), 5);
        dialog->show();

        dialog->heightSB->setValue(60);
        dialog->alignmentCB->setCurrentIndex(1);
        dialog->borderSizeSB->setValue(3);
        // Cancel has to store nothing and also load the tag again, so that the next show starts
        // from the tag and not from the dropped edits. The border returns to 0 because the tag has
        // no border attribute.
        dialog->buttonBox->button(QDialogButtonBox::Cancel)->click();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(client.stored.isEmpty());
        QCOMPARE(dialog->heightSB->value(), 50);
        QCOMPARE(dialog->alignmentCB->currentIndex(), 5);
        QCOMPARE(dialog->borderSizeSB->value(), 0);

        dialog->show();
        // Cleared before the height is set, as the coupling would otherwise move the width from
        // 100 to 160.
        dialog->maintainAspectRatioCB->setChecked(false);
        dialog->heightSB->setValue(80);
        dialog->alignmentCB->setCurrentIndex(2);
        dialog->borderSizeSB->setValue(2);
        // The key goes to the dialog itself, which confirms through its default button, so no
        // button is clicked here.
        QTest::keyClick(dialog, Qt::Key_Return);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // A single entry also shows that the cancelled round before added none.
        QCOMPARE(client.stored.size(), 1);
        const ImgTag& stored = client.stored.first();
        QCOMPARE(stored.height(), 80);
        QCOMPARE(stored.width(), 100);
        // The tag uses the same numbers as the list, so index 2 is read back as 2.
        QCOMPARE(stored.align(), 2);
        QCOMPARE(stored.border(), 2);
        QCOMPARE(stored.src(), client.tag.src());
    }

    void unknownAlignmentIsInLine()
    {
        Client client;
        client.tag = ImgTag(QStringLiteral("<img src=\"x.png\" align=\"baseline\">"));
        ImageLinkEditDialog* dialog = open(client);
        // An alignment that is not in the list selects the first entry instead of leaving the list
        // without a selection.
        QCOMPARE(dialog->alignmentCB->currentIndex(), 0);
        QCOMPARE(dialog->alignmentCB->currentText(), QStringLiteral("in line"));
    }

    void aMissingImageShowsItsNamePlainly()
    {
        Client client;
        // Only the folder of this path matters; the file itself is not created.
        client.document = m_dir->filePath(QStringLiteral("notes.map"));
        // A label that detects rich text would show part of this name in bold. The checks of the
        // text format below make sure that the characters appear as they are.
        client.tag.setSrc(QStringLiteral("<b>gone</b>.png"));
        ImageLinkEditDialog* dialog = open(client);
        const QString resolved = m_dir->path() + QLatin1Char('/') + QStringLiteral("<b>gone</b>.png");
        QCOMPARE(dialog->resolvedFileName(), resolved);
        QCOMPARE(dialog->previewPixmapLabel->text(), QStringLiteral("Could not find \"%1\".").arg(resolved));
        QCOMPARE(dialog->previewPixmapLabel->textFormat(), Qt::PlainText);
        // The name label keeps the src as written in the tag, while the preview message gives the
        // resolved path.
        QCOMPARE(dialog->nameTL->text(), QStringLiteral("<b>gone</b>.png"));
        QCOMPARE(dialog->nameTL->textFormat(), Qt::PlainText);
        QVERIFY(!dialog->imageSize().isValid());
        QCOMPARE(dialog->heightSB->value(), 0);
        QCOMPARE(dialog->widthSB->value(), 0);
        // Without an image the coupling is off.
        dialog->maintainAspectRatioCB->setChecked(true);
        dialog->widthSB->setValue(40);
        QCOMPARE(dialog->heightSB->value(), 0);

        // A relative name resolves against the document's folder.
        writeImage(*m_dir, QStringLiteral("here.png"), QSize(30, 20));
        client.tag.setSrc(QStringLiteral("here.png"));
        client.reloadDialog();
        QCOMPARE(dialog->imageSize(), QSize(30, 20));
    }

    void aPipeNamedAsSourceIsNotOpened()
    {
        const QString pipe = m_dir->filePath(QStringLiteral("pipe.png"));
        // Checked because a pipe that was not created would give the same message as below, and
        // the test would pass without having met a pipe. encodeName() turns the name into the
        // bytes the C call expects.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        Client client;
        client.tag.setSrc(pipe);
        Orbel::Test::ProcessorTimer timer;
        // Started before open(), because the source is already looked at while the dialog opens.
        timer.start();
        ImageLinkEditDialog* dialog = open(client);
        // Opening a pipe would wait for a writer for ever.
        QVERIFY(timer.elapsed() < 5000);
        QVERIFY(!dialog->imageSize().isValid());
        QCOMPARE(dialog->previewPixmapLabel->text(), QStringLiteral("Could not find \"%1\".").arg(pipe));
        // A folder neither.
        client.tag.setSrc(m_dir->path());
        client.reloadDialog();
        QVERIFY(!dialog->imageSize().isValid());
    }

    void imagesFromTheDocumentFirst()
    {
        Orbel::UIUtil::ResourceContainer resources;
        QImage stored(40, 10, QImage::Format_RGB32);
        stored.fill(Qt::red);
        resources.addImage(QStringLiteral("picture1"), stored);
        Client client;
        // The src is the name under which the image was added to the container, not a path.
        client.tag.setSrc(QStringLiteral("picture1"));
        client.contained = true;
        ImageLinkEditDialog* dialog = open(client, &resources);
        QCOMPARE(dialog->imageSize(), QSize(40, 10));
        QVERIFY(dialog->fileContainedCB->isChecked());
        // 40 * 10 pixels at four bytes each in Format_RGB32 make 1600.
        QCOMPARE(dialog->sizeTL->text(), QStringLiteral("1600 bytes"));

        dialog->copyImageToClipboardPB->click();
        const QImage copied = QGuiApplication::clipboard()->image();
        if (copied.isNull())
            QSKIP("the platform has no clipboard for images");
        QCOMPARE(copied.size(), QSize(40, 10));
    }

    void browsingShowsTheChosenPicture()
    {
        const QString chosen = writeImage(*m_dir, QStringLiteral("chosen.png"), QSize(64, 32));
        QString askedFolder;
        // Answers in place of a file dialog, so nothing waits for a user. It refers to chosen and
        // askedFolder, which are local, and so must not be called after this test has returned.
        FileDialog::setChooser([&](const FileDialog::ChooserRequest& request, QString*) {
            askedFolder = request.directory;
            return chosen;
        });
        Client client;
        client.folder = m_dir->path();
        ImageLinkEditDialog* dialog = open(client);
        dialog->browsePB->click();
        // The folder comes from the client's defaultFolder().
        QCOMPARE(askedFolder, m_dir->path());
        QCOMPARE(dialog->fileNameLE->text(), chosen);
        QCOMPARE(dialog->imageSize(), QSize(64, 32));
        QCOMPARE(dialog->widthSB->value(), 64);

        // Cancelled: nothing changes.
        FileDialog::setChooser([](const FileDialog::ChooserRequest&, QString*) { return QString(); });
        // An empty name is how the chooser reports a cancel, and it must not replace the name
        // already in the field.
        dialog->browsePB->click();
        QCOMPARE(dialog->fileNameLE->text(), chosen);
    }
};

// The moc file is included after this because a class with Q_OBJECT defined in a .cpp file needs
// its meta-object code in the same file, below the class.
ORBEL_TEST_MAIN(TestImageLinkDialog)
#include "tst_imagelinkdialog.moc"
