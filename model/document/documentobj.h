#pragma once

#include "core/uiutil/resourcecontainer.h"
#include "model/bibref/bibrefstruct.h"
#include "model/document/doc.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>

class QColor;
class QDateTime;
class QDomDocument;
class QDomElement;
class QFont;
class QImage;
class QRandomGenerator;
class QRect;
class QSize;
class QTextDocument;
class QUrl;

namespace Orbel::Util {
class ProgressHandler;
}

namespace Orbel::Document {

class CanvasNode;
class DocumentSettings;
class DocumentSettingsWatcher;
class DocumentUndoStack;
class IdeaRefTableModel;
class ImportedIdea;
class LayeredNode;
class Node;
class RootNode;
class WordCountMemo;

// One open document: its node tree, its undo stack and its metadata. It
// owns the root of the tree, gathers the tree's change reports into
// documentChanged (once per batch) and keeps the operations on its undo
// stack pointed at the right node and document ids.
//
// The tree's skeleton: the root ("root"), below it the layered document
// node ("document": layers, ideas, links and the "canvas") and the plain
// resources node ("resources": shapes and blobs).
//
// Reading and writing. The file format lives above the model; these are the
// entry points it uses:
// - createDefaultNodes() then readDom() (documentobjread.cpp) take a parsed
//   native document into the tree: the root element's attributes become the
//   metadata (through the undoable setters), its "node" elements titled
//   "root" and "resources" fill those nodes, "documentsettings" the
//   settings. The reader then calls repairNodeTree() and setState(Active).
// - A writer reads the metadata getters (uuid, version, title, ...,
//   autoSaveEnabled, isUserLocked), documentSettings() and the tree from
//   rootNode(); setSafe() first asks the editors for their pending values.
class DocumentObj : public DocLib::Doc, public UIUtil::ResourceContainer
{
    Q_OBJECT

public:
    explicit DocumentObj(QObject* windowContainer = nullptr);
    ~DocumentObj() override;

    // None for none or for another kind of document.
    static DocumentObj* toDocumentObj(DocLib::Doc* doc);

    RootNode* rootNode() const;
    // The plain node titled "resources" under the root, which holds the
    // shapes and blobs; none without one.
    Node* resourcesNode() const;
    // The layered node titled "document" under the root, which holds the
    // layers, the canvas, the ideas and the links; none without one.
    LayeredNode* documentNode() const;
    // The canvas node titled "canvas" under the document node; none without.
    CanvasNode* canvasNode() const;
    bool hasCanvasNode() const;
    // Root, document node, resources node and canvas node all exist.
    bool hasDefaultNodes() const;
    // 0 <= layer < the document node's layer count.
    bool isValidLayerIndex(int layer) const;
    // Makes what is missing of the tree's skeleton; when anything was made,
    // the undo stack is cleared so that the making cannot be undone.
    void createDefaultNodes();
    // createDefaultNodes unless root, document and resources node exist.
    void ensureDefaultNodes();
    // Also gives an existing tree its canvas; the document is then clean.
    void ensureCanvasNode();

    // Reads the parsed native document into the tree made by
    // createDefaultNodes. asTemplate and allLayers go to the node readers
    // unchanged; skipMetaData ignores the root element's attributes and the
    // document settings; readIds keeps the new ids of the nodes read and maps
    // the stored ones to them; readList collects the nodes made. Throws
    // Util::Exception; the nodes read before a failure stay.
    virtual void readDom(const QDomDocument& document, bool asTemplate, bool allLayers, bool skipMetaData,
                         bool readIds, QList<Node*>* readList);

    // While off, updateNeighbourSequence of every idea of the document does
    // nothing; turning it on again updates the visible central ideas of the
    // layer.
    bool neighbourSequenceUpdatesEnabled() const { return m_neighbourSequenceUpdatesEnabled; }
    void setNeighbourSequenceUpdatesEnabled(bool enabled, int layer);
    // documentChanged with the structure flag, after merging nodes.
    void emitStructureChanged();

    // Statistics; 0 without the nodes they count.
    int ideaCount() const override;
    int shapeCount() const override;
    int embeddedImageCount() const override;
    int embeddedImageBytes() const override;
    virtual int wordCount() const;
    // The title of the first central idea on layer 0, else the caption,
    // as it stands.
    QString captionFromCentralIdea() const;
    // captionFromCentralIdea in a form safe for a file name (spaces kept).
    QString suggestedFileName() const override;

    // No ideas, or no tree at all.
    bool isEmpty() const override;
    // Also makes the local file links below the file's folder relative.
    void setFileName(const QString& fileName) override;

    // The descriptive properties change through undoable operations; an
    // equal value, or a document without undo stack, changes nothing.
    void setTitle(const QString& title) override;
    void setNotes(const QString& notes) override;
    void setTags(const QStringList& tags) override;
    void setCategories(const QStringList& categories) override;
    void setPriority(int priority) override;
    void setAuthor(const QString& author) override;
    void setEncoding(const QString& encoding) override;
    void setLanguage(const QString& language) override;
    void setIsAccessible(bool accessible) override;

    // Store the picture or data as a blob under the resources node (a unique
    // name) and offer it to the rich texts; the blob's name, or empty.
    QString addImage(const QString& name, const QImage& image) override;
    QString addData(const QString& name, const QByteArray& bytes) override;

    // Node states: 0 created, 1 restoring, 2 active, 3 zombie. Setting a
    // state also marks the document clean.
    int state() const { return m_state; }
    void setState(int state);
    // Activating the document activates its whole tree in one batch.
    virtual void onStateChanged(int oldState, int newState);

    // The styles and page set-up, made on first use and again after they
    // were deleted; owned by the document.
    DocumentSettings* documentSettings();
    // The named watcher below the root, made on first use and again after
    // it was deleted.
    DocumentSettingsWatcher* settingsWatcher();

    // The reference table model of a kind (0 headings, 1 references, 2
    // images, 3 tables), made on first request as the document's child and
    // attached to it; activating the tree activates every one made. None
    // for another kind.
    IdeaRefTableModel* ideaRefTableModel(int kind);

    DocumentUndoStack* undoStack() const;
    void createUndoStack();
    void clearUndoStack();
    bool isUndoIdle() const override;

    // Also re-targets every operation on the undo stack to the new id.
    void setUuid(const QUuid& uuid) override;
    void setSafe() override;

    // Offer a picture or data to the document's rich texts under the name,
    // without storing a blob: for the blobs the document holds already.
    virtual void addResourceImage(const QString& name, const QImage& image);
    virtual void addResourceData(const QString& name, const QByteArray& bytes);

    // Mends the node tree after loading, importing, merging or deleting
    // ideas (documentrepair.cpp). Unless forced, nothing while an undo or a
    // redo runs.
    virtual void repairNodeTree(bool force);
    // The same after a file was read or nodes were merged into this
    // document while it was active: its trees were sound before, so only
    // the trees that hold a node the read or merge made or are linked to
    // one are repaired.
    void repairAfterMerge();
    // Removes the shapes no idea is drawn with and the blobs no HTML of the
    // tree shows, in one undo step.
    void cleanUp() override;

    // Filling the document from what importers found (documentobjimport.cpp).
    // Every change is undoable; a finished fill leaves the document active.
    // The records become ideas on the layer, their outline levels a tree of
    // links; the trees are arranged and the canvas fitted.
    void fillFromImportedIdeas(int layer, const QList<ImportedIdea>& ideas, int subtreeLayout,
                               Util::ProgressHandler* progress);
    // The same from parallel lists, one entry per id. Fonts, colours, the
    // three dates and fit-title options may be empty; a list of another
    // length is logged and changes nothing.
    void fillFromIdeaLists(int layer, const QList<QUuid>& ids, const QStringList& titles, const QList<QFont>& fonts,
                           const QList<QColor>& colors, const QList<int>& levels, const QStringList& texts,
                           const QList<int>& typeCodes, const QStringList& tips, const QList<QImage>& images,
                           const QList<BibRefLib::BibRefStruct>& bibRefs, const QList<QUrl>& urls,
                           const QStringList& shapeNames, const QList<QDateTime>& datesAdded,
                           const QList<QDateTime>& datesModified, const QList<QDateTime>& datesVisited,
                           const QList<int>& fitTitles, int subtreeLayout, Util::ProgressHandler* progress);
    // One reference idea per record, scattered over the canvas by the
    // generator (the global one when none is given).
    void addReferenceIdeas(int layer, const QList<BibRefLib::BibRefStruct>& references,
                           Util::ProgressHandler* progress, QRandomGenerator* generator = nullptr);
    // One central idea drawn with the SVG or SVGX picture file of the
    // record's url.
    void importSvgIdea(int layer, const ImportedIdea& idea, int subtreeLayout, Util::ProgressHandler* progress);

    // Copies the ideas and links of a node tree (pasted nodes, another
    // document's tree) onto the layer around (x, y), the canvas centre for
    // (0, 0), with new ids; shapes of the same name are shared
    // (documentobjmerge.cpp). The ids of the shapes used, then of the new
    // ideas, then of the new links; empty when the source holds no idea.
    QList<QUuid> mergeNodes(Node* source, int layer, double x, double y, Util::ProgressHandler* progress = nullptr);

    // The document as one HTML page, for the text view, printing and the
    // exporters: the switches every caller passes, the style sheet and the
    // page around a body, and the references of a layer.
    enum TextViewHtmlFlag : unsigned {
        LinkAnchors = 0x01,
        ParagraphHeadings = 0x02,
        HeadingsOnly = 0x04,
        AllIdeaTitles = 0x08,
        StyleSheet = 0x10,
        MetaTags = 0x20,
        EmbedImages = 0x80,
    };
    using TextViewHtmlFlags = unsigned;
    // Empty without settings or without a text view style.
    QString textViewStyleSheet(bool withLinkColour) const;
    QString textViewBodyStyle() const;
    QString wrapTextViewHtml(const QString& body, TextViewHtmlFlags flags) const;
    // What wrapTextViewHtml puts before the body: the head with the title,
    // the meta tags and the style sheet, and the body start tag.
    static QString textViewHtmlHead(const QString& title, const QString& author, const QString& notes,
                                    TextViewHtmlFlags flags, const QString& styleSheet,
                                    const QString& bodyStyle);
    // Sources of "<img src=\"..." that name stored images become PNG data.
    QString embedImagesAsDataUris(const QString& html) const;
    // Over the trees of the layer's central ideas, depth-first: every idea
    // whose record holds a field, and every reference idea.
    QList<QPair<QUuid, BibRefLib::BibRefStruct>> bibReferenceList(int layer) const;
    QList<QUuid> referenceIdeaIds(int layer) const;

    // The layer as one numbered text (documentobjtextview.cpp): each idea's
    // heading and content, citations of reference ideas written in the
    // bibliography style with their reference lists, links to other ideas
    // written as their labels. The preparation leaves its texts in the
    // ideas (IdeaNode::cachedHeadingHtml and its siblings).
    void prepareTextViewHtml(int layer, TextViewHtmlFlags flags);
    QString textViewHtml(int layer, TextViewHtmlFlags flags);
    // Replaces the text document's content with the layer's text, pictures
    // fitted into the page size.
    void fillTextDocument(QTextDocument* document, int layer, const QSize& pageSize, TextViewHtmlFlags flags);
    // Lays the text out on pages of the rectangle's size: gives every idea
    // the page its heading lands on, moves headings that would start at the
    // foot of a page onto the next one and scales pictures taller than half
    // a page down.
    void paginateTextView(const QRect& pageRect, int layer);

signals:
    void documentChanged(int flags);
    void undoStackChanged();
    // An idea asked for its body text to be edited (after its own
    // editBodyTextActionSignal): heard by views that have no editor of
    // that idea's body yet.
    void editBodyTextRequested(const QUuid& id, int layer);

public slots:
    void ensureMainIdeaIsVisible() {}
    // A true value marks the document dirty.
    void handleDocumentSettingsDirtyChanged(bool dirty);
    void handleNodeChanged(int flags);
    void handleCanRedoChanged(bool canRedo);
    void handleCanUndoChanged(bool canUndo);
    void handleCleanChanged(bool clean);
    void handleIndexChanged(int index);
    void handleRedoTextChanged(const QString& text);
    void handleUndoTextChanged(const QString& text);
    void onNodeIdChanged(const QUuid& oldId, const QUuid& newId);

private:
    // Every idea's stored heading numbers, which the text view and table of
    // contents styles decide among, are marked stale.
    void markHeadingNumbersStale();
    // A titled canvas under the document node; false when none was made.
    bool createCanvasNode();
    // The canvas takes its defaults from the settings.
    void initCanvasNode();
    // The root element's attributes, through the document's own setters.
    void readMetaData(const QDomElement& element, bool readIds);

    QPointer<DocumentSettingsWatcher> m_settingsWatcher;
    QPointer<DocumentSettings> m_documentSettings;
    QPointer<RootNode> m_root;
    QPointer<DocumentUndoStack> m_undoStack;
    // Index: the kind of ideaRefTableModel.
    QList<QPointer<IdeaRefTableModel>> m_refTableModels{ 4 };
    bool m_neighbourSequenceUpdatesEnabled = true;
    // The own word counts the last repair before the activation made, for
    // the activation to take instead of counting again.
    std::unique_ptr<WordCountMemo> m_wordCountMemo;
    // While repairAfterMerge runs.
    bool m_repairingMerge = false;
    // The children of the document node the last merging readDom or
    // mergeNodes made, in child order, for repairAfterMerge.
    QList<QPointer<Node>> m_mergedNodes;
    int m_changeFlags = 0;
    int m_changeBatchDepth = 0;
    int m_state = 0;
};

} // namespace Orbel::Document
