/*
 * Supplies the do-nothing half of a visitor: empty handler bodies, so that an actor overrides just
 * the operations it cares about. An operation's accept() picks the handler, and the call lands in
 * the actor's override or, without one, in the empty body here. No body forwards to another, so
 * there is no catch-all: an operation whose handler is not overridden passes unnoticed. The bodies
 * keep no state and can run in any order.
 */
#include "model/ops/documentopactor.h"

namespace Orbel::Document {

// Defined out of line as the first such virtual of the class, it gives compilers that follow the
// Itanium C++ ABI one place to emit the vtable: the object file of this source.
DocumentOpActor::~DocumentOpActor() = default;

// The parameter is unnamed, here and below, because the body does not use it; a name would bring
// unused-parameter warnings. The operation classes are merely declared at this point, so a body
// that read from its operation would first need the header of that class.
void DocumentOpActor::handleNodeNopOp(NodeNopOp*)
{
}

// Document-wide properties have one operation class and one handler apiece. An actor that follows
// them as a group has to override each, as a change of the author, say, does not reach the handler
// for the title.
void DocumentOpActor::handleDocumentAccessibleChangeOp(DocumentAccessibleChangeOp*)
{
}

void DocumentOpActor::handleDocumentLanguageChangeOp(DocumentLanguageChangeOp*)
{
}

void DocumentOpActor::handleDocumentEncodingChangeOp(DocumentEncodingChangeOp*)
{
}

void DocumentOpActor::handleDocumentAuthorChangeOp(DocumentAuthorChangeOp*)
{
}

void DocumentOpActor::handleDocumentPriorityChangeOp(DocumentPriorityChangeOp*)
{
}

void DocumentOpActor::handleDocumentCategoriesChangeOp(DocumentCategoriesChangeOp*)
{
}

void DocumentOpActor::handleDocumentTagsChangeOp(DocumentTagsChangeOp*)
{
}

void DocumentOpActor::handleDocumentNotesChangeOp(DocumentNotesChangeOp*)
{
}

void DocumentOpActor::handleDocumentTitleChangeOp(DocumentTitleChangeOp*)
{
}

// Each handler has a name of its own, so a mistyped name in an actor declares a new function while
// this empty body goes on running. Marking the actor's functions with override turns that slip
// into a compile error.
void DocumentOpActor::handleNodeIdOp(NodeIdOp*)
{
}

void DocumentOpActor::handleNodeNameOp(NodeNameOp*)
{
}

void DocumentOpActor::handleNodeStateOp(NodeStateOp*)
{
}

void DocumentOpActor::handleNodeBlockSignalsOp(NodeBlockSignalsOp*)
{
}

// Creating, deleting and orphaning a child are three operations with a handler each. An actor that
// keeps track of children needs all three, or its picture goes stale.
void DocumentOpActor::handleNodeCreateChildOp(NodeCreateChildOp*)
{
}

void DocumentOpActor::handleNodeDeleteChildOp(NodeDeleteChildOp*)
{
}

void DocumentOpActor::handleNodeOrphanChildOp(NodeOrphanChildOp*)
{
}

void DocumentOpActor::handleNodeSetAllCoordsOp(NodeSetAllCoordsOp*)
{
}

// Connecting and disconnecting arrive separately; an actor that counts connections must override
// this together with handleNodeDisconnectFromOp.
void DocumentOpActor::handleNodeConnectToOp(NodeConnectToOp*)
{
}

void DocumentOpActor::handleNodeDisconnectFromOp(NodeDisconnectFromOp*)
{
}

// An override here sees shapes made from a type name; those made from a string list go to the next
// handler.
void DocumentOpActor::handleShapeNodeMakeShapeFromTypeNameOp(ShapeNodeMakeShapeFromTypeNameOp*)
{
}

void DocumentOpActor::handleShapeNodeMakeShapeFromStringListOp(ShapeNodeMakeShapeFromStringListOp*)
{
}

void DocumentOpActor::handleBlobNodeBlobOp(BlobNodeBlobOp*)
{
}

void DocumentOpActor::handleDocumentStyleChangeOp(DocumentStyleChangeOp*)
{
}

void DocumentOpActor::handleDocumentPrintSettingsChangeOp(DocumentPrintSettingsChangeOp*)
{
}

void DocumentOpActor::handleLayeredNodeInsertLayerOp(LayeredNodeInsertLayerOp*)
{
}

void DocumentOpActor::handleLayeredNodeDeleteLayerOp(LayeredNodeDeleteLayerOp*)
{
}

void DocumentOpActor::handleLayeredNodeSetLayerNameOp(LayeredNodeSetLayerNameOp*)
{
}

void DocumentOpActor::handleLayeredNodeSetLayerTypeOp(LayeredNodeSetLayerTypeOp*)
{
}

void DocumentOpActor::handleDrawableNodeTitleOp(DrawableNodeTitleOp*)
{
}

// Line, fill and text colour are told apart by class, so an actor that treats them alike still
// overrides three handlers, best with one helper behind them.
void DocumentOpActor::handleDrawableNodeLineColorOp(DrawableNodeLineColorOp*)
{
}

void DocumentOpActor::handleDrawableNodeFillColorOp(DrawableNodeFillColorOp*)
{
}

void DocumentOpActor::handleDrawableNodeTextColorOp(DrawableNodeTextColorOp*)
{
}

void DocumentOpActor::handleDrawableNodeLineWidthOp(DrawableNodeLineWidthOp*)
{
}

void DocumentOpActor::handleDrawableNodeFillStyleOp(DrawableNodeFillStyleOp*)
{
}

void DocumentOpActor::handleDrawableNodeFontOp(DrawableNodeFontOp*)
{
}

void DocumentOpActor::handleDrawableNodeShowInTextViewOp(DrawableNodeShowInTextViewOp*)
{
}

void DocumentOpActor::handleDrawableNodeIsStyleOp(DrawableNodeIsStyleOp*)
{
}

void DocumentOpActor::handleDrawableNodeIsLockedOp(DrawableNodeIsLockedOp*)
{
}

void DocumentOpActor::handleDrawableNodeTipOp(DrawableNodeTipOp*)
{
}

void DocumentOpActor::handleDrawableNodeVisibleOp(DrawableNodeVisibleOp*)
{
}

void DocumentOpActor::handleDrawableNodeCollapsedOp(DrawableNodeCollapsedOp*)
{
}

// The added, modified and visited dates are separate operations, so an override for one hears
// nothing of the other two.
void DocumentOpActor::handleDrawableNodeDateAddedOp(DrawableNodeDateAddedOp*)
{
}

void DocumentOpActor::handleDrawableNodeDateModifiedOp(DrawableNodeDateModifiedOp*)
{
}

void DocumentOpActor::handleDrawableNodeDateVisitedOp(DrawableNodeDateVisitedOp*)
{
}

void DocumentOpActor::handleDrawableNodeNeighbourListOp(DrawableNodeNeighbourListOp*)
{
}

void DocumentOpActor::handleDrawableNodePenStyleOp(DrawableNodePenStyleOp*)
{
}

// Linking is half of a pair: without handleDrawableNodeUnlinkOp as well, an actor that mirrors
// links would keep those already taken away.
void DocumentOpActor::handleDrawableNodeLinkOp(DrawableNodeLinkOp*)
{
}

void DocumentOpActor::handleDrawableNodeUnlinkOp(DrawableNodeUnlinkOp*)
{
}

void DocumentOpActor::handleCanvasNodeColorOp(CanvasNodeColorOp*)
{
}

void DocumentOpActor::handleCanvasNodeImageAlignmentOp(CanvasNodeImageAlignmentOp*)
{
}

void DocumentOpActor::handleCanvasNodeImageOp(CanvasNodeImageOp*)
{
}

void DocumentOpActor::handleCanvasNodeGridVisibilityOp(CanvasNodeGridVisibilityOp*)
{
}

void DocumentOpActor::handleCanvasNodeGridColorOp(CanvasNodeGridColorOp*)
{
}

void DocumentOpActor::handleCanvasNodeGridLineDistanceOp(CanvasNodeGridLineDistanceOp*)
{
}

void DocumentOpActor::handleCanvasNodeGridLineWidthOp(CanvasNodeGridLineWidthOp*)
{
}

void DocumentOpActor::handleCanvasNodeSnapToGridOp(CanvasNodeSnapToGridOp*)
{
}

void DocumentOpActor::handleCanvasNodeRotationCenterIdeaIdOp(CanvasNodeRotationCenterIdeaIdOp*)
{
}

void DocumentOpActor::handleIdeaNodeXYOp(IdeaNodeXYOp*)
{
}

void DocumentOpActor::handleIdeaNodeConvertOp(IdeaNodeConvertOp*)
{
}

void DocumentOpActor::handleIdeaNodeShapeNodeIdOp(IdeaNodeShapeNodeIdOp*)
{
}

void DocumentOpActor::handleIdeaNodeShapeNameOp(IdeaNodeShapeNameOp*)
{
}

// The automatic-colour switches of ideas do not pass through the handleDrawableNode colour
// handlers. An actor concerned with how an idea is coloured may need both sets.
void DocumentOpActor::handleIdeaNodeUseAutomaticFillColorOp(IdeaNodeUseAutomaticFillColorOp*)
{
}

void DocumentOpActor::handleIdeaNodeUseAutomaticTextColorOp(IdeaNodeUseAutomaticTextColorOp*)
{
}

void DocumentOpActor::handleIdeaNodeUseAutomaticLineColorOp(IdeaNodeUseAutomaticLineColorOp*)
{
}

void DocumentOpActor::handleIdeaNodeCentralIdeaOp(IdeaNodeCentralIdeaOp*)
{
}

void DocumentOpActor::handleIdeaNodeSubtreeLayoutOp(IdeaNodeSubtreeLayoutOp*)
{
}

void DocumentOpActor::handleIdeaNodePriorityOp(IdeaNodePriorityOp*)
{
}

void DocumentOpActor::handleIdeaNodeExamPointsOp(IdeaNodeExamPointsOp*)
{
}

void DocumentOpActor::handleIdeaNodeRequiredWordCountOp(IdeaNodeRequiredWordCountOp*)
{
}

void DocumentOpActor::handleIdeaNodeOrientationOp(IdeaNodeOrientationOp*)
{
}

void DocumentOpActor::handleIdeaNodeLevelOp(IdeaNodeLevelOp*)
{
}

void DocumentOpActor::handleIdeaNodeTitleLocationOp(IdeaNodeTitleLocationOp*)
{
}

void DocumentOpActor::handleIdeaNodeShowInTOCOp(IdeaNodeShowInTOCOp*)
{
}

void DocumentOpActor::handleIdeaNodeShowTitleInTextViewOp(IdeaNodeShowTitleInTextViewOp*)
{
}

void DocumentOpActor::handleIdeaNodeHasSeparateTitleOp(IdeaNodeHasSeparateTitleOp*)
{
}

void DocumentOpActor::handleIdeaNodeTaskDoneOp(IdeaNodeTaskDoneOp*)
{
}

void DocumentOpActor::handleIdeaNodeStatusOp(IdeaNodeStatusOp*)
{
}

void DocumentOpActor::handleIdeaNodeZOp(IdeaNodeZOp*)
{
}

void DocumentOpActor::handleIdeaNodeWMatrixOp(IdeaNodeWMatrixOp*)
{
}

void DocumentOpActor::handleIdeaNodeFitTitleToShapeOp(IdeaNodeFitTitleToShapeOp*)
{
}

void DocumentOpActor::handleIdeaNodeCircleCentreOp(IdeaNodeCircleCentreOp*)
{
}

void DocumentOpActor::handleLinkNodeDirectionOp(LinkNodeDirectionOp*)
{
}

void DocumentOpActor::handleLinkNodeArrowStyleOp(LinkNodeArrowStyleOp*)
{
}

void DocumentOpActor::handleLinkNodeLineStyleOp(LinkNodeLineStyleOp*)
{
}

void DocumentOpActor::handleLinkNodeLineColorAlgorithmOp(LinkNodeLineColorAlgorithmOp*)
{
}

void DocumentOpActor::handleLinkNodeLineWidthStyleOp(LinkNodeLineWidthStyleOp*)
{
}

void DocumentOpActor::handleLinkNodeReferenceOp(LinkNodeReferenceOp*)
{
}

void DocumentOpActor::handleLinkNodePointsOp(LinkNodePointsOp*)
{
}

void DocumentOpActor::handleLinkNodeLastDownLinkOp(LinkNodeLastDownLinkOp*)
{
}

// Ideas have a title location handler too, but the two take pointers to different classes. One
// override cannot serve both; shared work belongs in a helper that each calls.
void DocumentOpActor::handleLinkNodeTitleLocationOp(LinkNodeTitleLocationOp*)
{
}

void DocumentOpActor::handleLinkNodeTitleFillColorAlgorithmOp(LinkNodeTitleFillColorAlgorithmOp*)
{
}

void DocumentOpActor::handleLinkNodeTitleTextColorAlgorithmOp(LinkNodeTitleTextColorAlgorithmOp*)
{
}

void DocumentOpActor::handleLinkNodeDefaultShapeOp(LinkNodeDefaultShapeOp*)
{
}

void DocumentOpActor::handleLinkNodeFirstDownLinkOp(LinkNodeFirstDownLinkOp*)
{
}

void DocumentOpActor::handleLinkNodeFromIdeaOp(LinkNodeFromIdeaOp*)
{
}

// Content operations of ideas.

void DocumentOpActor::handleHyperlinkNodeURLOp(HyperlinkNodeURLOp*)
{
}

void DocumentOpActor::handleHyperlinkNodeFileContainedOp(HyperlinkNodeFileContainedOp*)
{
}

// Distinct from handleBlobNodeBlobOp: an actor that gathers blobs from operations has to override
// both.
void DocumentOpActor::handleHyperlinkNodeBlobOp(HyperlinkNodeBlobOp*)
{
}

void DocumentOpActor::handleHyperlinkNodePreviewOp(HyperlinkNodePreviewOp*)
{
}

void DocumentOpActor::handleBibRefRefTypeOp(BibRefRefTypeOp*)
{
}

void DocumentOpActor::handleBibRefFieldValueOp(BibRefFieldValueOp*)
{
}

void DocumentOpActor::handleImageNodeImageCaptionOp(ImageNodeImageCaptionOp*)
{
}

// ImageNodeImageSetOp has its own handler, so an actor that watches for changed pictures should
// not rely on this one alone.
void DocumentOpActor::handleImageNodeImageOp(ImageNodeImageOp*)
{
}

void DocumentOpActor::handleImageNodeImagePrintSizeOp(ImageNodeImagePrintSizeOp*)
{
}

void DocumentOpActor::handleImageNodeImageSetOp(ImageNodeImageSetOp*)
{
}

void DocumentOpActor::handleImageNodeImageFrameWidthOp(ImageNodeImageFrameWidthOp*)
{
}

void DocumentOpActor::handleImageNodeMovieOp(ImageNodeMovieOp*)
{
}

// Table changes come as three classes: XML, set and patch. Overriding this handler alone leaves
// the set and patch operations unnoticed.
void DocumentOpActor::handleTableNodeTableXMLOp(TableNodeTableXMLOp*)
{
}

void DocumentOpActor::handleTableNodeTableSetOp(TableNodeTableSetOp*)
{
}

void DocumentOpActor::handleTableNodeTablePatchOp(TableNodeTablePatchOp*)
{
}

void DocumentOpActor::handleTextNodeTextOp(TextNodeTextOp*)
{
}

void DocumentOpActor::handleTextNodePhrasePathOp(TextNodePhrasePathOp*)
{
}

// A patch is not turned into a TextNodeTextOp on its way here, so an actor that follows text
// overrides this as well as handleTextNodeTextOp.
void DocumentOpActor::handleTextNodeTextPatchOp(TextNodeTextPatchOp*)
{
}

} // namespace Orbel::Document
