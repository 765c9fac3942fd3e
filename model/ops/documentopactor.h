/*
 * Declares the visitor interface through which code can act on an operation by its exact class
 * without casting. The caller passes an actor to DocumentOp::accept, which calls back the handler
 * for that class. Handlers return nothing, so an actor that works out a result keeps it in its own
 * members for the caller to read afterwards. The base class holds no data, which leaves it to the
 * actor whether one object can serve several operations in turn.
 */
#pragma once

namespace Orbel::Document {

// Declarations are enough because the handlers take pointers, and they spare users of this header
// the operation headers. An actor must include the header of each operation it looks into.
class DocumentPrintSettingsChangeOp;
class DocumentStyleChangeOp;
class NodeBlockSignalsOp;
class NodeConnectToOp;
class NodeCreateChildOp;
class NodeDeleteChildOp;
class NodeDisconnectFromOp;
class NodeIdOp;
class NodeNameOp;
class NodeNopOp;
class NodeOrphanChildOp;
class NodeSetAllCoordsOp;
class NodeStateOp;
class BlobNodeBlobOp;
class ShapeNodeMakeShapeFromStringListOp;
class ShapeNodeMakeShapeFromTypeNameOp;
class DrawableNodeCollapsedOp;
class DrawableNodeDateAddedOp;
class DrawableNodeDateModifiedOp;
class DrawableNodeDateVisitedOp;
class DrawableNodeFillColorOp;
class DrawableNodeFillStyleOp;
class DrawableNodeFontOp;
class DrawableNodeIsLockedOp;
class DrawableNodeIsStyleOp;
class DrawableNodeLineColorOp;
class DrawableNodeLineWidthOp;
class DrawableNodeLinkOp;
class DrawableNodeNeighbourListOp;
class DrawableNodePenStyleOp;
class DrawableNodeShowInTextViewOp;
class DrawableNodeTextColorOp;
class DrawableNodeTipOp;
class DrawableNodeTitleOp;
class DrawableNodeUnlinkOp;
class DrawableNodeVisibleOp;
class LayeredNodeDeleteLayerOp;
class LayeredNodeInsertLayerOp;
class LayeredNodeSetLayerNameOp;
class LayeredNodeSetLayerTypeOp;

// A visitor over operation classes: DocumentOp::accept calls the handler of
// the operation's own class. Each handler does nothing unless overridden.
class DocumentOpActor
{
public:
    // Virtual so that deleting an actor through a DocumentOpActor pointer runs the derived
    // destructor too.
    virtual ~DocumentOpActor();

    // The handlers are virtual but not pure, so existing actors go on compiling when one is added.
    // A new handler needs an empty body in the source file and an accept() in its operation class
    // that calls it.
    virtual void handleNodeNopOp(NodeNopOp* op);
    virtual void handleNodeIdOp(NodeIdOp* op);
    virtual void handleNodeNameOp(NodeNameOp* op);
    virtual void handleNodeStateOp(NodeStateOp* op);
    virtual void handleNodeBlockSignalsOp(NodeBlockSignalsOp* op);
    // The handler is given the operation alone, with no sign of whether it is being redone or
    // undone. An actor for which the direction matters, as with children created or deleted, must
    // learn it from its caller.
    virtual void handleNodeCreateChildOp(NodeCreateChildOp* op);
    virtual void handleNodeDeleteChildOp(NodeDeleteChildOp* op);
    virtual void handleNodeOrphanChildOp(NodeOrphanChildOp* op);
    virtual void handleNodeSetAllCoordsOp(NodeSetAllCoordsOp* op);
    virtual void handleNodeConnectToOp(NodeConnectToOp* op);
    virtual void handleNodeDisconnectFromOp(NodeDisconnectFromOp* op);
    virtual void handleShapeNodeMakeShapeFromTypeNameOp(ShapeNodeMakeShapeFromTypeNameOp* op);
    virtual void handleShapeNodeMakeShapeFromStringListOp(ShapeNodeMakeShapeFromStringListOp* op);
    virtual void handleBlobNodeBlobOp(BlobNodeBlobOp* op);
    virtual void handleDocumentStyleChangeOp(DocumentStyleChangeOp* op);
    virtual void handleDocumentPrintSettingsChangeOp(DocumentPrintSettingsChangeOp* op);
    virtual void handleLayeredNodeInsertLayerOp(LayeredNodeInsertLayerOp* op);
    virtual void handleLayeredNodeDeleteLayerOp(LayeredNodeDeleteLayerOp* op);
    virtual void handleLayeredNodeSetLayerNameOp(LayeredNodeSetLayerNameOp* op);
    virtual void handleLayeredNodeSetLayerTypeOp(LayeredNodeSetLayerTypeOp* op);
    // The pointer is not const, so an override can call methods that change the operation, not
    // just read it.
    virtual void handleDrawableNodeTitleOp(DrawableNodeTitleOp* op);
    virtual void handleDrawableNodeLineColorOp(DrawableNodeLineColorOp* op);
    virtual void handleDrawableNodeFillColorOp(DrawableNodeFillColorOp* op);
    virtual void handleDrawableNodeTextColorOp(DrawableNodeTextColorOp* op);
    virtual void handleDrawableNodeLineWidthOp(DrawableNodeLineWidthOp* op);
    virtual void handleDrawableNodeFillStyleOp(DrawableNodeFillStyleOp* op);
    virtual void handleDrawableNodeFontOp(DrawableNodeFontOp* op);
    virtual void handleDrawableNodeShowInTextViewOp(DrawableNodeShowInTextViewOp* op);
    virtual void handleDrawableNodeIsStyleOp(DrawableNodeIsStyleOp* op);
    virtual void handleDrawableNodeIsLockedOp(DrawableNodeIsLockedOp* op);
    virtual void handleDrawableNodeTipOp(DrawableNodeTipOp* op);
    virtual void handleDrawableNodeVisibleOp(DrawableNodeVisibleOp* op);
    virtual void handleDrawableNodeCollapsedOp(DrawableNodeCollapsedOp* op);
    virtual void handleDrawableNodeDateAddedOp(DrawableNodeDateAddedOp* op);
    virtual void handleDrawableNodeDateModifiedOp(DrawableNodeDateModifiedOp* op);
    virtual void handleDrawableNodeDateVisitedOp(DrawableNodeDateVisitedOp* op);
    virtual void handleDrawableNodeNeighbourListOp(DrawableNodeNeighbourListOp* op);
    virtual void handleDrawableNodePenStyleOp(DrawableNodePenStyleOp* op);
    virtual void handleDrawableNodeLinkOp(DrawableNodeLinkOp* op);
    virtual void handleDrawableNodeUnlinkOp(DrawableNodeUnlinkOp* op);
};

} // namespace Orbel::Document
