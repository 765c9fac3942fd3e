#include "docmanager/properties/documentpropertieswidget.h"

#include "app/appenv.h"
#include "core/util/versionid.h"
#include "media/markup/activehtml.h"
#include "core/global/ideanodetypes.h"
#include "docmanager/properties/editordelegate.h"
#include "docmanager/properties/ideawordcounttreewidgetitem.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/settings/documentsettings.h"
#include "widgets/dialogs/msgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

namespace Orbel::DocMan {

namespace {

QString versionText(const Util::VersionId& version)
{
    return QStringLiteral("%1.%2.%3").arg(version.major()).arg(version.minor()).arg(version.patch());
}

QStringList splitList(const QString& text)
{
    // Parts are kept as typed, blanks included; empty ones go.
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

} // namespace

DocumentPropertiesWidget::DocumentPropertiesWidget(Document::DocumentObj* doc, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DocumentPropertiesWidget"));
    setupUi(this);
    // The form's preview and locks pages are not shown.
    tabWidget->removeTab(tabWidget->indexOf(LocksTab));
    tabWidget->removeTab(tabWidget->indexOf(PreviewTab));
    delete LocksTab;
    delete PreviewTab;
    LocksTab = nullptr;
    PreviewTab = nullptr;
    fillLanguages();
    loadDocument(doc);
    tabWidget->setCurrentWidget(SummaryTab);
}

DocumentPropertiesWidget::~DocumentPropertiesWidget() = default;

void DocumentPropertiesWidget::fillLanguages()
{
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale& locale : locales) {
        const QString language = QLocale::languageToString(locale.language());
        const QString territory = QLocale::territoryToString(locale.territory());
        const QString native = locale.nativeLanguageName();
        const QString text = native.isEmpty() ? QStringLiteral("%1 - (%2)").arg(language, territory)
                                              : QStringLiteral("%1 - %2 - (%3)").arg(language, native, territory);
        languageComboBox->addItem(text, locale.bcp47Name());
    }
    // The neutral "C" locale comes first.
    if (languageComboBox->count() > 0)
        languageComboBox->removeItem(0);
}

void DocumentPropertiesWidget::loadDocument(Document::DocumentObj* doc)
{
    m_doc = doc;
    if (!doc) {
        rememberFields();
        return;
    }
    fileNameLineEdit->setText(doc->fileName());
    titleLineEdit->setText(doc->title());
    // Notes come from the file: shown without anything that would run.
    const QString notes = doc->notes();
    if (Qt::mightBeRichText(notes))
        notesTextEdit->setHtml(UIUtil::removeActiveHtml(notes));
    else
        notesTextEdit->setPlainText(notes);
    notesTextEdit->document()->setModified(false);
    tagsLineEdit->setText(doc->tags().join(QLatin1Char(';')));
    categoriesLineEdit->setText(doc->categories().join(QLatin1Char(';')));
    prioritySpinBox->setValue(doc->priority());
    authorLineEdit->setText(doc->author());
    accessibleCheckBox->setChecked(doc->isAccessible());
    languageComboBox->setCurrentIndex(languageComboBox->findData(doc->language(), Qt::UserRole, Qt::MatchExactly
                                                                     | Qt::MatchCaseSensitive));

    if (Document::DocumentSettings* settings = doc->documentSettings()) {
        styleTitleLE->setText(settings->title());
        styleDescriptionTE->setPlainText(settings->description());
    }
    styleDescriptionTE->document()->setModified(false);

    loadFilePage(doc->fileName());
    setUpWordCountPage();

    autoSaveFileNameLineEdit->setText(doc->autoSaveFileName());
    autoSaveInfoLabel->setText(tr("Last Autosave %1 Autosave version %2 File version %3")
                                   .arg(doc->lastAutoSaveTime().toString(Qt::TextDate),
                                        versionText(doc->autoSaveVersion()), versionText(doc->version())));
    autoSaveEnabledCheckBox->setChecked(doc->autoSaveEnabled());

    versionTextLabel->setText(versionText(doc->version()));
    noIdeasTextLabel->setText(QStringLiteral("%1").arg(doc->ideaCount()));
    noShapesTextLabel->setText(QStringLiteral("%1").arg(doc->shapeCount()));
    noImagesTextLabel->setText(tr("%1 (%2 bytes)").arg(doc->embeddedImageCount()).arg(doc->embeddedImageBytes()));
    noWordsTextLabel->setText(QStringLiteral("%1").arg(doc->wordCount()));
    rememberFields();
}

void DocumentPropertiesWidget::loadFilePage(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists()) {
        tabWidget->removeTab(tabWidget->indexOf(FileTab));
        return;
    }
    const QString name = info.fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    baseNameLineEdit->setText(dot < 0 ? name : name.left(dot));
    locationLineEdit->setText(QDir::toNativeSeparators(info.absolutePath()));
    ownerLineEdit->setText(info.owner());
    fileSizeLineEdit->setText(QStringLiteral("%1").arg(info.size()));
    createdDateTimeEdit->setDateTime(info.birthTime());
    lastAccessedDateTimeEdit->setDateTime(info.lastRead());
    lastModifiedDateTimeEdit->setDateTime(info.lastModified());
    hiddenCheckBox->setChecked(info.isHidden());
    writableCheckBox->setChecked(info.isWritable());
    readableCheckBox->setChecked(info.isReadable());
}

void DocumentPropertiesWidget::setUpWordCountPage()
{
    Document::LayeredNode* map = m_doc ? m_doc->documentNode() : nullptr;
    if (map && map->layerCount() > 0) {
        for (int layer = 0; layer < map->layerCount(); ++layer)
            layerCB->addItem(map->layerName(layer));
        layerCB->setCurrentIndex(0);
        connect(layerCB, &QComboBox::currentIndexChanged, this, &DocumentPropertiesWidget::setLayer);
    }
    ideaWordCountTW->setSortingEnabled(false);
    ideaWordCountTW->setItemDelegate(new EditorDelegate(ideaWordCountTW));
    fillWordCountTree();
    connect(ideaWordCountTW, &QTreeWidget::itemCollapsed, this,
            &DocumentPropertiesWidget::ideaWordCountTreeWidgetItemCollapsed);
    connect(ideaWordCountTW, &QTreeWidget::itemExpanded, this,
            &DocumentPropertiesWidget::ideaWordCountTreeWidgetItemExpanded);
    for (int column = 0; column < ideaWordCountTW->columnCount(); ++column)
        ideaWordCountTW->resizeColumnToContents(column);
}

void DocumentPropertiesWidget::setLayer(int layer)
{
    m_layer = layer;
    fillWordCountTree();
}

void DocumentPropertiesWidget::ideaWordCountTreeWidgetItemExpanded(QTreeWidgetItem*)
{
    ideaWordCountTW->resizeColumnToContents(0);
}

void DocumentPropertiesWidget::ideaWordCountTreeWidgetItemCollapsed(QTreeWidgetItem*) {}

void DocumentPropertiesWidget::fillWordCountTree()
{
    Document::LayeredNode* map = m_doc ? m_doc->documentNode() : nullptr;
    if (!map)
        return;
    ideaWordCountTW->clear();
    for (Document::NodeVectorIterator it = map->childIterator(); !it.atEnd(); it.next(1)) {
        Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode());
        if (!idea || !idea->isVisibleCentral(m_layer))
            continue;
        auto* row = new IdeaWordCountTreeWidgetItem(ideaWordCountTW, idea, m_layer);
        addWordCountChildren(row, idea);
    }
    ideaWordCountTW->expandAll();
}

void DocumentPropertiesWidget::addWordCountChildren(QTreeWidgetItem* row, Document::IdeaNode* idea)
{
    // Only text ideas are sections; another kind leaves out its subtree.
    for (Document::IdeaNode* child : idea->subtreeIdeas(m_layer, true)) {
        if (child->ideaType() != Document::IdeaNodeTypes::Text)
            continue;
        auto* childRow = new IdeaWordCountTreeWidgetItem(row, child, m_layer);
        addWordCountChildren(childRow, child);
        childRow->setExpanded(true);
    }
}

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

void DocumentPropertiesWidget::applyChanges()
{
    Document::DocumentObj* doc = m_doc.data();
    if (!doc)
        return;
    const bool autoSave = autoSaveEnabledCheckBox->isChecked();
    doc->setAutoSaveEnabled(autoSave);
    OrbelBase::AppEnv* env = OrbelBase::AppEnv::hasInstance() ? OrbelBase::AppEnv::Instance() : nullptr;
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
    if (languageComboBox->currentIndex() != m_loaded.language)
        doc->setLanguage(languageComboBox->currentData().toString());
    if (Document::DocumentSettings* settings = doc->documentSettings()) {
        if (styleTitleLE->text() != m_loaded.styleTitle)
            settings->setTitle(styleTitleLE->text());
        if (styleDescriptionTE->document()->isModified())
            settings->setDescription(styleDescriptionTE->toPlainText());
    }
    rememberFields();
}

} // namespace Orbel::DocMan
