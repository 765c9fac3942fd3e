/*
 * Fills the property pages from a document and writes back what the user changed. Construction
 * builds the form, drops two pages, attaches the word-count model and the language list, then
 * loads the document. Loading ends by recording what the editable fields show, and applyChanges
 * compares the fields with that record. The embedded-files page is built when it is first shown;
 * its slots work on the current row and then refresh the buttons. The document is held by a
 * guarded pointer, so it has to be looked at again after a question to the user.
 */
#include "docmanager/properties/documentpropertieswidget.h"

#include "app/appenv.h"
#include "core/global/ideanodetypes.h"
#include "core/options/mmviewoptionscontainer.h"
#include "core/util/versionid.h"
#include "docmanager/properties/editordelegate.h"
#include "docmanager/properties/embeddeditemdelegate.h"
#include "docmanager/properties/embeddedcanvasbackgrounditem.h"
#include "docmanager/properties/embeddedhyperlinkitem.h"
#include "docmanager/properties/embeddedshapeimageitem.h"
#include "docmanager/properties/embeddedtextimageitem.h"
#include "docmanager/properties/ideawordcountmodel.h"
#include "docmanager/properties/treecolumnfit.h"
#include "media/markup/activehtml.h"
#include "media/markup/htmltagfinders.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/node/shapenode.h"
#include "model/settings/documentsettings.h"
#include "shapes/shapeimage.h"
#include "widgets/dialogs/msgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QtAlgorithms>
#include <QStandardItemModel>
#include <QStringList>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>

#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orbel::DocMan {

namespace {

// Joins the three numbers with dots and no padding: 2, 0 and 13 give "2.0.13".
QString versionText(const Util::VersionId& version)
{
    return QStringLiteral("%1.%2.%3").arg(version.major()).arg(version.minor()).arg(version.patch());
}

// The counterpart of the joins in loadDocument: "a; b;;c" gives "a", " b" and "c", and an empty
// text gives an empty list. A semicolon inside a tag cannot be told from a separator, so such a
// tag comes back as two.
QStringList splitList(const QString& text)
{
    // Parts are kept as typed, blanks included; empty ones go.
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Whether the text holds "<img", where findImgTags starts a tag. Most texts
// hold none, and every text of a large map is read: its '<' are found eight
// characters at a time, and only what follows one is looked at.
bool holdsImgTag(QStringView text)
{
    const char16_t* chars = text.utf16();
    const qsizetype size = text.size();
    // Expects a '<' at the given place and compares the three characters after it, in lower case
    // only. The bound is tested first, so a '<' near the end reads nothing past the text: with a
    // size of 4 only place 0 can match.
    const auto tagAt = [chars, size](qsizetype at) {
        return at + 3 < size && chars[at + 1] == u'i' && chars[at + 2] == u'm' && chars[at + 3] == u'g';
    };
    qsizetype at = 0;
#if defined(__SSE2__)
    const __m128i bracket = _mm_set1_epi16(short('<'));
    // Runs only while eight whole characters remain, so the load stays inside the text; up to
    // seven are left for the plain loop below. A tag may cross a block's end: with '<' at 7 and
    // "img" at 8 to 10 it is still found, because tagAt looks at the whole text and not at the
    // block.
    for (; at + 8 <= size; at += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + at));
        // Two bits for each character that is a '<'.
        for (unsigned found = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(block, bracket))); found;
             found &= found - 1, found &= found - 1) {
            // A match at character 3 sets bits 6 and 7 of the mask, one for each of its bytes. The
            // lowest set bit, 6, halved gives the character again. The loop's step clears the
            // lowest bit twice, so both bits of this match are gone before the next one is read.
            if (tagAt(at + qCountTrailingZeroBits(found) / 2))
                return true;
        }
    }
#endif
    // Takes the characters the block loop left over, or the whole text where SSE2 is not compiled
    // in, since the position is then still 0.
    for (; at < size; ++at) {
        if (chars[at] == u'<' && tagAt(at))
            return true;
    }
    return false;
}

} // namespace

// The order matters. setupUi makes the widgets that the later steps touch, the model must be on
// the tree before its rows are filled, and the languages must be in the box before loadDocument
// looks up the document's own. A null document is accepted and leaves the pages without content.
DocumentPropertiesWidget::DocumentPropertiesWidget(Document::DocumentObj* doc, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DocumentPropertiesWidget"));
    setupUi(this);
    // The form's preview and locks pages are not shown.
    tabWidget->removeTab(tabWidget->indexOf(LocksTab));
    tabWidget->removeTab(tabWidget->indexOf(PreviewTab));
    // removeTab takes a page out of the tabs without deleting it, so both are deleted here. The
    // inherited pointers are cleared so that they do not dangle, for example in a later
    // retranslateUi.
    delete LocksTab;
    delete PreviewTab;
    LocksTab = nullptr;
    PreviewTab = nullptr;
    // A model of its own: a large map has ten thousand sections.
    m_wordCounts = new IdeaWordCountModel(ideaWordCountTW);
    ideaWordCountTW->setModel(m_wordCounts);
    fillLanguages();
    loadDocument(doc);
    // By now the tab signal may be connected. Showing this page builds nothing, since
    // buildShownPage reacts to the embedded-files page alone.
    tabWidget->setCurrentWidget(SummaryTab);
}

DocumentPropertiesWidget::~DocumentPropertiesWidget() = default;

// Gives each row a visible name and, under Qt::UserRole, a language tag. The tag is what the
// document stores: loadDocument finds the row by it and applyChanges reads it back from the
// current row.
void DocumentPropertiesWidget::fillLanguages()
{
    // The names of every locale and their tags, the same for every dialog
    // of a run: made once.
    static const QList<std::pair<QString, QString>> languages = [] {
        QList<std::pair<QString, QString>> made;
        const QList<QLocale> locales =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        made.reserve(locales.size());
        for (const QLocale& locale : locales) {
            const QString language = QLocale::languageToString(locale.language());
            const QString territory = QLocale::territoryToString(locale.territory());
            // With a native name the row has three parts, as in "German - Deutsch - (Germany)";
            // without one it has two, so that no empty part stands between the dashes.
            const QString native = locale.nativeLanguageName();
            made.append({ native.isEmpty() ? QStringLiteral("%1 - (%2)").arg(language, territory)
                                           : QStringLiteral("%1 - %2 - (%3)").arg(language, native, territory),
                          locale.bcp47Name() });
        }
        return made;
    }();
    // The items addItem makes, given to the box's list in one insertion:
    // one by one, the box heard of each row on its own.
    if (auto* list = qobject_cast<QStandardItemModel*>(languageComboBox->model())) {
        QList<QStandardItem*> items;
        items.reserve(languages.size());
        for (const auto& [text, tag] : languages) {
            auto* item = new QStandardItem(text);
            item->setData(tag, Qt::UserRole);
            items.append(item);
        }
        // appendRows hands the items over to the model, so they are not deleted here.
        list->invisibleRootItem()->appendRows(items);
    } else {
        // For a box whose model is of another type. addItem stores the tag under Qt::UserRole too,
        // so the lookup works the same on both paths.
        for (const auto& [text, tag] : languages)
            languageComboBox->addItem(text, tag);
    }
    // The neutral "C" locale comes first.
    if (languageComboBox->count() > 0)
        languageComboBox->removeItem(0);
}

// Runs once, from the constructor. A second run would connect the tab signal again and append the
// layer names a second time.
void DocumentPropertiesWidget::loadDocument(Document::DocumentObj* doc)
{
    m_doc = doc;
    if (!doc) {
        // With no current row this turns off the five buttons that act on a row. Load All does not
        // depend on the current row, so it is turned off separately. The blank fields are still
        // remembered, to give the comparison a defined start.
        refreshEmbeddedButtons();
        loadAllEmbeddedFilesPB->setEnabled(false);
        rememberFields();
        return;
    }
    fileNameLineEdit->setText(doc->fileName());
    titleLineEdit->setText(doc->title());
    // Notes come from the file: shown without anything that would run.
    const QString notes = doc->notes();
    // Markup is shown formatted, once removeActiveHtml has gone over it. Other text goes in
    // literally, so a note such as "a < b" appears as it was written.
    if (Qt::mightBeRichText(notes))
        notesTextEdit->setHtml(UIUtil::removeActiveHtml(notes));
    else
        notesTextEdit->setPlainText(notes);
    // applyChanges writes the notes only when this flag is set, and writes them as plain text. If
    // loading left it set, applying would strip the formatting from notes nobody had touched.
    notesTextEdit->document()->setModified(false);
    tagsLineEdit->setText(doc->tags().join(QLatin1Char(';')));
    categoriesLineEdit->setText(doc->categories().join(QLatin1Char(';')));
    // The box clamps to its range of -99 to 99. A stored 150 shows as 99, and 99 is also what
    // rememberFields records, so the document keeps its 150 until the user changes the box.
    prioritySpinBox->setValue(doc->priority());
    authorLineEdit->setText(doc->author());
    accessibleCheckBox->setChecked(doc->isAccessible());
    // findData gives -1 for a tag that is not in the list, and the box then shows no selection.
    // That -1 is remembered as well, so applying leaves the unknown tag alone. Letter case counts:
    // "en-gb" does not find "en-GB".
    languageComboBox->setCurrentIndex(languageComboBox->findData(doc->language(), Qt::UserRole, Qt::MatchExactly
                                                                     | Qt::MatchCaseSensitive));

    // A document may have no settings object; the style fields then stay blank, and applyChanges
    // makes the same test before it writes them.
    if (Document::DocumentSettings* settings = doc->documentSettings()) {
        styleTitleLE->setText(settings->title());
        styleDescriptionTE->setPlainText(settings->description());
    }
    styleDescriptionTE->document()->setModified(false);

    // The statistics walk every node of the map: counted just before the
    // word-count rows read the same ideas, which then are still at hand.
    versionTextLabel->setText(versionText(doc->version()));
    noIdeasTextLabel->setText(QStringLiteral("%1").arg(doc->ideaCount()));
    noShapesTextLabel->setText(QStringLiteral("%1").arg(doc->shapeCount()));
    noImagesTextLabel->setText(tr("%1 (%2 bytes)").arg(doc->embeddedImageCount()).arg(doc->embeddedImageBytes()));
    noWordsTextLabel->setText(QStringLiteral("%1").arg(doc->wordCount()));
    loadFilePage(doc->fileName());
    // Its rows decode every picture the map holds: most openings never show
    // the page.
    connect(tabWidget, &QTabWidget::currentChanged, this, &DocumentPropertiesWidget::buildShownPage);
    setUpWordCountPage();

    autoSaveFileNameLineEdit->setText(doc->autoSaveFileName());
    // The call with three strings puts them in during one pass, so a percent sign followed by a
    // digit inside one of them is not taken for another placeholder. An invalid autosave time
    // gives an empty string.
    autoSaveInfoLabel->setText(tr("Last Autosave %1 Autosave version %2 File version %3")
                                   .arg(doc->lastAutoSaveTime().toString(Qt::TextDate),
                                        versionText(doc->autoSaveVersion()), versionText(doc->version())));
    autoSaveEnabledCheckBox->setChecked(doc->autoSaveEnabled());
    // The embedded-files tree has no rows yet, so the row buttons start disabled. buildShownPage
    // refreshes them once the rows exist.
    refreshEmbeddedButtons();

    // Has to come last: it records the values as the widgets hold them, after clamping and failed
    // lookups, and not as the document gave them.
    rememberFields();
}

// Reads the file's data from disk for display. A document that was never saved, or whose file is
// gone, loses the whole page. The page is only taken out of the tabs and not deleted, so FileTab
// stays valid.
void DocumentPropertiesWidget::loadFilePage(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists()) {
        tabWidget->removeTab(tabWidget->indexOf(FileTab));
        return;
    }
    const QString name = info.fileName();
    // The base name ends at the first dot and not the last: "plan.old.map" gives "plan". A name
    // without a dot is shown whole, and one that starts with a dot gives an empty base name.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    baseNameLineEdit->setText(dot < 0 ? name : name.left(dot));
    locationLineEdit->setText(QDir::toNativeSeparators(info.absolutePath()));
    ownerLineEdit->setText(info.owner());
    fileSizeLineEdit->setText(QStringLiteral("%1").arg(info.size()));
    // Not every file system records a birth time. The editor ignores an invalid date and keeps the
    // value it had.
    createdDateTimeEdit->setDateTime(info.birthTime());
    lastAccessedDateTimeEdit->setDateTime(info.lastRead());
    lastModifiedDateTimeEdit->setDateTime(info.lastModified());
    hiddenCheckBox->setChecked(info.isHidden());
    writableCheckBox->setChecked(info.isWritable());
    readableCheckBox->setChecked(info.isReadable());
}

// Called once, by buildShownPage, which has checked that the document is there; a second call
// would connect the buttons twice. Rows are made for linked files first, then for images among the
// resources, pictures inside texts and canvas backgrounds. The columns are fitted and the signals
// connected after that first bulk of rows.
void DocumentPropertiesWidget::setUpEmbeddedFilesPage()
{
    Document::DocumentObj* doc = m_doc.data();
    QTreeWidget* tree = embeddedFilesTW;
    tree->clear();
    Document::LayeredNode* map = doc->documentNode();
    Document::Node* resources = doc->resourcesNode();
    // The rows of linked files and of text pictures come from one walk of
    // the map: on a large one, reaching every child costs more than what
    // the rows read of the few ideas they show. Making rows changes no
    // idea, so the texts' pictures are counted as the walk passes.
    QList<Document::IdeaNode*> linkedFiles;
    QList<std::pair<Document::IdeaNode*, qsizetype>> textPictures;
    if (map) {
        for (Document::NodeVectorIterator it = map->childIterator(); !it.atEnd(); it.next(1)) {
            Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode());
            if (!idea)
                continue;
            const int kind = idea->ideaType();
            // Only links to local files get a row; a web address has no file that could be taken
            // into the map.
            if (kind == Document::IdeaNodeTypes::Hyperlink && idea->url().isLocalFile()) {
                linkedFiles.append(idea);
            } else if (kind == Document::IdeaNodeTypes::Text) {
                const QString text = idea->text();
                // A cheap test ahead of findImgTags, which then searches only the texts that hold
                // a candidate. Its result can still be empty, hence the count test that follows.
                if (!holdsImgTag(text))
                    continue;
                if (const qsizetype tags = UIUtil::findImgTags(text).size(); tags > 0)
                    textPictures.append({ idea, tags });
            }
        }
    }
    for (Document::IdeaNode* idea : std::as_const(linkedFiles))
        EmbeddedHyperlinkItem::create(tree, idea);
    if (resources) {
        const MMViewOptionsUI::MMViewOptionsContainer* options = MMViewOptionsUI::mmViewOptions();
        const int maxIconSize = options ? options->ideaMaxIconSize() : 0;
        for (Document::NodeVectorIterator it = resources->childIterator(); !it.atEnd(); it.next(1)) {
            Document::ShapeNode* shapeNode = Document::shapeNodeCast(it.currentNode());
            // Both casts can fail: a resource may not be a shape node, and its shape may not be an
            // image. qobject_cast accepts null, so one test covers both cases.
            if (auto* image = qobject_cast<ShapeLib::ShapeImage*>(shapeNode ? shapeNode->shape() : nullptr))
                EmbeddedShapeImageItem::create(tree, image, maxIconSize, doc);
        }
    }
    {
        // A picture shown in several texts is one blob: decoded once.
        const EmbeddedTextImageItem::DecodeOnce decodeOnce;
        // The index tells the pictures of one text apart: a text counted with three tags gives
        // three rows, numbered 0, 1 and 2.
        for (const auto& [idea, tags] : std::as_const(textPictures)) {
            for (int index = 0; index < tags; ++index)
                EmbeddedTextImageItem::create(tree, idea, index, resources);
        }
    }
    // A tree starts with Qt's own delegate, for which this cast gives null. The new delegate is
    // made a child of the tree because setItemDelegate does not take ownership.
    auto* delegate = qobject_cast<EmbeddedItemDelegate*>(tree->itemDelegate());
    if (!delegate) {
        delegate = new EmbeddedItemDelegate(tree);
        tree->setItemDelegate(delegate);
    }
    {
        // The columns of texts alone are fitted from their rows' estimates,
        // measuring only the rows that can be the widest; the icons' column
        // by every row.
        const TextSizeMemo::Scope memo(delegate->sizeMemo());
        for (int column = 0; column < tree->columnCount(); ++column) {
            if (column == EmbeddedListViewItem::ImageColumn)
                tree->resizeColumnToContents(column);
            else
                fitColumnToContents(tree, column);
        }
    }
    if (Document::CanvasNode* canvas = doc->canvasNode()) {
        const Document::LayeredNode* layered = canvas->layeredNode();
        const int layers = layered ? layered->layerCount() : 0;
        // A layer without a background image gets no row, and a canvas without a layered node
        // counts as having no layers.
        for (int layer = 0; layer < layers; ++layer) {
            if (!canvas->image(layer).isNull())
                EmbeddedCanvasBackgroundItem::create(tree, canvas, layer);
        }
    }
    // The instance is asked for only if one exists, so the page also works without the program's
    // environment; embedding then counts as enabled.
    OrbelBase::AppEnv* env = OrbelBase::AppEnv::hasInstance() ? OrbelBase::AppEnv::Instance() : nullptr;
    m_embedDocuments = !env || env->enableEmbedDocuments();
    // The form leaves this button enabled and currentEmbeddedItemChanged does not touch it, so its
    // state is settled here.
    if (tree->topLevelItemCount() == 0 || !m_embedDocuments)
        loadAllEmbeddedFilesPB->setEnabled(false);
    connect(saveEmbeddedFilePB, &QPushButton::clicked, this, &DocumentPropertiesWidget::saveEmbeddedItemClicked);
    connect(loadEmbeddedFilePB, &QPushButton::clicked, this, &DocumentPropertiesWidget::loadEmbeddedItemClicked);
    connect(replaceEmbeddedFilePB, &QPushButton::clicked, this,
            &DocumentPropertiesWidget::replaceEmbeddedItemClicked);
    connect(loadAllEmbeddedFilesPB, &QPushButton::clicked, this,
            &DocumentPropertiesWidget::loadAllEmbeddedItemsClicked);
    connect(clipEmbeddedImagePB, &QPushButton::clicked, this, &DocumentPropertiesWidget::clipEmbeddedImageClicked);
    connect(adjustEmbeddedImagePB, &QPushButton::clicked, this,
            &DocumentPropertiesWidget::adjustEmbeddedImageClicked);
    // Connected after the rows are made, so filling the tree does not run the handler;
    // buildShownPage calls it once afterwards.
    connect(tree, &QTreeWidget::currentItemChanged, this, &DocumentPropertiesWidget::currentEmbeddedItemChanged);
}

// Hears each change of tab but builds only once. The page is recognised by its widget and not by
// its index, because removing the File page shifts the indexes of those behind it.
void DocumentPropertiesWidget::buildShownPage(int index)
{
    if (m_embeddedFilesBuilt || !m_doc || tabWidget->widget(index) != EmbeddedFilesTab)
        return;
    // Set before the build, so that a tab change arriving during it cannot start a second one.
    m_embeddedFilesBuilt = true;
    setUpEmbeddedFilesPage();
    refreshEmbeddedButtons();
}

// Null when no row is current and also when the current row is of another type, so callers need
// only one test.
EmbeddedListViewItem* DocumentPropertiesWidget::currentEmbeddedItem() const
{
    return dynamic_cast<EmbeddedListViewItem*>(embeddedFilesTW->currentItem());
}

// Calls the change handler directly. An action can alter what the current row allows while the row
// stays current, and then the tree sends no signal.
void DocumentPropertiesWidget::refreshEmbeddedButtons()
{
    currentEmbeddedItemChanged(embeddedFilesTW->currentItem(), nullptr);
}

// A null row turns all five buttons off. Load and Replace bring outside files into the map, so
// they also need the embedding option; Save, Clip and Adjust depend on the row alone.
void DocumentPropertiesWidget::currentEmbeddedItemChanged(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    const auto* row = dynamic_cast<EmbeddedListViewItem*>(current);
    saveEmbeddedFilePB->setEnabled(row && row->canSave());
    loadEmbeddedFilePB->setEnabled(row && m_embedDocuments && row->canLoad());
    replaceEmbeddedFilePB->setEnabled(row && m_embedDocuments && row->canReplace());
    clipEmbeddedImagePB->setEnabled(row && row->canClip());
    adjustEmbeddedImagePB->setEnabled(row && row->canAdjust());
}

// The pattern of the five slots for single rows: take the current row, repeat the test that
// enables the button, act, then refresh the buttons. The test is repeated because the slots are
// public and can be called whatever state the button is in.
void DocumentPropertiesWidget::saveEmbeddedItemClicked()
{
    QPointer<EmbeddedListViewItem> row = currentEmbeddedItem();
    if (row && row->canSave())
        row->save(this);
    refreshEmbeddedButtons();
}

// The false given to load marks a single load, where Load All passes true. The result is ignored
// here because there is no further row to stop at.
void DocumentPropertiesWidget::loadEmbeddedItemClicked()
{
    QPointer<EmbeddedListViewItem> row = currentEmbeddedItem();
    if (row && m_embedDocuments && row->canLoad())
        row->load(this, false);
    refreshEmbeddedButtons();
}

void DocumentPropertiesWidget::replaceEmbeddedItemClicked()
{
    QPointer<EmbeddedListViewItem> row = currentEmbeddedItem();
    if (row && m_embedDocuments && row->canReplace())
        row->replace(this);
    refreshEmbeddedButtons();
}

void DocumentPropertiesWidget::clipEmbeddedImageClicked()
{
    QPointer<EmbeddedListViewItem> row = currentEmbeddedItem();
    if (row && row->canClip())
        row->clip();
    refreshEmbeddedButtons();
}

void DocumentPropertiesWidget::adjustEmbeddedImageClicked()
{
    QPointer<EmbeddedListViewItem> row = currentEmbeddedItem();
    if (row && row->canAdjust())
        row->adjust();
    refreshEmbeddedButtons();
}

// True when there is nothing to ask about or the user answers Yes. Canonical paths are compared,
// with links and ".." resolved on both sides, so a link in the map's folder that leads elsewhere
// counts as outside.
bool DocumentPropertiesWidget::confirmLoadingOutsideFiles()
{
    // A received map may point anywhere on the disk: what lies beyond its
    // own folder is named before any of it is copied into the map.
    const QString docFile = m_doc ? m_doc->fileName() : QString();
    // Empty for a map that was never saved or whose folder no longer exists. With no folder to
    // compare with, each existing file counts as outside.
    const QString folder =
        docFile.isEmpty() ? QString() : QFileInfo(QFileInfo(docFile).absolutePath()).canonicalFilePath();
    QStringList outside;
    for (int i = 0; i < embeddedFilesTW->topLevelItemCount(); ++i) {
        const auto* row = dynamic_cast<const EmbeddedListViewItem*>(embeddedFilesTW->topLevelItem(i));
        const QString path = row ? row->fileToLoad() : QString();
        if (path.isEmpty())
            continue;
        // A file that is gone is not read, so nothing to ask about.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (canonical.isEmpty())
            continue;
        // The added slash keeps out neighbours whose names merely begin alike: with the folder
        // "/maps/a", "/maps/a/img/x.png" is inside and "/maps/ab/x.png" is not.
        const bool inside = !folder.isEmpty() && canonical.startsWith(folder + QLatin1Char('/'));
        if (!inside && !outside.contains(path))
            outside.append(path);
    }
    if (outside.isEmpty())
        return true;
    // Escaped so that characters in a file name are not taken for markup when the question is
    // shown.
    QStringList escaped;
    for (const QString& path : std::as_const(outside))
        escaped.append(QDir::toNativeSeparators(path).toHtmlEscaped());
    // No is the default, and only an explicit Yes lets the loading go on.
    return UIUtil::MsgBox::question(this, tr("Embed Files?"),
                                    tr("These files lie outside the folder of the map:\n%1\nEmbed them in the map?")
                                        .arg(escaped.join(QLatin1Char('\n'))),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

void DocumentPropertiesWidget::loadAllEmbeddedItemsClicked()
{
    if (!m_embedDocuments)
        return;
    // The question runs an event loop in which this widget can be destroyed. The guard is tested
    // after the question has returned and before a member is used again.
    QPointer<DocumentPropertiesWidget> self(this);
    if (!confirmLoadingOutsideFiles() || !self)
        return;
    for (int i = 0; i < embeddedFilesTW->topLevelItemCount(); ++i) {
        QPointer<EmbeddedListViewItem> row = dynamic_cast<EmbeddedListViewItem*>(embeddedFilesTW->topLevelItem(i));
        if (!row)
            continue;
        // Makes the row in hand visible as the current one while it loads, and the button states
        // follow it.
        embeddedFilesTW->setCurrentItem(row);
        if (row->canLoad()) {
            const bool goOn = row->load(this, true);
            // The warning ran the event loop: the dialog may be gone.
            if (!self)
                return;
            // A false result ends the batch here. Rows loaded before it stay loaded.
            if (!goOn)
                break;
        }
    }
    refreshEmbeddedButtons();
}

// Also works without a document or layers: the layer box then stays empty and unconnected. The
// filling before the connections is deliberate in its order, since both the box and the tree send
// signals as they change.
void DocumentPropertiesWidget::setUpWordCountPage()
{
    Document::LayeredNode* map = m_doc ? m_doc->documentNode() : nullptr;
    if (map && map->layerCount() > 0) {
        for (int layer = 0; layer < map->layerCount(); ++layer)
            layerCB->addItem(map->layerName(layer));
        layerCB->setCurrentIndex(0);
        // Connected after the box is filled. The first item added becomes current, which would
        // otherwise call setLayer before the tree is set up. m_layer is still 0, in line with the
        // index just chosen, so the fill below shows the right layer.
        connect(layerCB, &QComboBox::currentIndexChanged, this, &DocumentPropertiesWidget::setLayer);
    }
    ideaWordCountTW->setSortingEnabled(false);
    auto* delegate = new EditorDelegate(ideaWordCountTW);
    ideaWordCountTW->setItemDelegate(delegate);
    fillWordCountTree();
    connect(ideaWordCountTW, &QTreeView::collapsed, this,
            &DocumentPropertiesWidget::ideaWordCountTreeWidgetItemCollapsed);
    connect(ideaWordCountTW, &QTreeView::expanded, this,
            &DocumentPropertiesWidget::ideaWordCountTreeWidgetItemExpanded);
    // Thousands of rows: only those that can be the widest are measured.
    fitColumnsToContents(ideaWordCountTW);
}

// The box's index serves as the layer number, because the names were added in layer order. The
// first column is fitted here because fillWordCountTree keeps the view's expanded signals from
// being heard.
void DocumentPropertiesWidget::setLayer(int layer)
{
    m_layer = layer;
    fillWordCountTree();
    fitColumnToContents(ideaWordCountTW, 0);
}

// Rows that come into view lie deeper and are indented further, so the first column may need more
// width.
void DocumentPropertiesWidget::ideaWordCountTreeWidgetItemExpanded(const QModelIndex&)
{
    fitColumnToContents(ideaWordCountTW, 0);
}

// Nothing to do: the rows that remain visible already fit the column.
void DocumentPropertiesWidget::ideaWordCountTreeWidgetItemCollapsed(const QModelIndex&) {}

void DocumentPropertiesWidget::fillWordCountTree()
{
    Document::LayeredNode* map = m_doc ? m_doc->documentNode() : nullptr;
    if (!map)
        return;
    // The model is refilled before the view is expanded, so that expandAll meets the new layer's
    // rows.
    m_wordCounts->fill(map, m_layer);
    // Unheard: the view tells of every row it expands, and fitting the
    // column once per row made a large map's layer switch quadratic.
    const QSignalBlocker quiet(ideaWordCountTW);
    // Only the view's own signals are blocked; the model's still reach it. Callers fit the column
    // once afterwards.
    ideaWordCountTW->expandAll();
}

// Makes what the fields show now the baseline for the next applyChanges. Most fields are compared
// by value, so text that was changed and typed back counts as unchanged. The two text editors go
// by their modified flag, which is cleared here.
void DocumentPropertiesWidget::rememberFields()
{
    m_loaded.author = authorLineEdit->text();
    m_loaded.title = titleLineEdit->text();
    m_loaded.tags = tagsLineEdit->text();
    m_loaded.categories = categoriesLineEdit->text();
    m_loaded.priority = prioritySpinBox->value();
    m_loaded.language = languageComboBox->currentIndex();
    m_loaded.accessible = accessibleCheckBox->isChecked();
    m_loaded.styleTitle = styleTitleLE->text();
    notesTextEdit->document()->setModified(false);
    styleDescriptionTE->document()->setModified(false);
}

// The autosave switch is passed on at each call; the other fields are compared with m_loaded
// first. If the document disappears during the question, the remaining fields are not written.
void DocumentPropertiesWidget::applyChanges()
{
    Document::DocumentObj* doc = m_doc.data();
    if (!doc)
        return;
    const bool autoSave = autoSaveEnabledCheckBox->isChecked();
    doc->setAutoSaveEnabled(autoSave);
    OrbelBase::AppEnv* env = OrbelBase::AppEnv::hasInstance() ? OrbelBase::AppEnv::Instance() : nullptr;
    // Asked only when the user wants autosave for this document while the program-wide switch is
    // off. After a No the switch stays off, so the next Apply asks again.
    if (autoSave && env && !env->autoSaveFiles()) {
        const auto answer = UIUtil::MsgBox::question(
            this, tr("Enable Autosave?"),
            tr("Autosave is currently disabled in Tools->Options->General Options->Autosave, Enable?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes)
            env->setAutoSaveFiles(true);
        // The question ran the event loop: the document may be gone.
        doc = m_doc.data();
        if (!doc)
            return;
    }
    // Only what the user changed is written: a field left alone keeps its
    // stored value, whatever the page could show of it.
    if (authorLineEdit->text() != m_loaded.author)
        doc->setAuthor(authorLineEdit->text());
    if (titleLineEdit->text() != m_loaded.title)
        doc->setTitle(titleLineEdit->text());
    // Once edited, the notes are stored as plain text, without their former formatting.
    if (notesTextEdit->document()->isModified())
        doc->setNotes(notesTextEdit->toPlainText());
    if (tagsLineEdit->text() != m_loaded.tags)
        doc->setTags(splitList(tagsLineEdit->text()));
    if (categoriesLineEdit->text() != m_loaded.categories)
        doc->setCategories(splitList(categoriesLineEdit->text()));
    if (accessibleCheckBox->isChecked() != m_loaded.accessible)
        doc->setIsAccessible(accessibleCheckBox->isChecked());
    if (prioritySpinBox->value() != m_loaded.priority)
        doc->setPriority(prioritySpinBox->value());
    // currentData reads the tag that fillLanguages stored under Qt::UserRole, not the visible
    // name.
    if (languageComboBox->currentIndex() != m_loaded.language)
        doc->setLanguage(languageComboBox->currentData().toString());
    if (Document::DocumentSettings* settings = doc->documentSettings()) {
        if (styleTitleLE->text() != m_loaded.styleTitle)
            settings->setTitle(styleTitleLE->text());
        if (styleDescriptionTE->document()->isModified())
            settings->setDescription(styleDescriptionTE->toPlainText());
    }
    // The values just written become the baseline, so a second Apply without edits does not write
    // these fields again.
    rememberFields();
}

} // namespace Orbel::DocMan
