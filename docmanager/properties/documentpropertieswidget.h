// The pages of the document properties: the editable summary, the file on
// disk, the style description, statistics, word counts, autosave and the
// files and pictures the document holds or points to. Applying writes
// only the fields the user changed since the pages were loaded, each one
// undo step, so an untouched field (rich notes, a language the list does not
// know, a tag list with an empty item) is never rewritten.
#pragma once

#include "docmanager/properties/documentpropertieswidgetbase.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QModelIndex;
class QTreeWidgetItem;

namespace Orbel::Document {
class DocumentObj;
class IdeaNode;
}

namespace Orbel::DocMan {

class EmbeddedListViewItem;
class IdeaWordCountModel;

class DocumentPropertiesWidget : public QWidget, public Ui::DocumentPropertiesWidgetBase
{
    Q_OBJECT

public:
    DocumentPropertiesWidget(Document::DocumentObj* doc, QWidget* parent);
    ~DocumentPropertiesWidget() override;

    // Writes the changed fields into the document; nothing once it is gone.
    void applyChanges();

public slots:
    // The word-count tree of the layer.
    void setLayer(int layer);
    // The Embedded Files page.
    void currentEmbeddedItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void saveEmbeddedItemClicked();
    void loadEmbeddedItemClicked();
    void replaceEmbeddedItemClicked();
    void loadAllEmbeddedItemsClicked();
    void clipEmbeddedImageClicked();
    void adjustEmbeddedImageClicked();
    void ideaWordCountTreeWidgetItemExpanded(const QModelIndex& index);
    void ideaWordCountTreeWidgetItemCollapsed(const QModelIndex& index);

private:
    void fillLanguages();
    void loadDocument(Document::DocumentObj* doc);
    void loadFilePage(const QString& fileName);
    void setUpEmbeddedFilesPage();
    // The Embedded Files page is made when it is first shown.
    void buildShownPage(int index);
    void refreshEmbeddedButtons();
    EmbeddedListViewItem* currentEmbeddedItem() const;
    // Before Load All reads anything: the files outside the document's
    // folder that it would take in, in one question; false: load nothing.
    bool confirmLoadingOutsideFiles();
    void setUpWordCountPage();
    void fillWordCountTree();
    // What the editable fields showed when loaded or last applied.
    void rememberFields();

    struct Fields
    {
        QString author;
        QString title;
        QString tags;
        QString categories;
        int priority = 0;
        int language = -1;
        bool accessible = false;
        QString styleTitle;
    };

    QPointer<Document::DocumentObj> m_doc;
    Fields m_loaded;
    int m_layer = 0;
    IdeaWordCountModel* m_wordCounts = nullptr;
    // The program option "enableembeddocuments" as the page was loaded.
    bool m_embedDocuments = true;
    bool m_embeddedFilesBuilt = false;
};

} // namespace Orbel::DocMan
