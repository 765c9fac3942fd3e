#pragma once

#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/util/headingid.h"
#include "core/util/uuidkey.h"
#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "model/idea/citationentry.h"
#include "model/idea/idealayerposition.h"
#include "model/idea/linknodevectoriterator.h"
#include "model/node/ideanodeneighbourconstiterator.h"
#include "model/node/ideanodeneighbouriterator.h"
#include "model/node/nodevectoriterator.h"
#include "model/node/drawablenode.h"
#include "media/markup/uuidanchortag.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <QUrl>
#include <QUuid>
#include <QVariant>

#include <memory>

namespace Orbel::ShapeLib {
class Shape;
}

namespace Orbel::Util {
class HeadingIdStyle;
}

namespace Orbel::UIUtil {
class TreeLayoutNode;
class RadialLayoutNode;
}

class QDomNode;
class QTextCharFormat;

namespace Orbel::UIUtil {
class SharedTextDocument;
class TextDocumentRC;
}

namespace Orbel::Document {

class BibRefStructTemp;
class BibStyle;
class CanvasNode;
class LinkNode;
class TableInterface;

// The model object of every idea of a map, of all nine kinds; the kind is a
// stored value. Besides the drawable node's values an idea keeps, once per
// layer, whether it is a central idea, its level and priority in its tree,
// its orientation and subtree layout, whether its title shows in the text
// view, its position and z, its circle centre and its required word count,
// and once for all layers its automatic-colour switches, title placement,
// table-of-contents and task flags, status, exam points, shape and
// transform.
//
// Raw setters (_p) store without an operation; while the idea is active they
// emit the value's signal and report its change flags once. Per-layer raw
// setters grow every per-layer list to the layer first; a negative layer or
// one not below LayeredNode's MaxLayerCount changes nothing, and getters
// answer fixed defaults outside the lists.
//
// The meta-object is a contract: views and models connect to the signals
// and slots by name and index, in the order declared here.
class IdeaNode : public DrawableNode
{
    Q_OBJECT

public:
    // An idea of the kind in a document tree (child creation by type code).
    IdeaNode(const QUuid& id, int kind);
    // An idea outside any tree (drag data), with a new id: level and
    // orientation 0 on its first layer and a known empty title size.
    explicit IdeaNode(int kind);
    ~IdeaNode() override;

    // The idea bits and the kind's bit; a text idea's for a value that is no
    // kind.
    int type() const override;
    int ideaType() const { return m_kind; }
    bool isReferenceIdea() const { return m_kind == 16; }
    // A reference idea while reference ideas open in editor windows of their
    // own: the text view gives it (and everything below it) no block.
    bool isHiddenReferenceIdea() const;
    bool isLinkNode() const override;
    // The stored colours; automatic colours by level or chapter join with
    // the document styles.
    QColor effectiveFillColor(int layer) const override;
    QColor effectiveTextColor(int layer) const override;
    QColor effectiveLineColor(int layer) const override;
    // Whether an automatic colour of the idea follows its top-level branch
    // (its place among siblings and heading number): by level, or with its
    // own colours, the idea looks the same wherever it stands.
    bool automaticColoursFollowBranch() const;
    // The title an idea shows: a text idea without a separate title shows
    // the first sentence of its body; every other idea its stored title.
    QString title() const override;
    // On an idea without a separate title, a title other than the one shown
    // turns the separate title on first, in the same undo step.
    void setTitle(const QString& title) override;
    // Whether the idea carries a heading number in the text view, in its
    // headings and in references to it.
    virtual bool showsLabelNumber(int layer) const;
    // The title shown for a body of this plain text: its first sentence,
    // cut to 50 characters followed by "..." when longer.
    static QString firstSentenceTitle(const QString& plainText);
    void acceptPre(NodeActor* actor) override;
    void acceptPost(NodeActor* actor) override;
    // Ideas never join the task scheduler: these do nothing.
    void startTask(QObject* owner) override;
    void stopTask() override;
    void runTask(double elapsedMs) override;
    // Reading the native format (ideanoderead.cpp): the drawable node's
    // part, then the idea's attributes (the per-layer "...v" forms only
    // with allLayers, and then they alone) and content elements, every
    // value stored without an operation. Malformed values read as 0 or the
    // kind's fallback; nothing here fails the read.
    void readDom(const QDomNode& element, QMap<QUuid, QUuid>* idMap, bool asTemplate, bool allLayers,
                 bool skipMetaData, bool renewIds, QList<Node*>* readList) override;
    // The drawable node's pass, then the shape node id, the links to ideas
    // in the body and the idea id in the hyperlink's fragment follow the
    // map, without an operation.
    void resolveIdsAfterLoad(const QMap<QUuid, QUuid>& idMap) override;

    void onCurrentLayerChanged(int fromLayer, int toLayer) override;
    void ensureLayerCount(int count) override;
    void insertLayer(int before, int templateLayer) override;
    void removeLayer(int layer) override;
    void pushLayerStateOps(int layer) override;

    // Per-layer getters; outside the lists: not central, priority, level and
    // orientation 1, layout Star, title shown, position and z 0, circle
    // centre (0, 0), word counts 0.
    bool isCentral(int layer) const;
    bool isVisibleCentral(int layer) const;
    // 1 on a layer where the idea is central, whatever is stored.
    int level(int layer) const;
    int priority(int layer) const;
    int orientation(int layer) const;
    int subtreeLayout(int layer) const;
    bool showTitleInTextView(int layer) const;
    UIUtil::Vec2D position(int layer) const;
    double z(int layer) const;
    IdeaLayerPosition xyz(int layer) const;
    UIUtil::Vec2D circleCentre(int layer) const;
    int requiredWordCount(int layer) const;
    int subtreeWordCount(int layer) const;
    // Whether the layer's heading number must be computed afresh; true
    // outside the lists.
    bool isHeadingIdStale(int layer) const;

    // Word counts. The own count is the sum of the title, body and caption
    // counts and is the same on every layer; the subtree count of a layer
    // adds the own counts of every idea below on that layer.
    int wordCount() const { return m_wordCount; }
    int titleWordCount() const { return m_titleWordCount; }
    int bodyWordCount() const { return m_bodyWordCount; }
    int captionWordCount() const { return m_captionWordCount; }
    // Recounts all three parts, then forms and announces the own count when
    // any part changed; with propagate, each layer's subtree count follows
    // and the change climbs to the central idea. Throws Util::Exception
    // (propagate only) on a damaged tree.
    void updateWordCount(bool propagate);
    // The own counts of the idea and its subtree on the layer. Throws
    // Util::Exception when an idea in visited, or one reached twice, is met.
    int sumSubtreeWordCount(int layer, Util::UuidSet& visited) const;
    // Stores the layer's subtree count and recounts the ancestors in full;
    // stops at an idea already in visited. Throws Util::Exception when an
    // ancestor's subtree reaches an idea twice.
    void setSubtreeWordCount(int layer, int value, Util::UuidSet& visited);
    // What recalculateTreeWordCount gives after only this idea's subtree
    // changed (a tree joined below it): the words of the subtree and the
    // subtree counts from here up to the central idea are recounted; the
    // rest of the tree keeps its counts.
    void recalculateWordCountFrom(int layer);
    // A title edit, its undo and redo, and an idea becoming active recount
    // the words (ideanodewordcount.cpp); a raw title store alone does not.
    void setTitle_p(const QString& title) override;
    void onStateChanged(int oldState, int newState) override;

    bool useAutomaticFillColor() const { return m_useAutomaticFillColor; }
    bool useAutomaticTextColor() const { return m_useAutomaticTextColor; }
    bool useAutomaticLineColor() const { return m_useAutomaticLineColor; }
    int titleLocation() const { return m_titleLocation; }
    int fitTitle() const { return m_fitTitle; }
    bool showInTOC() const { return m_showInTOC; }
    bool hasSeparateTitle() const { return m_hasSeparateTitle; }
    bool taskDone() const { return m_taskDone; }
    int status() const { return m_status; }
    int examPoints() const { return m_examPoints; }
    // Empty stands for "circle".
    QString shapeName() const { return m_shapeName; }
    QUuid shapeNodeId() const { return m_shapeNodeId; }
    QTransform wMatrix() const { return m_wMatrix; }
    // Invalid until the title is measured.
    QSizeF cachedTitleShapeSize() const { return m_cachedTitleShapeSize; }
    int pageNumber() const { return m_printPageNo; }
    void setPrintPageNo(int page);
    int leadingBreakCount() const { return m_printPageBreaks; }
    void setPrintPageBreaks(int breaks);
    int remainingSeconds() const { return m_remainingSeconds; }
    void setRemainingSeconds(int seconds);
    // What the document's text view last prepared for the idea (its heading
    // block, its content with citations resolved, its title and the plain
    // text of that content); kept for the writers that read it per idea.
    // Until the first preparation: empty texts, heading shown, content
    // ready.
    QString cachedHeadingHtml() const { return textViewCache().headingHtml; }
    QString cachedContentHtml() const { return textViewCache().contentHtml; }
    QString cachedTitle() const { return textViewCache().title; }
    QString cachedPlainText() const { return textViewCache().plainText; }
    bool cachedShowHeading() const { return textViewCache().showHeading; }
    bool cachedContentReady() const { return textViewCache().contentReady; }
    void setCachedHeadingHtml(const QString& html) { writableTextViewCache().headingHtml = html; }
    void setCachedContentHtml(const QString& html) { writableTextViewCache().contentHtml = html; }
    void setCachedTitle(const QString& title) { writableTextViewCache().title = title; }
    void setCachedPlainText(const QString& text) { writableTextViewCache().plainText = text; }
    void setCachedShowHeading(bool show) { writableTextViewCache().showHeading = show; }
    void setCachedContentReady(bool ready) { writableTextViewCache().contentReady = ready; }

    // Undoable setters: each pushes, executed, the operation that holds the
    // new value when it differs from what the getter gives (level and
    // priority: 1 on a layer where the idea is central). A negative layer
    // or one not below LayeredNode's MaxLayerCount changes nothing.
    void setIdeaType(int kind);
    void setCentral(int layer, bool central);
    void setLevel(int layer, int level);
    void setPriority(int layer, int priority);
    void setOrientation(int layer, int orientation);
    void setRequiredWordCount(int layer, int count);
    void setShowTitleInTextView(int layer, bool show);
    void setStatus(int status);
    void setHasSeparateTitle(bool separate);
    void setShowInTOC(bool show);
    void setTaskDone(bool done);
    void setFitTitle(int option);
    void setUseAutomaticFillColor(bool use);
    void setUseAutomaticTextColor(bool use);
    void setUseAutomaticLineColor(bool use);
    void setTitleLocation(int location);
    void setShapeName(const QString& name);
    void setShapeNodeId(const QUuid& id);
    // An axis of the transform shorter than 10 (but not 0) is stretched to
    // 10, keeping its direction and the translation; true when a change was
    // pushed.
    bool setWMatrix(const QTransform& matrix);
    // A new idea of the kind linked below this one on the layer, placed
    // after its siblings, selected alone and, for the kinds that have one,
    // given its default title: one undo step "Add Sub-Section Idea"
    // (ideacreation.cpp). None when it cannot be made.
    IdeaNode* addSubSectionIdea(int layer, int kind);
    // With moveSubtree the ideas below follow, turned as the parent's
    // layout turns a dragged child (ideanodemove.cpp); autoArrange moves
    // without position signals or a new child order.
    void moveTo(int layer, const UIUtil::Vec2D& point, bool moveSubtree, bool autoArrange, bool snapToGrid);
    // A receiver of all the idea's signals that follows its place through
    // movedTo() alone (a canvas item) says so while it hears the idea.
    // While one does and no receiver of rectChanged() or movedBy() itself
    // ever joined, a move sends movedTo() only: an arrangement of thousands
    // of shown ideas would else send each item two signals it drops. A
    // receiver of all signals that wants them beside such a one connects to
    // them by name too.
    void addPlaceBlindReceiver() { ++m_placeBlindReceivers; }
    void removePlaceBlindReceiver();
    void setZ(int layer, double z);
    void setCircleCentre(int layer, const UIUtil::Vec2D& centre);
    // With recursive, the child ideas of the layer follow.
    void setSubtreeLayout(int layer, int layout, bool recursive);
    // The turn the canvas gave a circular subtree, kept in [-pi, pi] until
    // applyCircleCentreRotation turns the layer's circle centre by it; a
    // non-finite angle is ignored.
    void addCircleCentreRotation(double angle);
    void applyCircleCentreRotation(int layer);
    double pendingCircleCentreRotation() const { return m_pendingCircleCentreRotation; }

    // Hyperlink content (ideanodehyperlinkdata.cpp): the target, whether
    // the target file is held in the document, its bytes and a preview. The
    // raw setters store a differing value and announce it: the contents
    // signals always, the value's signal and the content flag while active.
    QUrl url() const { return m_url; }
    bool isFileContained() const { return m_fileContained; }
    QByteArray fileBlob() const { return m_fileBlob; }
    QImage preview() const { return m_preview; }
    void setURL_p(const QUrl& url);
    void setFileContained_p(bool contained);
    void setFileBlob_p(const QByteArray& blob);
    void setPreview_p(const QImage& preview);
    // Writes the held file's bytes to path (ideanodehyperlinkcontent.cpp);
    // false, logged, when the file cannot be written.
    bool saveFileBlob(const QString& path) const;

    // Image, reference and table content (ideanodeimagedata.cpp,
    // ideanodereferencedata.cpp, ideanodetabledata.cpp): the values the
    // content operations apply through. Store routines change without an
    // operation; the undoable setters compare first and push one operation.
    QString caption() const { return m_caption; }
    // The first frame of the animation when there is one, else the still
    // picture.
    QImage image() const;
    QByteArray movie() const { return m_movie; }
    // Invalid (-1, -1) until set.
    QSize printSize() const { return m_printSize; }
    int imageSet() const { return m_imageSet; }
    int frameWidth() const { return m_frameWidth; }
    // Set by pagination, 1.0 otherwise; not stored. A change renews the
    // registered picture.
    double printScale() const { return m_printScale; }
    void setPrintScale(double scale);
    // The name of the picture's document resource: "img{id}.png".
    QString imageFileName() const;
    // The picture as the text view and exports show it: the picture scaled
    // by the print scale (smoothly, keeping its aspect) and, with a frame
    // width w, on a transparent canvas w pixels larger on every side whose
    // margin is the frame. Null without a picture.
    QImage renderedImage() const;
    // Registers the rendered picture with the idea's document under
    // imageFileName; nothing outside a document.
    void updateResourceImage();
    void setCaption_p(const QString& caption);
    void setImage_p(const QImage& image);
    // A read picture as its encoded bytes ("PNG", "JPEG" or "XPM"), decoded
    // at its first use, so that a read decodes no picture nobody looks at;
    // an active idea decodes at once. Bytes that decode to nothing leave
    // the picture as it was.
    void setEncodedImage_p(const QByteArray& bytes, const QString& format);
    // The size of a read picture that waits undecoded, told by its header;
    // invalid when no picture waits (none, decoded, or an animation's) or
    // the header does not tell. Bytes damaged past the header still decode
    // to nothing.
    QSize waitingImageSize() const;
    void setMovie_p(const QByteArray& movie);
    void setImageSet_p(int set);
    void setFrameWidth_p(int width);
    void setPrintSize_p(const QSize& size);
    // Re-emitters of the image values; each returns the content flag.
    int emitCaptionChanged();
    int emitPrintSizeChanged();
    int emitMovieChanged();
    int emitFrameWidthChanged();
    int emitImageChanged();
    int emitImageSetChanged();
    int emitImageNoChanged(int layer);
    // The figure number of the layer within the image set, 0 outside the
    // list. Set by the renumbering of the tree; announced in any state.
    int imageNo(int layer) const;
    void setImageNo(int layer, int number);

    BibRefLib::BibRefStruct bibRef() const { return m_bibRef; }
    int refType() const { return m_bibRef.refType(); }
    // Invalid when the record does not hold the field.
    QVariant refFieldValue(int field) const { return m_bibRef.fieldValue(field); }
    QList<int> refFieldIds() const { return m_bibRef.fieldIds(); }
    void setRefType_p(int type);
    void setRefFieldValue_p(int field, const QVariant& value);
    void setRefType(int type);
    void setRefFieldValue(int field, const QVariant& value);
    // One step for a differing type, then one per field of the record whose
    // value differs; fields the record lacks are kept.
    void setBibRef(const BibRefLib::BibRefStruct& record);
    int emitRefTypeChanged();
    int emitRefFieldValueChanged(int field);
    // 0 for a record without fields.
    int emitRefFieldValuesChanged();

    // The live table, or none until one is made from the stored text.
    TableInterface* table() const;
    // The live table, made on first use (8 columns by 20 rows, the text
    // view's body font and colours as its defaults, then the stored text);
    // its completed edits become undo steps of the document. None when no
    // tables library has registered a factory.
    TableInterface* ensureTable();
    // The live table's text while there is one, else the stored text.
    QString tableXML() const;
    int tableSetIndex() const { return m_tableSetIndex; }
    // Drops the known words of the stored text when the text changes.
    void setTableXML_p(const QString& xml);
    // The words of the stored table text when they are known without a live
    // table (a reader counts them in the table it reads through); -1 when
    // not. Counting a read document's tables then makes no table of each.
    int storedTableWords() const { return m_storedTableWords; }
    void setStoredTableWords(int words) { m_storedTableWords = words; }
    void setTableSet_p(int set);
    int emitTableChanged();
    // The table number of the layer within the table set, 0 outside the
    // list. Set by the renumbering of the tree (setTableNo); announced only
    // while active.
    int tableNo(int layer) const;
    int emitTableNoChanged(int layer);
    int emitTableSetChanged();

    // Text content (ideanodetext.cpp): the body of a text idea, rich text
    // kept as HTML, and its phrase path. Once the live text document exists
    // the body is what it holds, and every change made in it becomes an
    // undoable patch step (consecutive small ones merge into one).
    QString text() const;
    QString phrasePath() const { return m_phrasePath; }
    void setText_p(const QString& html);
    void setPhrasePath_p(const QString& path);
    // The live document every editor of the body shares, made on first use;
    // the idea owns it.
    UIUtil::SharedTextDocument* textDocument();
    int emitTextChanged();
    int emitPhrasePathChanged();
    QString plainText() const;
    // Whether there is a body: the live document is not empty, or without
    // one the stored text is not.
    bool hasBody() const;
    // Whether the body may hold an anchor, and so a link to another idea.
    bool bodyMayHoldAnchors() const;
    // The words of the body: the live document's count, else those of the
    // stored body.
    int countBodyWords() const;
    // A text idea's body with every occurrence of before replaced (case
    // matters), as one undoable change; the title is left alone.
    void replaceInTitle(const QString& before, const QString& after) override;
    // The links to this idea in the bodies of its siblings take its title.
    void updateReferencesToTitle();
    // Formatting of a text idea's whole body; each change is recorded like
    // typed text. applyTextCharFormat acts only once the live document
    // exists, the others make it.
    void applyTextCharFormat(const QTextCharFormat& format);
    void setTextFont(const QFont& font);
    void setTextFontFamily(const QString& family);
    void setTextPointSize(int size);
    void clearTextBackground();
    void setDefaultTextFont(const QFont& font);
    void setDefaultTextFontFamily(const QString& family);
    void setDefaultTextPointSize(int size);
    // After other was linked below this text idea: other and the ideas
    // below it take this idea's default body font, in one undo step.
    void applySubtreeTextFont(int layer, IdeaNode* other);
    // The text kind's content entries; empty (or true) for other kinds.
    QString textContentHtml(int layer, int flags) const;
    bool isTextContentEmpty(int layer) const;
    // The first sentence of the body, with the space after it.
    QString textShortText(int layer, int flags) const;
    // The ids of the ideas the body links to, in text order, repeats kept.
    QList<QUuid> textReferencedNodeIds(int layer) const;
    // The drawable node's texts and the body.
    QStringList htmlTexts() const override;

    // Raw setters.
    void setCentral_p(int layer, bool central, bool demoteOthers);
    void setLevel_p(int layer, int level);
    void setPriority_p(int layer, int priority);
    void setOrientation_p(int layer, int orientation);
    void setSubtreeLayout_p(int layer, int layout);
    void setShowTitleInTextView_p(int layer, bool show);
    void setRequiredWordCount_p(int layer, int count);
    void moveTo_p(int layer, const UIUtil::Vec2D& point, bool moveSubtree, bool autoArrange, bool snapToGrid);
    void setZ_p(int layer, double z);
    void setCircleCentre_p(int layer, const UIUtil::Vec2D& centre);
    void setUseAutomaticFillColor_p(bool use);
    void setUseAutomaticTextColor_p(bool use);
    void setUseAutomaticLineColor_p(bool use);
    void setExamPoints_p(int points);
    void setShapeName_p(const QString& name);
    void setShapeNodeId_p(const QUuid& id, bool restore);
    void setWMatrix_p(const QTransform& matrix);
    void setFitTitle_p(int option);
    void setHasSeparateTitle_p(bool separate);
    void setShowInTOC_p(bool show);
    void setTitleLocation_p(int location);
    void setTaskDone_p(bool done);
    void setStatus_p(int status);
    // Stores the kind and announces the conversion; the content of the old
    // kind is cleared by the kinds' content.
    void setIdeaType_p(int kind);

    // Whole per-layer lists, used while reading: no signal; a short list is
    // padded to the layer count with the values of an appended layer.
    void setPositionList(const QList<IdeaLayerPosition>& positions);
    void setCircleCentreList(const QList<UIUtil::Vec2D>& centres);
    void setCentralList(const QList<bool>& central);
    void setPriorityList(const QList<int>& priorities);
    void setLevelList(const QList<int>& levels);
    void setOrientationList(const QList<int>& orientations);
    void setShowTitleInTextViewList(const QList<bool>& show);
    void setSubtreeLayoutList(const QList<int>& layouts);
    void setRequiredWordCountList(const QList<int>& counts);

    // Re-emitters: each emits its value's signal with the current value (per
    // layer: for that layer) and returns the value's change flags.
    int emitIsCentralChanged(int layer);
    int emitLevelChanged(int layer);
    int emitPriorityChanged(int layer);
    int emitOrientationChanged(int layer);
    int emitSubtreeLayoutChanged(int layer);
    int emitShowTitleInTextViewChanged(int layer);
    int emitRequiredWordCountChanged(int layer);
    int emitMovedTo(int layer);
    int emitZChanged(int layer);
    int emitUseAutomaticFillColorChanged();
    int emitUseAutomaticTextColorChanged();
    int emitUseAutomaticLineColorChanged();
    int emitExamPointsChanged();
    int emitShapeNameChanged();
    int emitShapeIdChanged();
    int emitWMatrixChanged();
    int emitFitTitleChanged();
    int emitHasSeparateTitleChanged();
    int emitShowInTOCChanged();
    int emitTitleLocationChanged();
    int emitTaskDoneChanged();
    int emitStatusChanged();

    // Hyperlink ideas: following, the linked file's path, reloading a
    // contained file and the content re-emitters (ideanodehyperlink.cpp).
    // The path of a "file" URL (empty for any other scheme); with
    // makeAbsolute a relative path is taken from the document file's folder.
    QString localFilePath(bool makeAbsolute) const;
    // Opens the link with the desktop; an invalid URL asks for the editor.
    void followHyperlink(int layer, const QUuid& originator);
    // Takes the linked file's current bytes into the idea, undoably; false
    // (logged) when the file cannot be read.
    bool reloadContainedFile();
    int emitUrlChanged();
    int emitFileContainedChanged();
    int emitFileBlobChanged();
    int emitPreviewChanged();

    // The idea's links on a layer, in neighbour order.
    LinkNodeVectorIterator linkIterator(int layer, bool skipReference) const;
    // The first neighbour that is a link, shown on the layer or not.
    LinkNode* firstLink(int layer) const;
    // The first link after the given one that is shown on the layer and,
    // with skipReference, not a reference link; none at the end.
    LinkNode* nextDownLink(int layer, const LinkNode* link, bool skipReference) const;

    // Size and shape fitting. Layouts ask for sizes many times per
    // arrangement, so the title shape size and the shape radius are cached;
    // the caches are written only by afterLoad and adjustShapeToFitTitle.
    // The shape object the idea is drawn with; none until attached, and none
    // again when the shape goes away.
    ShapeLib::Shape* shape() const;
    // Attaches the shape without an operation or signal (restoring the
    // idea's shape pointer).
    void setShapePtr_p(ShapeLib::Shape* shape);

    // Shapes (ideanodeshape.cpp). Each shape a document uses is held once
    // by a shape node under "resources" (or under the idea's parent when
    // there is none). setShape gives the idea the node holding an equal
    // shape, making one when none does, in one undo step; unless
    // keepTitleLocation, the title takes the shape's preferred location
    // (an idea keeps its own when both are underneath or above). Nothing
    // for a locked idea or without a shape.
    void setShape(const ShapeLib::Shape* shape, bool keepTitleLocation);
    // The shape is looked for in the shapes factory, then among the
    // document's shape nodes.
    void setShapeById(const QUuid& shapeId, bool keepTitleLocation);
    // Re-attaches the shape pointer: the shape node by id, else by the
    // shape's name ("circle" for none), else a new node with the factory's
    // shape of that name (or a circle), whose id and name the idea then
    // stores without an operation or signal.
    void RestoreShapePtr();
    // The drawable node's pass, then the shape is re-attached.
    void initChildren() override;

    double cachedShapeRadius() const { return m_cachedShapeRadius; }
    // The size of the idea's shape with its title (and, when the map shows
    // number labels, its heading number); 100 x 100 without a shape. The
    // cache answers unless it is invalid or force is set.
    QSizeF titleShapeSize(int layer, bool force) const;
    // Half the diagonal of the shape sized for the plain title; 0 without a
    // shape. The cache answers when above 0 and recompute is not set.
    double shapeRadius(bool recompute) const;
    // The titleShapeSize centred on the idea's position on the layer.
    QRectF rect(int layer, bool force) const;
    // The radius about the idea that covers every shape of its subtree.
    double subtreeRadius(int layer) const;
    // With the fit option "adjustshape", scales the transform so that the
    // title fits the shape (undoably) and refreshes both caches.
    void adjustShapeToFitTitle();
    // After the whole tree is read: fills both caches.
    void afterLoad() override;

    // The idea tree on a layer, read from the links. Reference links never
    // count as tree links; a layer outside the lists reads as an idea
    // without links. Every walk keeps the ideas it met, so a damaged file
    // whose tree links form a loop cannot make it run forever.
    // None for a central idea; else the first non-reference link whose
    // from-idea is another idea.
    LinkNode* upLink(int layer) const;
    const LinkNode* constUpLink(int layer) const { return upLink(layer); }
    IdeaNode* parentIdea(int layer) const;
    const IdeaNode* constParentIdea(int layer) const { return parentIdea(layer); }
    // The first non-reference link after the up-link's place whose to-idea
    // is another idea; shown on the layer or not.
    LinkNode* firstDownLink(int layer) const;
    // The last non-reference link after the up-link's place.
    LinkNode* lastDownLink(int layer) const;
    // As above, but only a link carrying the first- (last-) item mark.
    LinkNode* markedFirstDownLink(int layer) const;
    LinkNode* markedLastDownLink(int layer) const;
    // The last link before the given one that is shown on the layer and,
    // with skipReference, not a reference link; none on reaching the
    // up-link.
    LinkNode* previousDownLink(int layer, const LinkNode* link, bool skipReference) const;
    QList<LinkNode*> links(int layer) const;
    bool isFirstChild(int layer) const;
    bool isLastChild(int layer) const;
    // The unit vector towards the parent as the parent's layout sees it;
    // a central idea answers with the direction of its own layout.
    UIUtil::Vec2D directionFromParent(int layer, bool useLinkAngle) const;
    // The child ideas: the up-link, reference links and links hidden on the
    // layer are passed over.
    IdeaNodeNeighbourIterator childIdeaIterator(int layer);
    IdeaNodeNeighbourConstIterator childIdeaConstIterator(int layer) const;
    // The central idea up the up-links; none in a damaged tree whose
    // up-links go round in a circle.
    IdeaNode* centralIdea(int layer);
    const IdeaNode* constCentralIdea(int layer) const;
    // Searches every non-reference link but fromLink, depth-first.
    IdeaNode* findConnectedCentralIdea(int layer, const LinkNode* fromLink);
    // The ideas reached through non-reference links but fromLink, this one
    // included.
    int connectedIdeaCount(int layer, const LinkNode* fromLink) const;
    bool isConnectedTo(int layer, const IdeaNode* other) const;
    // Whether a walk over tree links could reach this idea through a link
    // other than `other`: false only for a living idea with no such link on
    // any layer. A link lists its ends on its own layer and each end lists
    // the link there, so this is exact for the walks below; a deleted idea
    // may have lost its side of a link and always answers true.
    bool hasTreeLinkBesides(const LinkNode* other) const;
    // Whether other is this idea or one of its ancestors.
    bool isDescendantOf(int layer, const IdeaNode* other) const;
    bool isAncestorOf(int layer, const IdeaNode* other) const;
    IdeaNode* childIdeaByTitle(int layer, const QString& title) const;
    // Depth-first from this idea, the idea itself first.
    IdeaNode* findSubtreeIdeaOfKind(int kind, int layer);
    // With childrenOnly, only the ideas one level below this one.
    QList<IdeaNode*> subtreeIdeas(int layer, bool childrenOnly);
    QList<const IdeaNode*> constSubtreeIdeas(int layer, bool childrenOnly) const;
    int subtreeIdeaCount(int layer) const;
    // For a central idea, each idea of its tree depth-first after its
    // up-link (none for the central idea): none, central, link, child, ...
    // Empty for an idea that is not central. The OnLayer form leaves out
    // ideas hidden on the layer with everything below them.
    QList<DrawableNode*> subtreeNodes(int layer, bool selectedOnly);
    QList<DrawableNode*> subtreeNodesOnLayer(int layer, bool selectedOnly);
    // The children of parent that are ideas, central and shown on the layer.
    static NodeVectorIterator centralIdeaIterator(int layer, const Node* parent);
    static int visibleCentralIdeaCount(int layer, const Node* parent);
    // Undoably makes every idea reached through non-reference links but
    // fromLink non-central, this one included.
    void clearCentralInTree(int layer, const LinkNode* fromLink);
    void moveLinkToFront(int layer, LinkNode* link);
    // Marks the link, one of the idea's down links, as the first (last) of
    // its row of children, undoably, clears the mark on the other down links
    // and swaps the link into the place of the last of them.
    void setFirstItemLink(int layer, LinkNode* link);
    void setLastItemLink(int layer, LinkNode* link);
    // Under a list or chain layout of the parent, the up-link becomes the
    // last of the parent's row.
    void makeLastItemOfParent(int layer);
    // Fresh while the layer's stale flag is set, else the stored number;
    // empty outside the lists.
    Util::HeadingId headingId(int layer) const;
    // Stores the computed number when it differs from the stored one.
    void updateHeadingId(int layer);
    // Hands the canvas's rotation centre on to the central idea when this
    // idea holds it but is no longer central.
    void moveRotationCenterToCentralIdea(int layer);

    // Neighbour sequence, tree links and heading numbers
    // (ideanodesequence.cpp). The result flags: 1 a link order, level,
    // priority or link end changed, 2 an image number, 4 a table number; 255
    // when forced. A loop of tree links throws Util::Exception from the
    // walks; updateNeighbourSequence logs it and answers 0.
    int updateNeighbourSequence(int layer, bool force, bool keyFlag);
    int updateNeighbourSequenceRecursive(int layer, QList<IdeaNode*>& path, bool keyFlag);
    int normalizeLinkEnds(int layer, LinkNode* cameFrom);
    int renumberChildrenRecursive(int layer, QList<int>& imageCounters, QList<int>& tableCounters, bool keyFlag,
                                  int level, LinkNode* upLink);
    // On a central idea: links that close a loop become reference links and
    // tree links are turned to lead away from it.
    void orientTreeLinks(int layer);
    // True when nothing had to change.
    bool orientTreeLinksRecursive(int layer, Util::UuidSet& visited);
    // After reading: the same without renumbering, and the stored first and
    // last items of list and chain rows applied again.
    void orientTreeLinksAfterLoad(int layer);
    void restoreFirstDownLinks(int layer);
    void restoreLastDownLinks(int layer);
    // With flag 1, every idea below this one gets its heading number marked
    // stale and the bibliography ideas among them refresh their lists.
    void markTreeHeadingIdsStale(int layer, int flags);
    // Every idea below this one gets the heading number a climb from it
    // gives stored, and no longer stale, so that readers take it as it
    // stands; an idea whose climb goes round (a damaged tree) is marked
    // stale instead. A stored number that changes is announced.
    void refreshTreeHeadingIds(int layer);
    // The renumbering of the ideas below this one only, for a change that
    // reaches no further (a move of a child's subtree, a child's link gone
    // or made): the rest of the tree is taken to be in order. Gives what
    // updateNeighbourSequence(layer, false, keyFlag) gives then; a central
    // idea, or image or table ideas below, renumber the whole tree.
    int updateNeighbourSequenceBelow(int layer, bool keyFlag = false);
    // orientTreeLinks for the ideas below this one only, after a link was
    // made to a child: 0 nothing changed, 1 something changed, -1 when it
    // cannot tell (this idea is central, its up-link is not its first
    // entry, or the tree links below it may form a loop, also with the rest
    // of the tree through a way other than the up-link), and nothing was
    // done. The tree above the up-link is not walked.
    int orientTreeLinksBelow(int layer);
    // Whether this idea or one below it carries an image or table number,
    // which run across the whole tree.
    bool subtreeHoldsNumberedIdeas(int layer) const;
    // After the ideas moved (each with its subtree): the parent of each
    // renumbers below it, outermost first, nested ones once.
    static void updateNeighbourSequenceAfterMoves(const QList<IdeaNode*>& moved, int layer);
    // The same after a drag in which only the ideas in written (the moved
    // ones and every idea that followed them) changed place: each
    // renumbering walks only around them. Gives what the form above gives.
    static void updateNeighbourSequenceAfterMoves(const QList<IdeaNode*>& moved, const QList<IdeaNode*>& written,
                                                  int layer);

    // Heading numbers and text-view headings (ideanodeheadings.cpp). The
    // written numbers use the document's text view numbering (headingIdStyle).
    // Empty for the captioned and hyperlink kinds; all levels and a
    // trailing dot otherwise.
    QString headingIdString(int layer) const;
    // Only the last level, with the trailing dot.
    QString lastHeadingNumberString(int layer) const;
    // Nothing for a layer outside the list.
    void setHeadingIdStale(int layer, bool stale);
    // The numbering of a subtree for output, called on a central idea with
    // an empty running number: every idea shown in the text view in
    // depth-first order, its up-link and its number (empty where none is
    // shown, without using one up).
    void collectHeadingIds(Util::HeadingId& running, int layer, QList<IdeaNode*>& ideas, QList<LinkNode*>& upLinks,
                           QList<Util::HeadingId>& numbers);
    // How running text refers to the idea, by the text view's reference
    // macros (or the image and table styles' for those kinds); a heading
    // whose title is hidden refers to its nearest shown ancestor.
    QString numberLabel(int layer, bool indirect) const;
    // The idea's title as a text view heading: an "h1" to "h6" element, or a
    // paragraph, with its number, colour and font as the text view style
    // asks; empty when the style leaves the title out.
    QString textViewHeadingHtml(int layer, bool inlineTitle, bool anchor, bool withNumber, bool paragraph) const;
    // The heading and content of the idea as one HTML document, on the text
    // view's background colour.
    QString htmlDocument(int layer, bool headingOnly) const;
    // The same without background, for exports.
    QString htmlDocument(int layer, bool anchors, bool paragraph, bool headingOnly, bool forceTitle) const;
    // The text view style's heading colour and font for the idea's level.
    QColor textViewHeadingColor(int layer) const;
    QFont textViewHeadingFont(int layer) const;

    // Content for views and exports (ideanodecontent.cpp), dispatched by
    // kind. A file name and picture an idea hands an exporter; both empty
    // for no attachment.
    using ExportAttachment = QPair<QString, QImage>;
    // Empty for an idea hidden on the layer; the table and image kinds also
    // get extra (their citation text).
    QString contentHtml(int layer, int flags, const QString& extra = QString()) const;
    // True for an idea hidden on the layer.
    bool isContentEmpty(int layer) const;
    // The kind's short text, shown in tooltips and lists.
    QString shortText(int layer, int flags) const;
    ExportAttachment exportAttachment(int layer, int flags) const;
    // Whether the body carries text: text ideas with a non-empty body, and
    // the bibliography and reference kinds.
    bool hasBodyContent() const;
    QString tooltipHtml(int layer, int shortFlags, bool withWordCount, bool withDateModified) const override;
    // The flag of contentHtml and the kinds' content that asks for anchors
    // and links.
    static constexpr int ContentWithLinks = 1;

    // Each kind's own content, called by the dispatchers above for an idea
    // of that kind that is shown on the layer. Hyperlinks
    // (ideanodehyperlinkcontent.cpp):
    QString hyperlinkContentHtml(int layer, int flags) const;
    QString hyperlinkShortText(int layer) const;
    // Images (ideanodeimagecontent.cpp):
    QString imageContentHtml(int layer, int flags, const QString& citation) const;
    QString imageShortText(int layer) const;
    ExportAttachment imageExportAttachment() const;
    // Tables (ideanodetablecontent.cpp):
    QString tableContentHtml(int layer, int flags, const QString& citation) const;
    bool isTableContentEmpty() const;
    QString tableShortText(int layer) const;
    // References (ideanodereferencedata.cpp):
    QString referenceShortText() const;
    // Bibliographies (ideanodebibliography.cpp):
    QString bibliographyContentHtml(int layer, int flags) const;
    bool isBibliographyContentEmpty(int layer) const;
    QString bibliographyShortText(int layer) const;
    // Tables of contents (ideanodetoc.cpp):
    QString tocContentHtml(int layer, int flags) const;
    bool isTOCContentEmpty(int layer) const;
    QString tocShortText(int layer) const;
    // The ids a table of contents lists on the layer, in text-view order:
    // the parent idea first, then its subtree, each with a separate title,
    // shown in tables of contents, of a kind the style includes and not
    // captioned. Empty for another kind, without a parent on the layer or
    // without a table-of-contents style.
    QList<QUuid> tocIdeaList(int layer) const;
    // Lists of images and of tables (ideanodelists.cpp):
    QString listContentHtml(int layer, int flags) const;
    bool isListContentEmpty(int layer) const;
    QString listShortText(int layer) const;
    // Copies of a list idea's per-layer tables: the listed ideas by id, each
    // with the ideas whose text refers to it; empty outside the layers.
    CitationTable cachedListOfImagesTable(int layer) const;
    CitationTable cachedListOfTablesTable(int layer) const;
    // Bibliography ideas (ideanodebibliography.cpp). The tree's
    // bibliography: the first one depth-first below the central idea on the
    // layer; with create and none there, a new one titled as
    // addBibliographyIdea does, placed beside the central idea and linked
    // below it. None without a central idea or a layered parent.
    IdeaNode* bibliographyIdea(int layer, bool create);
    // Copies of the per-layer caches that only a bibliography idea fills:
    // the connected references (reference ideas linked below it, then the
    // ones the tree's text ideas cite) and the citation table (the cited
    // ones in the order of their first citation in the tree, each with its
    // citing ideas, then the uncited ones). Empty outside the layers.
    QList<QUuid> cachedConnectedBibRefIds(int layer) const;
    CitationTable cachedBibTable(int layer) const;
    // The reference list for the text view: one row per formatted
    // reference, in the given order; the table alone when the idea is hidden
    // from the text view. Empty without a style, a parent idea or a central
    // idea, and for another kind.
    QString bibliographyTableHtml(int layer, const BibStyle* style,
                                  const QList<BibRefStructTemp>& references) const;

    // One to three letters naming the kind, drawn in the fallback icon.
    QString typeLabel() const;
    // Asks typeLabel again while the cache is empty.
    QString cachedTypeLabel() const;
    // Forgets the type label and kind pixmap (the hyperlink icon follows the
    // URL's scheme).
    void clearKindCaches();
    // The icon database's picture of the kind; null without one.
    QPixmap kindIcon() const;
    // The kind icon at the size, or a drawn circle with the type label when
    // the database has none; cached for the last size asked.
    QPixmap kindPixmap(const QSize& size) const;
    // The ids of the ideas the idea's content refers to (only text bodies
    // refer to any).
    QList<QUuid> referencedIdsOfKind(int layer) const;
    // What updateReferencedNodeIds stored last; empty outside the lists.
    QList<QUuid> storedReferencedNodeIds(int layer) const;
    // The referenced siblings, in reference order, whose type holds every
    // bit of typeMask; missing and deleted ones are left out.
    QList<Node*> referencedNodes(int layer, int typeMask) const;
    // Stores the layer's referenced ids and announces them when they
    // changed.
    void updateReferencedNodeIds(int layer);
    void updateAllReferencedNodeIds();

    // Placing new and moved ideas (ideanodeplacement.cpp). Every move is an
    // undoable move with the subtree inside the caller's operation; what is
    // missing (an idea, a parent, a canvas) makes a call do nothing.
    // A child idea goes after the sibling with the highest heading number
    // in its parent's layout; nothing for a central idea.
    void placeAfterLastSibling(int layer);
    void placeChildAfterLastSibling(IdeaNode* child, int layer);
    // Moves child next to sibling where this idea's subtree layout expects
    // it and spreads the children in heading order again; without a sibling
    // the child goes to the far side of this idea from its parent.
    void placeChild(IdeaNode* child, IdeaNode* sibling, int layer);
    // To a free spot of the canvas found from the other idea's position,
    // the position of the sibling idea with the id, or the point.
    void placeBeside(const IdeaNode* other, int layer);
    void placeBesideSibling(const QUuid& siblingId, int layer);
    void moveToFreePosition(int layer, double x, double y);
    // Near the other idea, away from its parent; without one, to a free
    // spot around this idea's own position.
    void placeNear(int layer, const IdeaNode* other);

    // Walks and keyboard selection.
    // One step of the depth-first order within root's subtree; none after
    // its last idea (forward) or before root (backward).
    IdeaNode* adjacentIdeaInTree(int layer, const IdeaNode* root, bool forward) const;
    const IdeaNode* constAdjacentIdeaInTree(int layer, const IdeaNode* root, bool forward) const
    {
        return adjacentIdeaInTree(layer, root, forward);
    }
    IdeaNode* previousIdeaInTree(int layer, const IdeaNode* root) const
    {
        return adjacentIdeaInTree(layer, root, false);
    }
    // Move the selection among parent's ideas in document order (the trees
    // in child order, each depth-first); true when it moved. When no idea
    // passes the filters, the former selection is restored.
    static bool selectNextIdea(Node* parent, int layer, bool skipCollapsed, bool onlyInTextView);
    static bool selectPreviousIdea(Node* parent, int layer, bool skipCollapsed, bool onlyInTextView);
    // Restricted to the selected idea's level in the selected idea's tree.
    static bool selectNextIdeaOnLevel(Node* parent, int layer, bool skipCollapsed, bool onlyInTextView);
    static bool selectPreviousIdeaOnLevel(Node* parent, int layer, bool skipCollapsed, bool onlyInTextView);
    static bool stepSelectedIdea(Node* parent, int layer, bool forward);
    // A negative level and a null tree id filter nothing.
    static bool ideaFailsSelectionFilter(const IdeaNode* idea, int layer, bool skipCollapsed, bool onlyInTextView,
                                         const QUuid& treeId, int level);
    void selectSubtree(int layer, bool select);
    // The tree links to the children.
    void selectLinks(int layer, bool select);
    void selectConnectedIdeas(int layer, bool select);
    // Collapsing marks every idea below this one, not the idea itself.
    void setSubtreeCollapsed(int layer, bool collapse);
    // Without allLevels only the children are expanded.
    void setSubtreeExpanded(int layer, bool expand, bool allLevels);
    bool hasCollapsedNeighbour(int layer) const;
    // True without children.
    bool allLinkedIdeasCollapsed(int layer) const;
    struct CollapseState
    {
        bool anyCollapsed = false;
        bool anyExpanded = false;
    };
    // Over the whole subtree below the idea.
    CollapseState linkedIdeasCollapseState(int layer) const;

    // Automatic subtree layouts (ideanodearrange.cpp and one source per
    // layout family; the layout-tree building shared by the families is in
    // layouttreebuilding.h). An arrangement seeds the scratch layout
    // position of every idea of the subtree from its stored position, lets
    // the family compute into it, and writes it back as undoable moves in
    // one operation; outside an arrangement it is (0,0).
    // A layout of -1 takes the idea's own layout on the layer; quiet is the
    // moves' autoArrange flag (no position signals).
    void autoArrange(int layer, int layout, bool skipCollapsed, double angle, bool quiet);
    // The idea's own layout, with the idea's signals blocked meanwhile.
    void autoArrangeQuietly(int layer, bool skipCollapsed, double angle, bool quiet);
    // The layout menu: sets the layout and re-arranges from the top of the
    // run of ancestors that share it, turned away from the parent.
    void changeSubtreeLayout(int layer, int newLayout, bool skipCollapsed);
    const UIUtil::Vec2D& layoutPosition() const { return m_layoutPosition; }
    // The layouts' inner loops visit every idea of a subtree at each level
    // of a deep tree: they read the stored place in place (null without
    // one) and write the scratch layout position directly.
    const IdeaLayerPosition* storedPlace(int layer) const
    {
        return layer >= 0 && layer < m_positions.size() ? &m_positions.at(layer) : nullptr;
    }
    UIUtil::Vec2D& layoutPlace() { return m_layoutPosition; }

    // The stored circle centre, for the layouts to turn in place at every
    // level of a deep tree: null unless every list of the idea already holds
    // the layer (so writing through it is what setCircleCentre_p does
    // without growing anything).
    UIUtil::Vec2D* circleCentrePlace(int layer)
    {
        if (layer < 0 || layer >= m_circleCentres.size() || layer >= m_subtreeWordCounts.size()
            || layer >= storedLayerCount())
            return nullptr;
        return &m_circleCentres[layer];
    }

    // The stored circle centre read in place, for a layer circleCentrePlace
    // answered for before (no list of the idea shrinks meanwhile).
    const UIUtil::Vec2D& heldCircleCentre(int layer) const { return m_circleCentres.at(layer); }
    // With withSubtree the ideas below follow: turned about the parent
    // under a star parent or about circleCentre under a circular chain,
    // else translated. A target that is no number changes nothing.
    void moveLayoutPosition(int layer, const UIUtil::Vec2D& target, bool withSubtree,
                            const UIUtil::Vec2D& circleCentre = UIUtil::Vec2D());
    // The title shape size centred on the layout position.
    QRectF layoutRect(int layer, bool forceSize) const;
    // While an arrangement writes its moves, the renumbering of the tree
    // that a move asks for is held: true when it is held, and the
    // arrangement renumbers each such tree once after its last move.
    static bool holdSequenceUpdate(IdeaNode* idea, int layer);
    // The tree layouts, TopDown to RightToLeft (ideanodetreelayout.cpp).
    void arrangeTree(int layer, int layout, bool skipCollapsed, double angle);
    // Adds the node of idea, and below it the nodes of its subtree, under
    // parentNode; without a parent node the result is a new root that the
    // caller owns. Child subtrees of another layout are arranged on their
    // own and become one box node each.
    static UIUtil::TreeLayoutNode* buildLayoutTree(int layer, IdeaNode* idea, UIUtil::TreeLayoutNode* parentNode,
                                                   bool skipCollapsed, bool horizontal, double angle);
    // Moves the layout positions of the ideas of node's tree onto the
    // engine's results; nothing for an idea outside a document tree.
    void applyTreeLayout(int layer, UIUtil::TreeLayoutNode* node, int layout, bool clockwise,
                         const UIUtil::Vec2D& origin);
    // The list and chain layouts, SimpleListLeft to ChainAlternating
    // (ideanodelistlayout.cpp).
    void arrangeListOrChain(int layer, int layout, bool skipCollapsed);
    void placeListOrChain(int layer, const UIUtil::Vec2D& axis, bool skipCollapsed, double offsetDistance,
                          double gap);
    // The star layout (ideanodestarlayout.cpp): rings around the idea,
    // clockwise from 12 o'clock, over the full circle for a central idea
    // and a 120 degree fan otherwise.
    void arrangeStar(int layer, bool skipCollapsed, double angle);
    static UIUtil::RadialLayoutNode* buildStarTree(int layer, IdeaNode* idea, UIUtil::RadialLayoutNode* parentNode,
                                                   bool skipCollapsed, double angle);
    void applyStarLayout(int layer, UIUtil::RadialLayoutNode* node, bool clockwise, const UIUtil::Vec2D& origin);
    // The box node of a child whose subtree has another layout, under a
    // star or circular-chain node: the subtree is arranged on its own and
    // turned by the child's direction to its parent.
    static UIUtil::RadialLayoutNode* addRadialBoxNode(int layer, IdeaNode* child, UIUtil::RadialLayoutNode* parentNode,
                                                      bool skipCollapsed, double angle);
    // The circular chains (ideanodecircularlayout.cpp): the children on
    // one circle, each child's subtree as one box.
    void arrangeCircularChain(int layer, int layout, bool skipCollapsed, double angle);
    static UIUtil::RadialLayoutNode* buildCircleTree(int layer, IdeaNode* idea, bool skipCollapsed, double angle);
    void applyCircularChain(int layer, UIUtil::RadialLayoutNode* root, int layout, const UIUtil::Vec2D& origin,
                            bool inside);
    // Sideways and sandwich (ideanodesidewayslayout.cpp): one tidy tree
    // cut in two halves and folded to both sides of the idea.
    void arrangeSidewaysOrSandwich(int layer, int layout, bool skipCollapsed, double angle);
    static UIUtil::TreeLayoutNode* buildSidewaysTree(int layer, IdeaNode* idea, UIUtil::TreeLayoutNode* parentNode,
                                                     bool skipCollapsed, bool sideways, double angle);
    void applySidewaysLayout(int layer, UIUtil::TreeLayoutNode* node, int layout, const UIUtil::Vec2D& origin,
                             bool clockwise, double angle);

    // Behaviour, actions and replication (ideanodebehaviour.cpp,
    // ideanodeactions.cpp, ideanodereplication.cpp).
    // Closes the idea's editors on every layer and clears the content of its
    // kind through the undoable setters; other kinds keep their content.
    void resetContent();
    // The sibling, parent and style wiring: list kinds follow their
    // siblings and their parent's changes.
    void connectToSiblings() override;
    void onSibling(Node* sibling) override;
    // Bibliographies and the lists follow their siblings.
    bool watchesSiblings() const override;
    void setParentNode(Node* parent) override;
    // Links also tell the idea when they move or turn into reference links.
    void addNeighbour_p(int layer, DrawableNode* node) override;
    void insertNeighbour_p(int layer, DrawableNode* node) override;
    void removeNeighbour_p(int layer, DrawableNode* node) override;
    // A central idea puts its tree's links in order after a new link.
    void notifyLinkedTo(const QUuid& otherId, int layer) override;
    void notifyUnlinkedFrom(const QUuid& otherId, int layer) override;
    int emitChangeSignals(int groups) override;
    // The default look from the document's styles, undoably; outside a
    // document white with black text in the circle shape.
    void fetchSettings(Node* documentNode) override;
    void applyStyleTitleAlignment();
    // The default shape of the idea's kind: a placeholder picture for an
    // image idea; for a text idea the idea-map style's stored shape, else the
    // one it names; for the other kinds the kind's own shape. A circle stands
    // in for a name the library lacks; without even that the idea is left
    // as it is (logged). With takeDefaultSize a non-image idea then takes the
    // program's default idea size; otherwise it keeps its own, as a pasted
    // idea does.
    void useDefaultShape(bool takeDefaultSize = false);
    // A local file link under the folder (a prefix of its path, separators
    // native) is stored relative to it.
    void makePathsRelative(const QString& folder) override;
    // The replay list: every stored value of every part, whatever the kind.
    void appendCreationOps(QList<NodeOp*>& ops) override;
    // Fills target from source through target's undoable setters; layer
    // lists of different lengths give every target layer source's layer 0.
    static void copyIdeaFrom(IdeaNode* target, const IdeaNode* source);
    // Every idea linked to this one on the layer, reference links and links
    // hidden there passed over.
    IdeaNodeNeighbourConstIterator neighbourIdeaConstIterator(int layer) const;
    // Transforms; scaling and mirroring leave a locked idea alone.
    void scaleMatrix(double factor);
    void mirrorHorizontally();
    void mirrorVertically();
    void rotateMatrix(double degrees);
    // Turns the subtree on the layer by angle (radians) about centre when
    // angle is not 0, then shifts it by offset.
    void moveSubtreeBy(int layer, const UIUtil::Vec2D& centre, double angle, const UIUtil::Vec2D& offset,
                       bool quiet);
    bool isRotationCenter(int layer) const;
    // Actions: the kind's action (a hyperlink opens its link, the others
    // ask the views for their editor or list) and the menu texts.
    void doAction(int layer, const QUuid& originator);
    QString doActionText() const;
    void editAction(int layer, const QUuid& originator);
    QString editActionText() const;
    void closeAction(int layer, const QUuid& originator);
    void editBodyTextAction(int layer);
    void announceLinkComplete(int layer);
    void requestRotationCenter(int layer);
    bool usesCitations() const;

    // The canvas that follows this idea's visibility, collapsing and asks to
    // be the rotation centre (canvasnodeplacement.cpp): it hears them
    // before the signals' listeners. None until a canvas joins the idea.
    CanvasNode* followingCanvas() const;

signals:
    void typeConverted();
    void setAsRotationCenter(const QUuid& id, int layer);
    void subtreeCollapsedChanged(const QUuid& id, int layer, bool collapsed);
    void useAutomaticFillColorChanged(const QUuid& id, bool use);
    void useAutomaticTextColorChanged(const QUuid& id, bool use);
    void useAutomaticLineColorChanged(const QUuid& id, bool use);
    void rectChanged(const QUuid& id, int layer, const QRectF& rect);
    void movedTo(const QUuid& id, int layer, const Orbel::UIUtil::Vec2D& position);
    void movedBy(const QUuid& id, int layer, const Orbel::UIUtil::Vec2D& shift);
    void lastDownLinkNodeMoved(const QUuid& id, int layer);
    void firstDownLinkNodeMoved(const QUuid& id, int layer);
    void zChanged(const QUuid& id, int layer, double z);
    void scaleChanged(const QUuid& id, double scale);
    void vxyChanged(const QUuid& id, double vx, double vy);
    void shapeIdChanged(const QUuid& id, const QUuid& shapeNodeId);
    void shapeNameChanged(const QUuid& id, const QString& name);
    void titleLocationChanged(const QUuid& id, int location);
    void isCentralChanged(const QUuid& id, int layer, bool central);
    void subtreeLayoutChanged(const QUuid& id, int layer, int layout);
    void priorityChanged(const QUuid& id, int layer, int priority);
    void levelChanged(const QUuid& id, int layer, int level);
    void headingIdChanged(const QUuid& id, int layer, const QString& headingId);
    // The flag and the has-separate-title flag both set.
    void showInTOCChanged(const QUuid& id, bool show);
    void showTitleInTextViewChanged(const QUuid& id, int layer, bool show);
    void hasSeparateTitleChanged(const QUuid& id, bool separate);
    void taskDoneChanged(const QUuid& id, bool done);
    void statusChanged(const QUuid& id, int status);
    void orientationChanged(const QUuid& id, int layer, int orientation);
    void wMatrixChanged(const QUuid& id, const QTransform& matrix);
    void fitTitleChanged(const QUuid& id, Orbel::Global::Enums::FitTitleOption option);
    void examPointsChanged(const QUuid& id, int points);
    void requiredWordCountChanged(const QUuid& id, int layer, int count);
    void remainingSecondsChanged(int seconds);
    void linkComplete(const QUuid& id, int layer);
    void referencedNodeIdsChanged(const QUuid& id, int layer);
    void doActionSignal(const QUuid& id, int layer, const QUuid& originator);
    void editActionSignal(const QUuid& id, int layer, const QUuid& originator);
    void closeActionSignal(const QUuid& id, int layer, const QUuid& originator);
    void setSafeActionSignal(const QUuid& id, int layer);
    void editBodyTextActionSignal(const QUuid& id, int layer);
    void urlChanged(const QUrl& url);
    void fileContainedChanged(bool contained);
    void fileBlobChanged(const QByteArray& blob);
    void previewChanged(const QImage& preview);
    void textChanged(const QString& text);
    void phrasePathChanged(const QString& path);
    void wordCountChanged(const QUuid& id, int words);
    void subtreeWordCountChanged(const QUuid& id, int layer, int words);
    void tocIdeaListChanged(const QUuid& id, int layer);
    void bibIdeaListChanged(const QUuid& id, int layer);
    void bibContentsChanged(const QUuid& id, int layer);
    void refTypeChanged(const QUuid& id, Orbel::BibRefLib::BibUtils::RefType type);
    void refFieldValueChanged(const QUuid& id, Orbel::BibRefLib::BibUtils::FieldType field, const QVariant& value);
    void tableChanged();
    void tableNoChanged(const QUuid& id, int layer, int number);
    void tableSetChanged(const QUuid& id, int set);
    void lotIdeaListChanged(const QUuid& id, int layer);
    void lotContentsChanged(const QUuid& id, int layer);
    void captionChanged(const QUuid& id, const QString& caption);
    void printSizeChanged(const QUuid& id, const QSize& size);
    void imageChanged(const QUuid& id, const QImage& image);
    void movieChanged(const QUuid& id, const QByteArray& movie);
    void imageSetChanged(const QUuid& id, int set);
    void frameWidthChanged(const QUuid& id, int width);
    void imageNoChanged(const QUuid& id, int layer, int number);
    void loiIdeaListChanged(const QUuid& id, int layer);
    void loiContentsChanged(const QUuid& id, int layer);

public slots:
    // The undoable setters, the kinds' content and the upkeep of the idea
    // tree fill these slots in; until then those do nothing.
    void setExamPoints(int points);
    void normalizeRequiredWordCounts(int layer);
    void handleIncludeLabelNumbersInTextChanged(bool include);
    void updateSpelling() override;
    void handleLinkNodeMoved(const QUuid& linkId, int layer);
    void handleLinkNodeIsReferenceChanged(const QUuid& linkId, int layer, bool reference);
    void handleSiblingRegistered(const QUuid& siblingId);
    void handleSiblingDeleted(const QUuid& siblingId);
    void handleSiblingTitleChanged(const QUuid& siblingId, const QString& title);
    void handleSiblingContentsChanged(const QUuid& siblingId);
    void handleSiblingReferencedNodeIdsChanged(const QUuid& siblingId, int layer);
    void handleDefaultIdeaFillColorChanged(const QColor& color);
    void handleDefaultIdeaTextColorChanged(const QColor& color);
    void handleDefaultIdeaFontChanged(const QFont& font);
    void handleDefaultIdeaShapeUuidChanged(const QUuid& shapeId);
    void handleDefaultIdeaShapeNameChanged(const QString& name);
    void handleDefaultIdeaTitleAlignmentChanged(int alignment);
    void handleFillColorPaletteChanged();
    void handleTextColorPaletteChanged();
    void handleLineColorPaletteChanged();
    void handleIdeaColorAlgorithmChanged(int algorithm);
    void handleIdeaStatusMarkerChanged(int marker, const QString& text, const QString& fileName);
    void handleIdeaStatusMarkerTextChanged(int marker, const QString& text);
    void handleIdeaStatusMarkerFileNameChanged(int marker, const QString& fileName);
    void handleParentNodeChanged(int flags);
    void setURL(const QUrl& url);
    void setFileContained(bool contained);
    void setFileBlob(const QByteArray& blob);
    void setPreview(const QImage& preview);
    void setText(const QString& text);
    void setPhrasePath(const QString& path);
    void handleTextDocumentChanged();
    void handleTextCursorChanged(bool before, int position, int anchor);
    void recalculateTreeWordCount(int layer);
    void handleBibBibRefChanged(const QUuid& ideaId);
    bool updateCachedConnectedBibRefIds(int layer);
    bool updateCachedBibTable(int layer);
    void setTableXML(const QString& xml);
    void setTableNo(int layer, int number);
    void setTableSet(int set);
    void handleTableContentsChanged();
    void handleTableDecorationChanged();
    void handleTableWordCountChanged();
    void handleTableChanged(const QString& text);
    void handleTableBeginMacro(const QString& text);
    void handleTableEndMacro();
    bool updateCachedListOfTablesTables();
    bool updateCachedListOfTablesTable(int layer);
    void setCaption(const QString& caption);
    void setPrintSize(const QSize& size);
    void setImage(const QImage& image);
    void setImageSet(int set);
    void setFrameWidth(int width);
    void setMovie(const QByteArray& movie);
    bool updateCachedListOfImagesTables();
    bool updateCachedListOfImagesTable(int layer);

private:
    // Its undo gives back the stored priority a central idea hides.
    friend class IdeaNodeCentralIdeaOp;
    // Joins an idea by setting m_followingCanvas.
    friend class CanvasNode;

    // Stores the full subtree count of this idea and of every idea below it
    // on the layer, from one walk that meets each idea once, adding each to
    // stored; throws, storing nothing, when the walk meets an idea twice.
    void storeSubtreeWordCounts(int layer, Util::UuidSet& stored);
    // Counts the words of every idea below this one on the layer and stores
    // each subtree's sum; false, with a warning naming the caller, when the
    // tree is damaged.
    bool recountSubtreeWordCounts(int layer, const char* caller);

    // What a list idea follows of the kind it lists: the kind, its number
    // and set signals and the list's refresh of every layer.
    struct ListedKind
    {
        int kind;
        void (IdeaNode::*numberChanged)(const QUuid&, int, int);
        void (IdeaNode::*setChanged)(const QUuid&, int);
        bool (IdeaNode::*refreshAll)();
    };
    // Connects a sibling that a list idea lists (or a text that may cite
    // one) and refreshes the list.
    void followListedSibling(IdeaNode* other, const ListedKind& listed);
    void initialise(bool standAlone);
    // Grows the idea's own per-layer lists (not the drawable node's).
    void growIdeaLists(int count);
    // The idea's own values of the layer, recorded so that undoing the
    // layer's deletion puts them back (ideanodelayers.cpp).
    void pushIdeaLayerStateOps(int layer);
    // updateWordCount with propagation while the idea is active; a damaged
    // tree is logged, never thrown out of a setter.
    void recountWords();
    void afterTitleEdit() override;
    int storedLevel(int layer) const;
    int storedPriority(int layer) const;
    void markHeadingIdStale(int layer);
    // setFirstItemLink and setLastItemLink.
    void markItemLink(int layer, LinkNode* link, bool first);
    // Emits only while active; a zero change is not reported.
    void announce(int flags);
    // Whether rectChanged, movedTo or movedBy can reach a receiver.
    bool moveSignalsMayBeHeard() const;
    // Whether rectChanged or movedBy can, once one of the three can.
    bool placeDetailsMayBeHeard() const;
    // placeChild's routines for this idea's layout; the side mode of a list
    // is a ListSide value of ideanodeplacement.cpp.
    void placeChildInTree(IdeaNode* child, IdeaNode* sibling, int layer, bool horizontal, bool mirrored);
    void placeChildInListOrChain(IdeaNode* child, IdeaNode* sibling, int layer, int sideMode);
    void placeChildInCircularChain(IdeaNode* child, IdeaNode* sibling, int layer, bool clockwise);
    void placeChildInStar(IdeaNode* child, IdeaNode* sibling, int layer);
    void placeChildInSidewaysOrSandwich(IdeaNode* child, IdeaNode* sibling, int layer, bool sideways);

    int m_kind;
    int m_placeBlindReceivers = 0;
    // Next to the kind, which every walk over the ideas reads (the type and
    // the title ask for it): a selection change asks whether the idea has a
    // shape, for thousands of ideas at once after find all.
    QPointer<ShapeLib::Shape> m_shape;
    // Per-layer lists, one entry per layer.
    QList<Util::HeadingId> m_headingIds;
    QList<bool> m_headingIdStale;
    QList<QList<QUuid>> m_referencedNodeIds;
    QList<bool> m_central;
    QList<int> m_priorities;
    QList<int> m_levels;
    QList<int> m_orientations;
    QList<int> m_subtreeLayouts;
    QList<bool> m_showTitleInTextView;
    QList<int> m_subtreeWordCounts;
    QList<IdeaLayerPosition> m_positions;
    // Scratch of the automatic layouts; (0,0) outside an arrangement. Next
    // to the stored positions: nested arrangements read both of every idea
    // below them at every level.
    UIUtil::Vec2D m_layoutPosition;
    QList<UIUtil::Vec2D> m_circleCentres;
    QList<int> m_requiredWordCounts;
    QList<QList<QUuid>> m_connectedRefIds;
    // The per-layer tables of a bibliography, a list of images and a list
    // of tables; only ideas of those kinds fill them.
    QList<CitationTable> m_bibTables;
    QList<CitationTable> m_listOfImagesTables;
    QList<CitationTable> m_listOfTablesTables;
    QList<int> m_tableNumbers;
    QList<int> m_imageNumbers;

    bool m_useAutomaticFillColor = true;
    bool m_useAutomaticTextColor = true;
    bool m_useAutomaticLineColor = true;
    int m_titleLocation = Global::Enums::TitleOnTop;
    int m_fitTitle = Global::Enums::AdjustShape;
    bool m_showInTOC = true;
    bool m_hasSeparateTitle = true;
    bool m_taskDone = false;
    int m_status = 0;
    int m_examPoints = 0;
    QString m_shapeName;
    QUuid m_shapeNodeId;
    QTransform m_wMatrix{ 100.0, 0.0, 0.0, 100.0, 0.0, 0.0 };
    QSizeF m_cachedTitleShapeSize;
    int m_printPageNo = 0;
    int m_printPageBreaks = 0;
    int m_remainingSeconds = 0;
    double m_pendingCircleCentreRotation = 0.0;
    // Size and shape fitting (the shape itself stands by the kind).
    double m_cachedShapeRadius = 0.0;
    // Content caches (ideanodecontent.cpp): filled on first use.
    mutable QString m_cachedTypeLabel;
    mutable QPixmap m_cachedKindPixmap;
    // Word counts.
    int m_wordCount = 0;
    int m_titleWordCount = 0;
    int m_bodyWordCount = 0;
    int m_captionWordCount = 0;
    // Text content.
    QString m_text;
    // Whether m_text holds an anchor's opening "<a": searched once per body.
    bool m_storedTextMayHoldAnchors = false;
    QString m_phrasePath;
    QPointer<UIUtil::TextDocumentRC> m_textDocument;
    // The live document's HTML as last seen: the base of the next patch.
    QString m_lastDocumentHtml;
    // The links to ideas in the body at its last change.
    QList<UIUtil::UuidAnchorTag> m_bodyAnchors;
    // Set while setText_p hands the body to the live document, whose change
    // notice is then no edit of its own.
    bool m_settingText = false;
    // The plain text of the stored body, kept until the body changes: titles
    // shown from the body and word counts ask for it often.
    mutable QString m_storedPlainText;
    mutable bool m_storedPlainTextValid = false;
    // Image, reference and table content.
    QString m_caption;
    // Decoded on first use from the bytes below.
    mutable QImage m_image;
    // A read picture not yet decoded, and its format; the document's
    // resource of the picture may wait on the same bytes.
    mutable QByteArray m_encodedImage;
    mutable QString m_encodedImageFormat;
    mutable bool m_encodedImageRegistered = false;
    void decodeEncodedImage() const;
    QByteArray m_movie;
    QSize m_printSize{ -1, -1 };
    int m_imageSet = 0;
    int m_frameWidth = 0;
    double m_printScale = 1.0;
    // Not stored: written by each preparation of the text view, made on
    // the first write; a read before it answers the untouched values.
    struct TextViewCache
    {
        QString headingHtml;
        QString contentHtml;
        QString title;
        QString plainText;
        bool showHeading = true;
        bool contentReady = true;
    };
    const TextViewCache& textViewCache() const;
    TextViewCache& writableTextViewCache();
    std::unique_ptr<TextViewCache> m_textViewCache;
    // A new idea is an article until told otherwise.
    BibRefLib::BibRefStruct m_bibRef = [] {
        BibRefLib::BibRefStruct record;
        record.setRefType(1);
        return record;
    }();
    // Records the live table's text as one "change table" step, unless it
    // is the text kept already.
    void recordTableChange(const QString& text);

    QString m_tableXML;
    int m_storedTableWords = -1;
    QPointer<TableInterface> m_table;
    int m_tableSetIndex = 0;
    // Inside the live table's own macros a change is only noted; the step
    // is recorded once, when the outermost macro closes. A step holds two
    // whole table texts, so one per cell of a many-cell edit would cost the
    // square of the table's size.
    int m_tableMacroDepth = 0;
    bool m_tableChangeNoted = false;
    // The idea itself has the live table read a text: what the table
    // reports meanwhile (its groups, the values it calculates) is no edit.
    bool m_readingTable = false;
    QString m_notedTableChangeText;
    // Hyperlink content.
    QUrl m_url;
    bool m_fileContained = false;
    QByteArray m_fileBlob;
    QImage m_preview;
    // See followingCanvas().
    QPointer<CanvasNode> m_followingCanvas;
};

// The node as an idea when its type holds every idea bit, or none.
IdeaNode* ideaNodeCast(Node* node);
const IdeaNode* constIdeaNodeCast(const Node* node);

// A new table idea under parent on the layer at the position, also shown on
// every Tables layer, in one undo step; none without a parent or when it
// cannot be made (ideanodetabledata.cpp).
IdeaNode* addTableIdea(Node* parent, int layer, const UIUtil::Vec2D& position);

// Reference and bibliography ideas (ideanodereferencedata.cpp,
// ideanodebibliography.cpp), each in one undo step; none without a parent
// or when the idea cannot be made. A new reference idea goes to the
// References layers when the parent has any (and is hidden on the others);
// a new bibliography idea is titled by the bibliography style.
IdeaNode* addReferenceIdea(Node* parent, int layer, const UIUtil::Vec2D& position);
IdeaNode* addBibliographyIdea(Node* parent, int layer, const UIUtil::Vec2D& position);

// Image ideas (ideanodeimage.cpp). A new image idea under parent on the
// layer at the position, also shown on every Images layer, in one undo step
// "add image idea"; its title is made unique among the image ideas there
// ("Photo", "Photo (1)", "Photo (2)" ...). None without a parent or when it
// cannot be made.
IdeaNode* addImageIdea(Node* parent, int layer, const UIUtil::Vec2D& position, const QString& title);
// As addImageIdea ("image" for an empty title), then given the picture and
// the placeholder shape that draws it, each in a step of its own.
IdeaNode* addImageIdeaWithImage(Node* parent, int layer, const UIUtil::Vec2D& position, const QImage& picture,
                                const QString& title);
// The same with the bytes of an animated picture ("animation" for an empty
// title).
IdeaNode* addMovieIdea(Node* parent, int layer, const UIUtil::Vec2D& position, const QByteArray& movie,
                       const QString& title);

// The line style a subtree layout gives the links to its children:
// flowchart for the tree, sideways and sandwich layouts, polygon otherwise.
int linkLineStyleForLayout(int layout);

// Hyperlink ideas (ideanodehyperlink.cpp): a new hyperlink idea under
// parent as createIdeaUndoable makes it, in one undo step "add hyperlink
// idea"; none without a parent.
IdeaNode* addHyperlinkIdea(Node* parent, int layer, const UIUtil::Vec2D& position);

// Heading numbers (ideanodeheadings.cpp).
// The numbering of the node's document's text view style; the default one
// without document settings or text view style.
Util::HeadingIdStyle headingIdStyle(const Node* node);

// Table-of-contents ideas (ideanodetoc.cpp): a new table-of-contents idea
// under parent as createIdeaUndoable makes it, in one undo step "add table
// of contents idea"; none without a parent.
IdeaNode* addTableOfContentsIdea(Node* parent, int layer, const UIUtil::Vec2D& position);

// List ideas (ideanodelists.cpp): a new list-of-images or list-of-tables
// idea under parent as createIdeaUndoable makes it, titled "List of Images"
// or "List of Tables", in one undo step; none without a parent.
IdeaNode* addListOfImagesIdea(Node* parent, int layer, const UIUtil::Vec2D& position);
IdeaNode* addListOfTablesIdea(Node* parent, int layer, const UIUtil::Vec2D& position);

} // namespace Orbel::Document
