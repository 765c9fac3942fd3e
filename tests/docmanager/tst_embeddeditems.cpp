// The Embedded Files page of the document properties over a real window's
// saved map that holds a file, links one, uses a picture as idea icon, has
// pictures in a text (held, beside the map, missing) and backgrounds on two
// layers: the rows and their buttons, saving by the chosen or selected
// format, loading, Load All, replacing, clipping and adjusting, and undo.
#include "core/options/generalvariables.h"
#include "core/options/mmviewoptionscontainer.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/uiutil/vec2d.h"
#include "docmanager/documentmanager.h"
#include "docmanager/documentmanagersingleton.h"
#include "docmanager/properties/documentpropertiesdialog.h"
#include "docmanager/properties/documentpropertieswidget.h"
#include "docmanager/properties/embeddeditemdelegate.h"
#include "docmanager/properties/embeddedlistviewitem.h"
#include "media/markup/htmltagfinders.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/blobnode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/shapenode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapeimage.h"
#include "tests/docmanager/helper_services.h"
#include "tests/support/modaldriver.h"
#include "widgets/dialogs/filedialog.h"
#include "windows/docwindow.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QHeaderView>
#include <QImageReader>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>
#include <QUndoCommand>
#include <QUrl>

#include <memory>

using Orbel::DocMan::DocumentPropertiesDialog;
using Orbel::DocMan::DocumentPropertiesWidget;
using Orbel::DocMan::EmbeddedListViewItem;
using Orbel::DocWindowMan::DocWindow;
using Orbel::Document::BlobNode;
using Orbel::Document::DocumentObj;
using Orbel::Document::IdeaNode;
using Orbel::Document::Node;
using Orbel::ShapeLib::ShapeImage;
using Orbel::Test::DocManagerServices;
using Orbel::Test::ModalDriver;
using Orbel::Test::SaveDialogAnswer;

namespace {

// The red block fills the middle half in both directions and leaves the corners in the background
// colour; at 600 by 400 it starts at (150, 100) and measures 300 by 200. clipAndAdjustIcon relies
// on this to tell a corner that turns transparent from a centre that stays opaque. RGB32 has no
// alpha channel, so one found later came from the page's own work.
QImage picture(int width, int height, QColor background)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.fillRect(width / 4, height / 4, width / 2, height / 2, Qt::red);
    return image;
}

// Encodes in memory, so the same picture can be written to a file or handed over as a blob. The
// buffer has to be open for writing before save() can put anything into it.
QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Puts one img tag per source into a single paragraph, in list order, which is also the order of
// the image numbers in the row titles. An empty list gives a text without pictures, and so no row.
QString body(const QStringList& sources)
{
    QString html = QStringLiteral("<html><body><p>Text");
    for (const QString& src : sources)
        html += QStringLiteral("<img src=\"%1\" />").arg(src);
    return html + QStringLiteral("</p></body></html>");
}

// Sets the path as a local file URL without looking at the disk, so a caller can link a file that
// does not exist, as the fixture does with held.txt. Returns null when the idea could not be made.
IdeaNode* addLink(DocumentObj* doc, const QString& title, const QString& path)
{
    IdeaNode* idea = Orbel::Document::addHyperlinkIdea(doc->documentNode(), 0, Orbel::UIUtil::Vec2D(300, 0));
    if (idea) {
        idea->setTitle(title);
        idea->setURL(QUrl::fromLocalFile(path));
    }
    return idea;
}

// The text is set after the idea exists. Callers that need a blob's name in a tag pass an empty
// list first, add the blob to the idea, then set the text again with that name.
IdeaNode* addText(DocumentObj* doc, const QString& title, const QStringList& sources)
{
    const QList<IdeaNode*> ideas = Orbel::Test::addIdeas(doc, { title });
    if (ideas.isEmpty())
        return nullptr;
    ideas.first()->setText(body(sources));
    return ideas.first();
}

// The pictures held in the map's resources, one node per stored picture however many tags show it.
// Bytes held for a linked file are not among them: those stay on the idea and are read with
// fileBlob().
QList<BlobNode*> blobs(DocumentObj* doc)
{
    QList<BlobNode*> found;
    for (Node* node : doc->resourcesNode()->childNodesOfType(Node::BlobNodeType))
        found.append(qobject_cast<BlobNode*>(node));
    return found;
}

// Reads the tags' sources back from the idea's current text, so a test sees the names that loading
// wrote there and not those it put in.
QStringList sources(IdeaNode* idea)
{
    QStringList found;
    for (const auto& tag : Orbel::UIUtil::findImgTags(idea->text()))
        found.append(tag.src());
    return found;
}

// The dialog's widget with its Embedded Files page shown, as a user opens it.
DocumentPropertiesWidget* embeddedFilesPage(DocumentPropertiesDialog& dialog)
{
    DocumentPropertiesWidget* w = dialog.propertiesWidget();
    w->tabWidget->setCurrentWidget(w->EmbeddedFilesTab);
    return w;
}

// Tree items are not QObjects, so this takes dynamic_cast where nodes take qobject_cast. An index
// past the last row gives null.
EmbeddedListViewItem* row(DocumentPropertiesWidget* w, int index)
{
    return dynamic_cast<EmbeddedListViewItem*>(w->embeddedFilesTW->topLevelItem(index));
}

// Answers every open or save prompt with the path; an empty one cancels.
class ChooseFile
{
public:
    // The path is captured by value because the chooser outlives the constructor's argument. It
    // ignores the request, so open and save prompts get the same answer.
    explicit ChooseFile(const QString& path)
    {
        Orbel::UIUtil::FileDialog::setChooser(
            [path](const Orbel::UIUtil::FileDialog::ChooserRequest&, QString*) { return path; });
    }
    // The chooser is shared by the whole program, so it is taken away when the object goes out of
    // scope. A copy's destructor would take it away too early, which is why copying is ruled out.
    ~ChooseFile() { Orbel::UIUtil::FileDialog::setChooser(nullptr); }
    ChooseFile(const ChooseFile&) = delete;
    ChooseFile& operator=(const ChooseFile&) = delete;
};

} // namespace

// QtTest finds the tests by their private slots and runs a slot once per row of the matching _data
// slot. init() and cleanup() run around each such row, so rows share no window, folder or chooser
// set by another.
class TestEmbeddedItems : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsAndButtons_data();
    void rowsAndButtons();
    void pageMadeWhenFirstShown();
    void rowsGoByKindThenMapOrder();
    void loadAndReplaceFollowTheOption();
    void emptyDocument();
    void savePicture_data();
    void savePicture();
    void saveHeldFile();
    void loadLinkedFile();
    void loadTwoTagsNamingOneFile();
    void heldPictureInTwoTexts();
    void textPicturesWhereverTheirTagsStand_data();
    void textPicturesWhereverTheirTagsStand();
    void textPictureTitlesAsTyped_data();
    void textPictureTitlesAsTyped();
    void rowSizesKeptWhileSizing();
    void iconsAsTheirScaledPictures_data();
    void iconsAsTheirScaledPictures();
    void columnsFitTheirRows();
    void loadAllStopsOrGoesOn_data();
    void loadAllStopsOrGoesOn();
    void loadAllAsksForFilesOutside_data();
    void loadAllAsksForFilesOutside();
    void replaceHeldFile_data();
    void replaceHeldFile();
    void clipAndAdjustIcon();
    void everyChangeUndone();

private:
    QString docsPath(const QString& name) const { return QDir(m_services->documentsFolder()).filePath(name); }
    // A saved, clean map in a window; the rows in order: held file, linked
    // file, icon, three text pictures (held, beside the map, missing) and
    // the backgrounds of layers 0 and 1.
    DocWindow* fixtureWindow();
    DocWindow* savedWindow();

    std::unique_ptr<DocManagerServices> m_services;
};

// Turns the embedding option on for each test, because loadAndReplaceFollowTheOption turns it off.
// Resetting it here, and not at the end of that test, also covers a failed check, which leaves its
// test at once.
void TestEmbeddedItems::init()
{
    m_services = std::make_unique<DocManagerServices>(true, true);
    Orbel::UIUtil::SettingsVariableContainerSingleton::Instance()->setVariable(
        Orbel::OptionsUI::GeneralVariables::enableEmbedDocuments, 0, true);
}

// A failed check can leave a dialog open, such as the save question of clipAndAdjustIcon. Such
// dialogs and the chooser go before the services, so nothing on screen is left to use services
// that are already gone.
void TestEmbeddedItems::cleanup()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog*>(widget))
            delete widget;
    }
    Orbel::UIUtil::FileDialog::setChooser(nullptr);
    m_services.reset();
}

// The map is a real file in the documents folder, so a relative source such as beside.png has a
// folder to be looked for in. Returns null if the file cannot be written, which callers check
// before going on.
DocWindow* TestEmbeddedItems::savedWindow()
{
    if (!Orbel::Test::writeFile(docsPath(QStringLiteral("plan.vlod")), Orbel::Test::nativeBytes(1)))
        return nullptr;
    return Orbel::Test::fileWindow(m_services->manager(), docsPath(QStringLiteral("plan.vlod")));
}

// Rows are addressed by number in the tests, so adding an item here or changing its kind shifts
// the indexes used by rowsAndButtons, savePicture, clipAndAdjustIcon and everyChangeUndone.
DocWindow* TestEmbeddedItems::fixtureWindow()
{
    DocWindow* window = savedWindow();
    if (!window)
        return nullptr;
    DocumentObj* doc = Orbel::Test::documentOf(window);
    // Both files must be on disk before the page is shown, as the rows differ by whether the file
    // is found. The 12 bytes of "linked bytes" are the size that loadLinkedFile expects in the
    // row.
    if (!Orbel::Test::writeFile(docsPath(QStringLiteral("linked.txt")), "linked bytes")
        || !Orbel::Test::writeFile(docsPath(QStringLiteral("beside.png")), pngBytes(picture(20, 10, Qt::green))))
        return nullptr;

    // held.txt is never written to disk: its bytes exist solely in the map. saveHeldFile can
    // therefore get "held bytes" from nowhere else.
    IdeaNode* held = addLink(doc, QStringLiteral("Held"), docsPath(QStringLiteral("held.txt")));
    held->setFileBlob("held bytes");
    held->setFileContained(true);
    addLink(doc, QStringLiteral("Linked"), docsPath(QStringLiteral("linked.txt")));

    ShapeImage icon;
    // At 600 by 400 the icon is well above the bound of 256 that clipAndAdjustIcon sets, so
    // adjusting has something to shrink, and its shape is unlike that of the other pictures.
    icon.setImage(picture(600, 400, Qt::white));
    Orbel::Document::ShapeNode* shapeNode = Orbel::Document::createShapeNode(doc->resourcesNode(), QString());
    shapeNode->setShape(&icon);

    // The idea comes first because the blob is added through it; addBlobToResources then returns
    // the name that the tag must carry. The text is set a second time with that name and the two
    // plain file names.
    IdeaNode* text = addText(doc, QStringLiteral("Pictures"), {});
    const QString held_ = Orbel::Document::addBlobToResources(text, QStringLiteral("res"), QStringLiteral("png"),
                                                              pngBytes(picture(10, 10, Qt::blue)));
    text->setText(body({ held_, QStringLiteral("beside.png"), QStringLiteral("missing.png") }));

    // The second layer has to exist before a background is set at index 1. The two backgrounds
    // differ in size and colour, so a replacement on one layer cannot pass for the other.
    doc->documentNode()->addLayer(0);
    doc->canvasNode()->setImage(0, picture(30, 30, Qt::yellow));
    doc->canvasNode()->setImage(1, picture(40, 20, Qt::cyan));
    // Done last, since building the map above changes it. Tests that check isDirty() after a
    // button press rely on this clean start.
    doc->setClean();
    return window;
}

// Each digit of the buttons column is one button, so "10010" for the held text picture means Save
// and Clip. Load needs a file that is not held yet but can be found, as in rows 1 and 4; the
// missing picture keeps Save alone.
void TestEmbeddedItems::rowsAndButtons_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("fileType");
    QTest::addColumn<QString>("embedded");
    QTest::addColumn<QString>("buttons"); // save, load, replace, clip, adjust as 1 or 0
    QTest::newRow("held file") << 0 << "Held" << "File" << "Yes" << "10100";
    QTest::newRow("linked file") << 1 << "Linked" << "File" << "No" << "01100";
    // An empty title means the title is not checked for this row, not that the cell is expected to
    // be empty.
    QTest::newRow("idea icon") << 2 << "" << "Idea Icon" << "Yes" << "10111";
    QTest::newRow("held text picture") << 3 << "Pictures (Image #1)" << "Text Image" << "Yes" << "10010";
    QTest::newRow("text picture beside the map") << 4 << "Pictures (Image #2)" << "Text Image" << "No" << "11000";
    QTest::newRow("missing text picture") << 5 << "Pictures (Image #3)" << "Text Image" << "No" << "10000";
    QTest::newRow("background of layer 0") << 6 << "Image" << "Background Image" << "Yes" << "10100";
    QTest::newRow("background of layer 1") << 7 << "Image" << "Background Image" << "Yes" << "10100";
}

// The page's rows are made when it is first shown, once.
void TestEmbeddedItems::pageMadeWhenFirstShown()
{
    DocWindow* window = fixtureWindow();
    QVERIFY(window);
    DocumentPropertiesDialog dialog(Orbel::Test::documentOf(window), window);
    DocumentPropertiesWidget* w = dialog.propertiesWidget();
    // Zero rows here shows that constructing the dialog does not fill the list; the change of page
    // below does.
    QCOMPARE(w->embeddedFilesTW->topLevelItemCount(), 0);
    w->tabWidget->setCurrentWidget(w->EmbeddedFilesTab);
    QCOMPARE(w->embeddedFilesTW->topLevelItemCount(), 8);
    QVERIFY(w->loadAllEmbeddedFilesPB->isEnabled());
    // Going to the Summary page first makes the next call a real change of page, since a tab
    // widget signals nothing when its current page is set again. Eight rows afterwards show that a
    // second visit neither adds to the list nor empties it.
    w->tabWidget->setCurrentWidget(w->SummaryTab);
    w->tabWidget->setCurrentWidget(w->EmbeddedFilesTab);
    QCOMPARE(w->embeddedFilesTW->topLevelItemCount(), 8);
}

// Linked and held files first, then idea icons, text pictures and
// backgrounds; within a kind the rows follow the map, whatever the kinds'
// order among the map's ideas.
void TestEmbeddedItems::rowsGoByKindThenMapOrder()
{
    DocWindow* window = savedWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    QVERIFY(addText(doc, QStringLiteral("First text"), { QStringLiteral("a.png"), QStringLiteral("b.png") }));
    QVERIFY(addLink(doc, QStringLiteral("First link"), docsPath(QStringLiteral("one.txt"))));
    QVERIFY(addText(doc, QStringLiteral("Plain text"), {}));
    QVERIFY(addLink(doc, QStringLiteral("Second link"), docsPath(QStringLiteral("two.txt"))));
    QVERIFY(addText(doc, QStringLiteral("Last text"), { QStringLiteral("c.png") }));
    ShapeImage icon;
    icon.setImage(picture(40, 30, Qt::white));
    Orbel::Document::createShapeNode(doc->resourcesNode(), QString())->setShape(&icon);
    doc->canvasNode()->setImage(0, picture(30, 30, Qt::yellow));

    DocumentPropertiesDialog dialog(doc, window);
    DocumentPropertiesWidget* w = embeddedFilesPage(dialog);
    QStringList rows;
    for (int i = 0; i < w->embeddedFilesTW->topLevelItemCount(); ++i) {
        const EmbeddedListViewItem* item = row(w, i);
        QVERIFY(item);
        const QString kind = item->text(EmbeddedListViewItem::FileTypeColumn);
        // An icon is compared by its kind alone, because its title is not what this test is about.
        // The other rows carry their title, which shows the order within the kind.
        rows.append(kind == QLatin1String("Idea Icon") ? kind
                                                        : kind + QLatin1String(": ")
                                                              + item->text(EmbeddedListViewItem::TitleColumn));
    }
    const QStringList expected = {
        QStringLiteral("File: First link"),
        QStringLiteral("File: Second link"),
        QStringLiteral("Idea Icon"),
        QStringLiteral("Text Image: First text (Image #1)"),
        QStringLiteral("Text Image: First text (Image #2)"),
        QStringLiteral("Text Image: Last text (Image #1)"),
        QStringLiteral("Background Image: Image"),
    };
    QCOMPARE(rows, expected);
}

// Opens the fixture afresh for each row of the table, selects that one item and compares the whole
// set of buttons with the expected pattern.
void TestEmbeddedItems::rowsAndButtons()
{
    QFETCH(int, index);
    QFETCH(QString, title);
    QFETCH(QString, fileType);
    QFETCH(QString, embedded);
    QFETCH(QString, buttons);
    DocWindow* window = fixtureWindow();
    QVERIFY(window);
    DocumentPropertiesDialog dialog(Orbel::Test::documentOf(window), window);
    DocumentPropertiesWidget* w = embeddedFilesPage(dialog);
    QCOMPARE(w->tabWidget->tabText(w->tabWidget->indexOf(w->EmbeddedFilesTab)), QStringLiteral("Embedded Files"));
    QCOMPARE(w->embeddedFilesTW->topLevelItemCount(), 8);
    // The trailing spaces belong to the expected header text, so trimming them on either side
    // makes this fail.
    QCOMPARE(w->embeddedFilesTW->headerItem()->text(0), QStringLiteral("Title     "));
    // No row is current yet: only Load All is on.
    QVERIFY(!w->saveEmbeddedFilePB->isEnabled());
    QVERIFY(w->loadAllEmbeddedFilesPB->isEnabled());

    EmbeddedListViewItem* item = row(w, index);
    QVERIFY(item);
    if (!title.isEmpty())
        QCOMPARE(item->text(EmbeddedListViewItem::TitleColumn), title);
    QCOMPARE(item->text(EmbeddedListViewItem::FileTypeColumn), fileType);
    QCOMPARE(item->text(EmbeddedListViewItem::EmbeddedColumn), embedded);
    // Making the row current is what brings the buttons into its state, so the states must be read
    // after this line.
    w->embeddedFilesTW->setCurrentItem(item);
    // Joined into one string, a failure shows the whole pattern, such as "10100" against "10110",
    // and not just the first button that differs.
    const QString shown = QString::number(int(w->saveEmbeddedFilePB->isEnabled()))
                          + QString::number(int(w->loadEmbeddedFilePB->isEnabled()))
                          + QString::number(int(w->replaceEmbeddedFilePB->isEnabled()))
                          + QString::number(int(w->clipEmbeddedImagePB->isEnabled()))
                          + QString::number(int(w->adjustEmbeddedImagePB->isEnabled()));
    QCOMPARE(shown, buttons);
    // Picture rows show width and height as their size, the missing picture included. File rows
    // are left out because they show a plain byte count, such as "12" for the linked file once
    // loaded.
    if (fileType != QLatin1String("File"))
        QVERIFY(item->text(EmbeddedListViewItem::FileSizeColumn).contains(QLatin1String(" x ")));
}

void TestEmbeddedItems::loadAndReplaceFollowTheOption()
{
    // Set before the page is built, overriding what init() turned on. The fixture is the usual
    // one, so rows that otherwise offer Load or Replace are present and their disabled buttons
    // come from the option.
    Orbel::UIUtil::SettingsVariableContainerSingleton::Instance()->setVariable(
        Orbel::OptionsUI::GeneralVariables::enableEmbedDocuments, 0, false);
    DocWindow* window = fixtureWindow();
    QVERIFY(window);
    DocumentPropertiesDialog dialog(Orbel::Test::documentOf(window), window);
    DocumentPropertiesWidget* w = embeddedFilesPage(dialog);
    QVERIFY(!w->loadAllEmbeddedFilesPB->isEnabled());
    for (int i = 0; i < w->embeddedFilesTW->topLevelItemCount(); ++i) {
        w->embeddedFilesTW->setCurrentItem(row(w, i));
        QVERIFY(!w->loadEmbeddedFilePB->isEnabled());
        QVERIFY(!w->replaceEmbeddedFilePB->isEnabled());
    }
    // The slot itself refuses as well.
    w->embeddedFilesTW->setCurrentItem(row(w, 1));
    // A click on a disabled button does nothing, so the slot is called directly to reach its own
    // check. Row 1 is the linked file, which would load if the option were on.
    w->loadEmbeddedItemClicked();
    QVERIFY(!row(w, 1)->isEmbedded());
}

// With no rows there is nothing for any of the six buttons to act on. Load All is included: the
// option that init() turns on does not enable it by itself.
void TestEmbeddedItems::emptyDocument()
{
    DocWindow* window = savedWindow();
    QVERIFY(window);
    DocumentPropertiesDialog dialog(Orbel::Test::documentOf(window), window);
    DocumentPropertiesWidget* w = embeddedFilesPage(dialog);
    QCOMPARE(w->embeddedFilesTW->topLevelItemCount(), 0);
    for (QPushButton* button : { w->saveEmbeddedFilePB, w->loadEmbeddedFilePB, w->replaceEmbeddedFilePB,
                                 w->loadAllEmbeddedFilesPB, w->clipEmbeddedImagePB, w->adjustEmbeddedImagePB })
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
}

// A known extension decides the format over the chosen filter: pic.bmp is written as BMP under the
// JPEG filter, and pic.JPG counts as JPEG with its name kept as typed. Without a known one the
// filter's is appended, so pic.gif under PNG becomes pic.gif.png.
void TestEmbeddedItems::savePicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("overwrite"); // -1 no file there; else the answer to the question
    const QString png = QStringLiteral("PNG Graphics File (*.png)");
    QTest::newRow("no extension, PNG filter") << "pic" << png << "pic.png" << QByteArray("png") << -1;
    QTest::newRow("upper-case JPG") << "pic.JPG" << png << "pic.JPG" << QByteArray("jpeg") << -1;
    QTest::newRow("bmp") << "pic.bmp" << QStringLiteral("JPEG Graphics File (*.jpeg *.jpg)") << "pic.bmp"
                         << QByteArray("bmp") << -1;
    QTest::newRow("other extension gets the filter's") << "pic.gif" << png << "pic.gif.png" << QByteArray("png") << -1;
    // The save prompt was answered with pic.gif, so it could not ask about pic.gif.png. The page
    // has to ask about that file itself. An empty format here stands for "nothing written".
    QTest::newRow("added extension names a file: No") << "pic.gif" << png << "pic.gif.png" << QByteArray()
                                                       << int(QMessageBox::No);
    QTest::newRow("added extension names a file: Yes") << "pic.gif" << png << "pic.gif.png" << QByteArray("png")
                                                        << int(QMessageBox::Yes);
}

// The target is the name expected on disk, which differs from the one given to the prompt when an
// extension is appended. An existing file is put at the target, because that is the file at risk.
void TestEmbeddedItems::savePicture()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);
    QFETCH(int, overwrite);
    DocWindow* window = fixtureWindow();
    QVERIFY(window);
    const QString target = docsPath(written);
    if (overwrite != -1)
        QVERIFY(Orbel::Test::writeFile(target, "old"));
    DocumentPropertiesDialog dialog(Orbel::Test::documentOf(window), window);
    DocumentPropertiesWidget* w = embeddedFilesPage(dialog);
    w->embeddedFilesTW->setCurrentItem(row(w, 2));
    ModalDriver driver;
    // The answer is prepared only where a question is due. A message box in the other cases would
    // count as unexpected and fail the check below.
    if (overwrite != -1)
        driver.addStep(ModalDriver::click(QMessageBox::StandardButton(overwrite)));
    {
        SaveDialogAnswer answer(docsPath(name), filter);
        w->saveEmbeddedFilePB->click();
        // One prompt also after the answer No: refusing to overwrite ends the save and does not
        // ask for another name.
        QCOMPARE(answer.asked(), 1);
        QCOMPARE(answer.caption(), QStringLiteral("Save As"));
        QCOMPARE(answer.filters(), (QStringList{ "JPEG Graphics File (*.jpeg *.jpg)", "PNG Graphics File (*.png)",
                                                  "BMP Graphics File (*.bmp)" }));
    }
    QCOMPARE(driver.handledCount(), overwrite == -1 ? 0 : 1);
    QVERIFY2(driver.unexpectedCount() == 0, qPrintable(driver.texts().join('|')));
    // After No the old content has to be there unchanged, and there is no picture to read.
    if (format.isEmpty()) {
        QCOMPARE(Orbel::Test::readFile(target), QByteArray("old"));
        return;
    }
    QImageReader reader(target);
    QCOMPARE(reader.format(), format);
    // The full 600 by 400 shows that the picture itself is saved and not the small one drawn in
    // the row.
    QCOMPARE(reader.read().size(), QSize(600, 400));
}

// A held file is written byte for byte, so the prompt offers the general filter and none of the
// picture formats, and no extension is added to the name.
void TestEmbeddedItems::saveHeldFile()
{
    DocWindow* window = fixtureWindow();
    QVERIFY(window);
    DocumentPropertiesDialog dialog(Orbel::Test::documentOf(window), window);
    DocumentPropertiesWidget* w = embeddedFilesPage(dialog);
    w->embeddedFilesTW->setCurrentItem(row(w, 0));
    SaveDialogAnswer answer(docsPath(QStringLiteral("out.txt")), QString());
    w->saveEmbeddedFilePB->click();
    QCOMPARE(answer.filters(), QStringList{ "All Files (*.*)" });
    QCOMPARE(Orbel::Test::readFile(docsPath(QStringLiteral("out.txt"))), QByteArray("held bytes"));
}

// Loading brings the linked file's bytes into the map and updates the same row in place. The item
// fetched before the click is still the one read after it.
void TestEmbeddedItems::loadLinkedFile()
{
    DocWindow* window = fixtureWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    const int before = doc->undoStack()->count();
    DocumentPropertiesDialog dialog(doc, window);
    DocumentPropertiesWidget* w = embeddedFilesPage(dialog);
    EmbeddedListViewItem* linked = row(w, 1);
    w->embeddedFilesTW->setCurrentItem(linked);
    w->loadEmbeddedFilePB->click();
    QCOMPARE(linked->text(EmbeddedListViewItem::EmbeddedColumn), QStringLiteral("Yes"));
    QCOMPARE(linked->text(EmbeddedListViewItem::FileSizeColumn), QStringLiteral("12"));
    // Held now: Save instead of Load.
    QVERIFY(w->saveEmbeddedFilePB->isEnabled());
    QVERIFY(!w->loadEmbeddedFilePB->isEnabled());
    // Loading one file takes two undo steps, unlike replacing, which takes one. The count is
    // compared with the one taken before, since building the fixture may have put steps on the
    // stack too.
    QCOMPARE(doc->undoStack()->count(), before + 2);
    QVERIFY(doc->isDirty());
}

// Two tags with the same source must end up on one stored picture, and not leave two copies in the
// map.
void TestEmbeddedItems::loadTwoTagsNamingOneFile()
{
    DocWindow* window = savedWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    QVERIFY(Orbel::Test::writeFile(docsPath(QStringLiteral("same.png")), pngBytes(picture(8, 8, Qt::white))));
    IdeaNode* text = addText(doc, QStringLiteral("Twice"), { QStringLiteral("same.png"), QStringLiteral("same.png") });
    DocumentPropertiesDialog dialog(doc, window);
    DocumentPropertiesWidget* w = embeddedFilesPage(dialog);
    QCOMPARE(w->embeddedFilesTW->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        w->embeddedFilesTW->setCurrentItem(row(w, i));
        // The row is checked after its own click, so the test holds whether loading the first tag
        // already turned the second row into a held one or the second click does it.
        w->loadEmbeddedFilePB->click();
        QVERIFY(row(w, i)->isEmbedded());
    }
    QCOMPARE(blobs(doc).size(), 1);
    const QString name = blobs(doc).first()->title();
    // Both tags now name the blob in place of same.png, and the second row follows with the same
    // name. A tag left behind would still depend on the file on disk.
    QCOMPARE(sources(text), (QStringList{ name, name }));
    QCOMPARE(row(w, 1)->fileName(), name);
}

// One held picture shown by two texts (one blob) gives two rows showing it
// alike, held, with its size; another picture beside them is its own.
void TestEmbeddedItems::heldPictureInTwoTexts()
{
    DocWindow* window = savedWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    IdeaNode* first = addText(doc, QStringLiteral("First"), {});
    IdeaNode* second = addText(doc, QStringLiteral("Second"), {});
    const QString shared = Orbel::Document::addBlobToResources(first, QStringLiteral("pic"), QStringLiteral("png"),
                                                               pngBytes(picture(12, 6, Qt::blue)));
    // Adding the same bytes under the same name through another idea returns the name already in
    // use and stores nothing new. This is what makes the two texts share one blob, as the count of
    // 2 below confirms together with the other picture.
    QCOMPARE(Orbel::Document::addBlobToResources(second, QStringLiteral("pic"), QStringLiteral("png"),
                                                 pngBytes(picture(12, 6, Qt::blue))),
             shared);
    const QString other = Orbel::Document::addBlobToResources(
        second, QStringLiteral("other"), QStringLiteral("png"), pngBytes(picture(8, 16, Qt::green)));
    first->setText(body({ shared }));
    second->setText(body({ shared, other }));
    QCOMPARE(blobs(doc).size(), 2);
    DocumentPropertiesDialog dialog(doc, window);
    DocumentPropertiesWidget* w = embeddedFilesPage(dialog);
    QCOMPARE(w->embeddedFilesTW->topLevelItemCount(), 3);
    // From here on this name hides the helper that makes pictures, so the pictures had to be made
    // above. It draws the icon of a row at up to 64 pixels to compare what is seen.
    const auto picture = [&](int index) {
        return row(w, index)->icon(EmbeddedListViewItem::ImageColumn).pixmap(64).toImage();
    };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(row(w, i)->text(EmbeddedListViewItem::EmbeddedColumn), QStringLiteral("Yes"));
        QVERIFY(!picture(i).isNull());
    }
    const auto size = [&](int index) { return row(w, index)->text(EmbeddedListViewItem::FileSizeColumn); };
    QCOMPARE(size(0), size(1));
    QVERIFY(size(1) != size(2));
    QCOMPARE(picture(0), picture(1));
    QVERIFY(picture(1) != picture(2));
    // Each row shows what its own picture alone gives.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(picture(i), EmbeddedListViewItem::iconOf(row(w, i)->image()).pixmap(64).toImage());
}

// The rows written out by hand fix the expected numbers. They also settle that the tag is matched
// by case, since <IMG gives no picture, and that a lone bracket in front of a tag does not hide
// it.
void TestEmbeddedItems::textPicturesWhereverTheirTagsStand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pictures");
    QTest::newRow("no tag") << "<html><body><p>Plain <b>text</b></p></body></html>" << 0;
    QTest::newRow("after other tags") << "<html><body><p>a</p><p><img src=\"a.png\" /></p></body></html>" << 1;
    QTest::newRow("first of all") << "<img src=\"a.png\" /><p>a</p>" << 1;
    QTest::newRow("two") << "<p><img src=\"a.png\" />b<img src=\"b.png\"></p>" << 2;
    QTest::newRow("after a lone bracket") << "<p>1 <<img src=\"a.png\" /></p>" << 1;
    QTest::newRow("cut at the end") << "<p>a</p><im" << 0;
    QTest::newRow("upper case") << "<p><IMG src=\"a.png\" /></p>" << 0;
    QTest::newRow("no bracket") << "img src=\"a.png\"" << 0;
    // Wherever the tag stands among the characters looked at together,
    // behind brackets of other tags, and the tag cut short at the end.
    const QString before = QStringLiteral("<a<<b<c<<<d<e<<f<g<<h<i");
    const QString tag = QStringLiteral("<img src=\"a.png\" />");
    // The prefix has 23 characters, so the tag starts at each of 24 positions. Each is tried with
    // the tag cut to 1 to 4 characters and once whole, which makes 120 rows; length 3 cut to 4
    // gives "<a<<img", for example.
    for (int length = 0; length <= before.size(); ++length) {
        for (int kept = 1; kept <= 4; ++kept) {
            const QString text = before.left(length) + tag.left(kept);
            // The expected number comes from findImgTags itself, so these rows check that the page
            // agrees with it, while the rows above check the numbers.
            QTest::addRow("cut to %d after %d", kept, length) << text << int(Orbel::UIUtil::findImgTags(text).size());
        }
        const QString text = before.left(length) + tag + before.left(length);
        QTest::addRow("whole after %d", length) << text << int(Orbel::UIUtil::findImgTags(text).size());
    }
}

// A text's pictures are found wherever "<img" stands, as findImgTags finds
// them: one row each.
void TestEmbeddedItems::textPicturesWhereverTheirTagsStand()
{
    QFETCH(QString, text);
    QFETCH(int, pictures);
    DocWindow* window = savedWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    IdeaNode* idea = addText(doc, QStringLiteral("Text"), {});
    QVERIFY(idea);
    // Set directly and not through body(), because the wrapper would put other tags around the
    // text and move the position under test.
    idea->setText(text);
    // Counts again on the text as the idea gives it back. If setting it had changed its tags, the
    // test would fail here and not blame the page.
    QCOMPARE(Orbel::UIUtil::findImgTags(idea->text()).size(), pictures);
    DocumentPropertiesDialog dialog(doc, window);
    DocumentPropertiesWidget* w = embeddedFilesPage(dialog);
    int rows = 0;
    for (int i = 0; i < w->embeddedFilesTW->topLevelItemCount(); ++i) {
        if (row(w, i)->text(EmbeddedListViewItem::FileTypeColumn) == QLatin1String("Text Image"))
            ++rows;
    }
    QCOMPARE(rows, pictures);
}

// If a pattern such as "%1 (Image #%2)" were filled in two steps, the second would also replace
// markers that came in with the title: "Sale %2 off" would become "Sale 1 off (Image #1)".
void TestEmbeddedItems::textPictureTitlesAsTyped_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "Pictures";
    QTest::newRow("the number's marker") << "Sale %2 off";
    QTest::newRow("the title's marker") << "%1";
    QTest::newRow("a lone percent") << "100% sure";
}

// A text picture's row is titled by its idea's title as typed and the
// picture's number: markers in the title stay text.
void TestEmbeddedItems::textPictureTitlesAsTyped()
{
    QFETCH(QString, title);
    DocWindow* window = savedWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    QVERIFY(addText(doc, title, { QStringLiteral("a.png"), QStringLiteral("b.png") }));
    DocumentPropertiesDialog dialog(doc, window);
    DocumentPropertiesWidget* w = embeddedFilesPage(dialog);
    QStringList titles;
    for (int i = 0; i < w->embeddedFilesTW->topLevelItemCount(); ++i) {
        if (row(w, i)->text(EmbeddedListViewItem::FileTypeColumn) == QLatin1String("Text Image"))
            titles.append(row(w, i)->text(EmbeddedListViewItem::TitleColumn));
    }
    // The expected titles are joined with plus, so the test fills no markers of its own.
    QCOMPARE(titles, QStringList({ title + QStringLiteral(" (Image #1)"), title + QStringLiteral(" (Image #2)") }));
}

// Sizes on both sides of the 50 by 50 box: 600 by 400 shrinks to 50 by 33 and 1 by 1 grows to 50
// by 50. With 200 by 3 and 3 by 1000 the short side scales to less than one pixel, where rounding
// to nothing would lose the icon.
void TestEmbeddedItems::iconsAsTheirScaledPictures_data()
{
    QTest::addColumn<QSize>("size");
    for (const QSize size : { QSize(64, 64), QSize(8, 64), QSize(600, 400), QSize(600, 40), QSize(30, 30),
                              QSize(50, 50), QSize(1, 1), QSize(200, 3), QSize(49, 51), QSize(3, 1000) })
        QTest::addRow("%dx%d", size.width(), size.height()) << size;
}

// A row's icon, scaled only when drawn, answers and draws as the icon of
// its picture scaled at once.
void TestEmbeddedItems::iconsAsTheirScaledPictures()
{
    QFETCH(QSize, size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        // Hue, brightness and opacity change from pixel to pixel, and opacity runs from 128 to
        // 255. A scaling that picks neighbouring pixels or blends them therefore shows up in the
        // comparison, which a plain fill would hide.
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, QColor::fromHsv((x * 7 + y * 3) % 360, 200, 100 + (x + y) % 150, 128 + x % 128));
    }
    const QIcon made = EmbeddedListViewItem::iconOf(image);
    // This is the rule the delayed icon has to meet: fitted into 50 by 50, shape kept, scaled
    // without smoothing. A change to the scaling in iconOf() needs the same change here.
    const QIcon expected(QPixmap::fromImage(image.scaled(50, 50, Qt::KeepAspectRatio, Qt::FastTransformation)));
    QVERIFY(!made.isNull());
    // An empty picture has to give a null icon, so a row without a picture does not claim to have
    // one.
    QVERIFY(EmbeddedListViewItem::iconOf(QImage()).isNull());
    // The rooms include ones smaller and larger than the icon, narrow ones and an empty one. The
    // answers have to match in each, because an icon that scales late must work out its size
    // without having the scaled picture.
    const QList<QSize> asked = { QSize(16, 16), QSize(50, 50), QSize(64, 64), QSize(20, 40), QSize(100, 10),
                                 QSize(1, 1), QSize(0, 0), QSize(49, 50) };
    // Icons are altered for modes such as Disabled, so matching in the normal mode alone would not
    // show that the others match.
    for (const QIcon::Mode mode : { QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected }) {
        for (const QIcon::State state : { QIcon::Off, QIcon::On }) {
            for (const QSize& room : asked) {
                // Its size asked first, as the page's sizing does.
                QCOMPARE(made.actualSize(room, mode, state), expected.actualSize(room, mode, state));
                QImage drawn(64, 64, QImage::Format_ARGB32_Premultiplied);
                // A new image holds undefined pixels. Both are cleared, the second as a copy of
                // the first, so that a difference can come from the drawing alone.
                drawn.fill(Qt::transparent);
                QImage drawnExpected = drawn;
                {
                    // The block ends the painter before the image is compared.
                    QPainter painter(&drawn);
                    // The offset of (3, 2) shows an icon drawn at the origin by mistake. A room of
                    // 100 by 10 reaches past the 64 pixel image, where both drawings are cut off
                    // alike.
                    made.paint(&painter, QRect(QPoint(3, 2), room), Qt::AlignCenter, mode, state);
                }
                {
                    QPainter painter(&drawnExpected);
                    expected.paint(&painter, QRect(QPoint(3, 2), room), Qt::AlignCenter, mode, state);
                }
                QCOMPARE(drawn, drawnExpected);
                QCOMPARE(made.pixmap(room, mode, state).toImage(), expected.pixmap(room, mode, state).toImage());
            }
            QCOMPARE(made.availableSizes(mode, state), expected.availableSizes(mode, state));
        }
    }
}

// While the columns are sized, each row measures as it does alone: rows
// that share a text, and icons drawn at one size or another (in room
// enough for the largest).
void TestEmbeddedItems::rowSizesKeptWhileSizing()
{
    DocWindow* window = savedWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    // Scaled into 50 by 50 these become about 6 by 50, 50 by 33, 50 by 3 and 50 by 50, with 600 by
    // 400 twice. A remembered size can thus be both rightly reused and wrongly mixed up with
    // another row's.
    for (const QSize size : { QSize(8, 64), QSize(600, 400), QSize(600, 40), QSize(30, 30), QSize(600, 400) }) {
        ShapeImage icon;
        icon.setImage(picture(size.width(), size.height(), Qt::white));
        Orbel::Document::createShapeNode(doc->resourcesNode(), QString())->setShape(&icon);
    }
    IdeaNode* text = addText(doc, QStringLiteral("Pictures"), {});
    const QString wide = Orbel::Document::addBlobToResources(text, QStringLiteral("wide"), QStringLiteral("png"),
                                                             pngBytes(picture(90, 9, Qt::blue)));
    // The same held picture twice and a missing one make three rows, which with the five icons
    // give the eight counted below.
    text->setText(body({ wide, wide, QStringLiteral("missing.png") }));
    DocumentPropertiesDialog dialog(doc, window);
    QTreeWidget* tree = embeddedFilesPage(dialog)->embeddedFilesTW;
    QCOMPARE(tree->topLevelItemCount(), 8);
    auto* delegate = qobject_cast<Orbel::DocMan::EmbeddedItemDelegate*>(tree->itemDelegate());
    QVERIFY(delegate);
    QStyleOptionViewItem option;
    // Takes font and palette from the tree, so texts measure as they do there. The widget is set
    // separately because initFrom() does not do it, and 64 pixels leave an icon of at most 50
    // unrestricted.
    option.initFrom(tree);
    option.widget = tree;
    option.decorationSize = QSize(64, 64);
    QList<QModelIndex> cells;
    // Measured before the memo is opened below, so these sizes owe nothing to remembered ones. The
    // list runs row by row, and the lookup by row times column count depends on that order.
    QList<QSize> alone;
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        for (int column = 0; column < tree->columnCount(); ++column) {
            cells.append(tree->model()->index(row, column));
            alone.append(delegate->sizeHint(option, cells.last()));
        }
    }
    // Icons of three sizes are drawn: the rows differ.
    QSet<QPair<int, int>> iconSizes;
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        const QSize size = alone.at(row * tree->columnCount() + EmbeddedListViewItem::ImageColumn);
        iconSizes.insert({ size.width(), size.height() });
    }
    // Guards the test itself: if the rows measured alike, the comparison below would pass even
    // with sizes taken from the wrong row.
    QVERIFY(iconSizes.size() >= 3);
    // The memo is in use for as long as this object lives, so it has to stay in scope during the
    // loop. Sizes remembered from earlier rows now answer for later ones and must equal those
    // measured alone.
    const Orbel::DocMan::TextSizeMemo::Scope memo(delegate->sizeMemo());
    for (qsizetype i = 0; i < cells.size(); ++i)
        QCOMPARE(delegate->sizeHint(option, cells.at(i)), alone.at(i));
}

// Every column as wide as its widest row measured on its own: titles of
// other scripts and lengths, rows sharing a kind, a size or an icon.
void TestEmbeddedItems::columnsFitTheirRows()
{
    DocWindow* window = savedWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    for (const QSize size : { QSize(8, 64), QSize(600, 400), QSize(600, 40), QSize(600, 400) }) {
        ShapeImage icon;
        icon.setImage(picture(size.width(), size.height(), Qt::white));
        Orbel::Document::createShapeNode(doc->resourcesNode(), QString())->setShape(&icon);
    }
    // The number of characters says little about width: "mmmm" is short but wide, and the first
    // title has pairs and letter groups that a font may draw closer together. The Japanese and
    // Arabic titles need other glyphs, the latter running right to left.
    const QStringList titles = { QStringLiteral("AVAVAVAVAVAVAVAV office"), QStringLiteral("mmmm"),
                                 QString::fromUtf8("日本語の長いタイトルです"),
                                 QString::fromUtf8("مرحبا بالعالم واحد اثنان ثلاثة"),
                                 QStringLiteral("A title much longer than any other title of these texts") };
    for (const QString& title : titles) {
        IdeaNode* text = addText(doc, title, {});
        QVERIFY(text);
        const QString held = Orbel::Document::addBlobToResources(text, QStringLiteral("pic"), QStringLiteral("png"),
                                                                 pngBytes(picture(90, 9, Qt::blue)));
        // Each text gives one held and one missing row, ten for the five titles. With four icons
        // and one link that makes the fifteen rows checked below.
        text->setText(body({ held, QStringLiteral("missing.png") }));
    }
    addLink(doc, QStringLiteral("Linked"), docsPath(QStringLiteral("a file with a rather long name.txt")));
    DocumentPropertiesDialog dialog(doc, window);
    QTreeWidget* tree = embeddedFilesPage(dialog)->embeddedFilesTW;
    QCOMPARE(tree->topLevelItemCount(), 15);
    // Asked afresh, every row measured (public in the item view).
    const QAbstractItemView* rows = tree;
    for (int column = 0; column < tree->columnCount(); ++column) {
        // A column must also have room for its header, which is the wider of the two when the
        // cells are short.
        QCOMPARE(tree->columnWidth(column),
                 std::max(rows->sizeHintForColumn(column), tree->header()->sectionSizeHint(column)));
    }
}

// A picture that cannot be read leaves the choice to go on or stop, while a file that cannot be
// read stops the run after a plain OK.
void TestEmbeddedItems::loadAllStopsOrGoesOn_data()
{
    QTest::addColumn<bool>("fileFirst");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("laterLoaded");
    QTest::newRow("unreadable picture, Ignore") << false << QMessageBox::Ignore << true;
    QTest::newRow("unreadable picture, Abort") << false << QMessageBox::Abort << false;
    QTest::newRow("unreadable file stops") << true << QMessageBox::Ok << false;
}

// The item that fails has to be reached before the one that tells the outcome. Rows are ordered
// files first, so the link stands ahead of both pictures; in the other case gone.png stands ahead
// of later.png.
void TestEmbeddedItems::loadAllStopsOrGoesOn()
{
    QFETCH(bool, fileFirst);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, laterLoaded);
    DocWindow* window = savedWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    QVERIFY(Orbel::Test::writeFile(docsPath(QStringLiteral("gone.png")), pngBytes(picture(8, 8, Qt::white))));
    QVERIFY(Orbel::Test::writeFile(docsPath(QStringLiteral("gone.txt")), "soon gone"));
    QVERIFY(Orbel::Test::writeFile(docsPath(QStringLiteral("later.png")), pngBytes(picture(9, 9, Qt::white))));
    if (fileFirst)
        addLink(doc, QStringLiteral("Gone"), docsPath(QStringLiteral("gone.txt")));
    addText(doc, QStringLiteral("Pictures"),
            { fileFirst ? QStringLiteral("later.png") : QStringLiteral("gone.png"), QStringLiteral("later.png") });
    DocumentPropertiesDialog dialog(doc, window);
    DocumentPropertiesWidget* w = embeddedFilesPage(dialog);
    // Found when the list was made, unreadable when loaded.
    QVERIFY(QFile::remove(docsPath(QStringLiteral("gone.png"))));
    QVERIFY(QFile::remove(docsPath(QStringLiteral("gone.txt"))));
    ModalDriver driver({ ModalDriver::click(answer) });
    // One box is expected for the whole run. A second one would count as unexpected, so neither
    // going on nor stopping may ask again.
    w->loadAllEmbeddedFilesPB->click();
    QCOMPARE(driver.handledCount(), 1);
    QCOMPARE(driver.unexpectedCount(), 0);
    QVERIFY(driver.texts().join(' ').contains(fileFirst ? QStringLiteral("Failed to load file")
                                                        : QStringLiteral("Failed to load image")));
    const int count = w->embeddedFilesTW->topLevelItemCount();
    // The last row is later.png in each case, so whether it is held tells if the run went on past
    // the failure.
    QCOMPARE(row(w, count - 1)->isEmbedded(), laterLoaded);
}

void TestEmbeddedItems::loadAllAsksForFilesOutside_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("Yes") << QMessageBox::Yes;
    QTest::newRow("No") << QMessageBox::No;
}

// One question covers the whole run and comes before anything is loaded, so No leaves even
// near.png out. It names the files outside the map's folder and not those beside it.
void TestEmbeddedItems::loadAllAsksForFilesOutside()
{
    QFETCH(QMessageBox::StandardButton, answer);
    DocWindow* window = savedWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    // The far picture lies in another folder below the test's root and is named by its full path
    // in the tag, while near.png is found by name beside the map.
    const QString far = QDir(m_services->root()).filePath(QStringLiteral("elsewhere/far.png"));
    QVERIFY(QDir().mkpath(QFileInfo(far).absolutePath()));
    QVERIFY(Orbel::Test::writeFile(far, pngBytes(picture(8, 8, Qt::white))));
    QVERIFY(Orbel::Test::writeFile(docsPath(QStringLiteral("near.png")), pngBytes(picture(9, 9, Qt::white))));
    addText(doc, QStringLiteral("Pictures"), { QStringLiteral("near.png"), far });
    DocumentPropertiesDialog dialog(doc, window);
    DocumentPropertiesWidget* w = embeddedFilesPage(dialog);
    ModalDriver driver({ ModalDriver::click(answer) });
    w->loadAllEmbeddedFilesPB->click();
    QCOMPARE(driver.handledCount(), 1);
    const QString asked = driver.texts().join(' ');
    QVERIFY2(asked.contains(QStringLiteral("far.png")), qPrintable(asked));
    QVERIFY(!asked.contains(QStringLiteral("near.png")));
    const bool loaded = answer == QMessageBox::Yes;
    QCOMPARE(row(w, 0)->isEmbedded(), loaded);
    QCOMPARE(row(w, 1)->isEmbedded(), loaded);
    // The two pictures differ in size and so in bytes, which keeps them from being counted as one
    // stored picture. After No, zero shows that nothing was stored before the answer.
    QCOMPARE(blobs(doc).size(), loaded ? 2 : 0);
}

void TestEmbeddedItems::replaceHeldFile_data()
{
    QTest::addColumn<bool>("readable");
    QTest::newRow("read") << true;
    QTest::newRow("unreadable") << false;
}

// Covers both outcomes: a replacement that changes the link and the bytes together, and a failed
// read that must change neither.
void TestEmbeddedItems::replaceHeldFile()
{
    QFETCH(bool, readable);
    DocWindow* window = fixtureWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    const QString chosen = docsPath(QStringLiteral("new.txt"));
    // In the other case new.txt is never made, so the chosen path leads to a read that fails.
    if (readable)
        QVERIFY(Orbel::Test::writeFile(chosen, "new bytes!"));
    const int before = doc->undoStack()->count();
    DocumentPropertiesDialog dialog(doc, window);
    DocumentPropertiesWidget* w = embeddedFilesPage(dialog);
    auto* held = row(w, 0);
    w->embeddedFilesTW->setCurrentItem(held);
    IdeaNode* idea = nullptr;
    // The list row does not give its idea to the test, so the idea is found by its title among the
    // document's children.
    for (Node* node : doc->documentNode()->childNodes()) {
        auto* candidate = Orbel::Document::ideaNodeCast(node);
        if (candidate && candidate->title() == QLatin1String("Held"))
            idea = candidate;
    }
    QVERIFY(idea);
    const QUrl urlBefore = idea->url();
    ModalDriver driver;
    if (!readable)
        driver.addStep(ModalDriver::click(QMessageBox::Ok));
    {
        ChooseFile choose(chosen);
        w->replaceEmbeddedFilePB->click();
    }
    QCOMPARE(driver.unexpectedCount(), 0);
    if (!readable) {
        // The link and the bytes held stay together.
        QCOMPARE(driver.handledCount(), 1);
        QVERIFY(driver.texts().join(' ').contains(QStringLiteral("Failed to read file")));
        // Setting the link before the file has been read would leave a name that does not belong
        // to the bytes. The unchanged undo count shows that no step was added for the failed
        // attempt.
        QCOMPARE(idea->url(), urlBefore);
        QCOMPARE(idea->fileBlob(), QByteArray("held bytes"));
        QCOMPARE(doc->undoStack()->count(), before);
        return;
    }
    // The new link is the bare file name, because the chosen file lies in the map's own folder.
    QCOMPARE(idea->url().path(), QStringLiteral("new.txt"));
    QCOMPARE(idea->fileBlob(), QByteArray("new bytes!"));
    QCOMPARE(held->fileName(), QStringLiteral("new.txt"));
    // One step, undone whole.
    QCOMPARE(doc->undoStack()->count(), before + 1);
    doc->undoStack()->undo();
    QCOMPARE(idea->url(), urlBefore);
    QCOMPARE(idea->fileBlob(), QByteArray("held bytes"));
}

void TestEmbeddedItems::clipAndAdjustIcon()
{
    // Sets the bound that Adjust works to, so the expected sizes do not depend on the option's
    // current value.
    Orbel::MMViewOptionsUI::mmViewOptions()->setIdeaMaxIconSize(256);
    DocWindow* window = fixtureWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    DocumentPropertiesDialog dialog(doc, window);
    DocumentPropertiesWidget* w = embeddedFilesPage(dialog);
    auto* icon = row(w, 2);
    w->embeddedFilesTW->setCurrentItem(icon);
    // Building and showing the page must not count as a change; the check after Adjust would prove
    // nothing otherwise.
    QVERIFY(!doc->isDirty());

    w->adjustEmbeddedImagePB->click();
    // The longer side comes down to the bound and the other follows: 400 times 256 / 600 is
    // 170.67. One pixel either way is allowed for rounding.
    QCOMPARE(icon->image().width(), 256);
    QVERIFY(qAbs(icon->image().height() - 171) <= 1);
    QVERIFY(doc->isDirty());
    // Within the bound already: nothing changes.
    const QImage adjusted = icon->image();
    w->adjustEmbeddedImagePB->click();
    QCOMPARE(icon->image(), adjusted);

    w->clipEmbeddedImagePB->click();
    // The source had no alpha channel, so this one came from clipping. The white corner has to be
    // fully transparent and (128, 85), in the middle of the red block, fully opaque.
    QVERIFY(icon->image().hasAlphaChannel());
    QCOMPARE(qAlpha(icon->image().pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon->image().pixel(128, 85)), 255);

    // Not undoable, but a change all the same: closing asks.
    dialog.close();
    // The answer is false while the question is still on screen, so the box can be looked up and
    // answered afterwards.
    QVERIFY(!Orbel::Test::documentManagerOf(window)->queryClose(window));
    QMessageBox* box = Orbel::Test::shownMessageBox();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("Save Document?"));
    box->button(QMessageBox::Cancel)->click();
}

// Makes one change of each undoable sort and then takes them back together, so a step that
// restores its own part but upsets another's shows up.
void TestEmbeddedItems::everyChangeUndone()
{
    DocWindow* window = fixtureWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    const int before = doc->undoStack()->count();
    IdeaNode* text = nullptr;
    for (Node* node : doc->documentNode()->childNodes()) {
        auto* idea = Orbel::Document::ideaNodeCast(node);
        if (idea && idea->title() == QLatin1String("Pictures"))
            text = idea;
    }
    QVERIFY(text);
    const QString textBefore = text->text();
    // The bytes and the background are kept as values, since the nodes themselves are changed by
    // what follows.
    const QList<BlobNode*> blobsBefore = blobs(doc);
    const QByteArray heldBlobBefore = blobsBefore.first()->blob();
    const QImage backgroundBefore = doc->canvasNode()->image(1);
    QVERIFY(Orbel::Test::writeFile(docsPath(QStringLiteral("other.png")), pngBytes(picture(5, 5, Qt::black))));

    DocumentPropertiesDialog dialog(doc, window);
    DocumentPropertiesWidget* w = embeddedFilesPage(dialog);
    // The order is load a linked file, load the picture beside the map, clip the held text
    // picture, replace the background of layer 1. The rows keep their places throughout, so the
    // fixture's indexes stay valid.
    w->embeddedFilesTW->setCurrentItem(row(w, 1));
    w->loadEmbeddedFilePB->click();
    w->embeddedFilesTW->setCurrentItem(row(w, 4));
    w->loadEmbeddedFilePB->click();
    w->embeddedFilesTW->setCurrentItem(row(w, 3));
    w->clipEmbeddedImagePB->click();
    w->embeddedFilesTW->setCurrentItem(row(w, 7));
    {
        ChooseFile choose(docsPath(QStringLiteral("other.png")));
        w->replaceEmbeddedFilePB->click();
    }
    QVERIFY(text->text() != textBefore);
    // The held picture and the one just loaded. The linked file adds none here, as its bytes go to
    // its idea. Clipping changed the bytes of the first blob and did not add a new one.
    QCOMPARE(blobs(doc).size(), 2);
    QVERIFY(blobs(doc).first()->blob() != heldBlobBefore);
    QCOMPARE(doc->canvasNode()->image(1).size(), QSize(5, 5));

    // The check on index() is what ends the loop at the starting point: undoing moves the index
    // back, while a QUndoStack's count still includes the undone steps. Going further would undo
    // the building of the fixture.
    while (doc->undoStack()->count() > before && doc->undoStack()->canUndo()) {
        doc->undoStack()->undo();
        if (doc->undoStack()->index() <= before)
            break;
    }
    QCOMPARE(text->text(), textBefore);
    // Undoing the load also takes its blob out of the resources, so no stored picture is left
    // without a tag.
    QCOMPARE(blobs(doc).size(), 1);
    QCOMPARE(blobs(doc).first()->blob(), heldBlobBefore);
    QCOMPARE(doc->canvasNode()->image(1), backgroundBefore);
    IdeaNode* linked = nullptr;
    for (Node* node : doc->documentNode()->childNodes()) {
        auto* idea = Orbel::Document::ideaNodeCast(node);
        if (idea && idea->title() == QLatin1String("Linked"))
            linked = idea;
    }
    QVERIFY(linked);
    // The flag and the bytes are checked separately, because either could be restored without the
    // other.
    QVERIFY(!linked->isFileContained());
    QVERIFY(linked->fileBlob().isEmpty());
}

// Supplies main() with an application object, which the widgets need. The moc output is included
// below because the test class, with its Q_OBJECT, is declared in this source file and not in a
// header.
QTEST_MAIN(TestEmbeddedItems)
#include "tst_embeddeditems.moc"
