// Describing an idea as the operations that build it again, copying one idea
// onto another, and the neighbour iterators an idea hands out.

#include "model/idea/ideanode.h"

#include "model/bibref/bibutils.h"
#include "model/ops/bibreffieldvalueop.h"
#include "model/ops/bibrefreftypeop.h"
#include "model/ops/drawablenodedatemodifiedop.h"
#include "model/ops/hyperlinknodeblobop.h"
#include "model/ops/hyperlinknodefilecontainedop.h"
#include "model/ops/hyperlinknodepreviewop.h"
#include "model/ops/hyperlinknodeurlop.h"
#include "model/ops/ideanodecentralideaop.h"
#include "model/ops/ideanodecirclecentreop.h"
#include "model/ops/ideanodeconvertop.h"
#include "model/ops/ideanodeexampointsop.h"
#include "model/ops/ideanodefittitletoshapeop.h"
#include "model/ops/ideanodehasseparatetitleop.h"
#include "model/ops/ideanodeorientationop.h"
#include "model/ops/ideanoderequiredwordcountop.h"
#include "model/ops/ideanodeshapenameop.h"
#include "model/ops/ideanodeshapenodeidop.h"
#include "model/ops/ideanodeshowintocop.h"
#include "model/ops/ideanodeshowtitleintextviewop.h"
#include "model/ops/ideanodestatusop.h"
#include "model/ops/ideanodesubtreelayoutop.h"
#include "model/ops/ideanodetaskdoneop.h"
#include "model/ops/ideanodetitlelocationop.h"
#include "model/ops/ideanodeuseautomaticfillcolorop.h"
#include "model/ops/ideanodeuseautomaticlinecolorop.h"
#include "model/ops/ideanodeuseautomatictextcolorop.h"
#include "model/ops/ideanodewmatrixop.h"
#include "model/ops/ideanodexyop.h"
#include "model/ops/ideanodezop.h"
#include "model/ops/imagenodeimagecaptionop.h"
#include "model/ops/imagenodeimageframewidthop.h"
#include "model/ops/imagenodeimageop.h"
#include "model/ops/imagenodeimageprintsizeop.h"
#include "model/ops/imagenodeimagesetop.h"
#include "model/ops/imagenodemovieop.h"
#include "model/ops/tablenodetablesetop.h"
#include "model/ops/tablenodetablexmlop.h"
#include "model/ops/textnodephrasepathop.h"
#include "model/ops/textnodetextop.h"

namespace Orbel::Document {

// Turns the present state of the idea into a list of new operations, those of the base class first
// and the modified date last. Nothing is pushed or applied here: the ops are only appended to the
// caller's list, each bound to this idea. The order of the list is the order in which the values
// are described, so a new op that counts as a content change belongs before the date.
void IdeaNode::appendCreationOps(QList<NodeOp*>& ops)
{
    DrawableNode::appendCreationOps(ops);

    // The kind comes ahead of the idea's other values, so the reference, picture, text, table and
    // link ops all follow the conversion.
    ops.append(new IdeaNodeConvertOp(this, m_kind));
    ops.append(new IdeaNodeShapeNodeIdOp(this, m_shapeNodeId));
    ops.append(new IdeaNodeShapeNameOp(this, m_shapeName));
    ops.append(new IdeaNodeUseAutomaticFillColorOp(this, m_useAutomaticFillColor));
    ops.append(new IdeaNodeUseAutomaticTextColorOp(this, m_useAutomaticTextColor));
    ops.append(new IdeaNodeUseAutomaticLineColorOp(this, m_useAutomaticLineColor));
    ops.append(new IdeaNodeExamPointsOp(this, m_examPoints));
    ops.append(new IdeaNodeTitleLocationOp(this, m_titleLocation));
    ops.append(new IdeaNodeShowInTOCOp(this, showInTOC()));
    ops.append(new IdeaNodeHasSeparateTitleOp(this, m_hasSeparateTitle));
    ops.append(new IdeaNodeTaskDoneOp(this, m_taskDone));
    ops.append(new IdeaNodeStatusOp(this, m_status));

    // Levels and priorities are left out: renumbering the tree after its
    // links are back gives them.
    for (int layer = 0; layer < layerCount(); ++layer) {
        // Each layer adds eight ops of its own, so an idea on three layers adds 24 here. They
        // carry the layer index, which means that the idea they are replayed on needs the same
        // layers.
        ops.append(new IdeaNodeCentralIdeaOp(this, layer, isCentral(layer)));
        ops.append(new IdeaNodeOrientationOp(this, layer, orientation(layer)));
        ops.append(new IdeaNodeSubtreeLayoutOp(this, layer, subtreeLayout(layer)));
        ops.append(new IdeaNodeShowTitleInTextViewOp(this, layer, showTitleInTextView(layer)));
        ops.append(new IdeaNodeXYOp(this, layer, position(layer), false, false, false));
        ops.append(new IdeaNodeZOp(this, layer, z(layer)));
        ops.append(new IdeaNodeCircleCentreOp(this, layer, circleCentre(layer)));
        ops.append(new IdeaNodeRequiredWordCountOp(this, layer, requiredWordCount(layer)));
    }

    ops.append(new IdeaNodeWMatrixOp(this, m_wMatrix));
    ops.append(new IdeaNodeFitTitleToShapeOp(this, m_fitTitle));

    // The reference type decides which fields are described, not the record: a field of the type
    // gets an op even when the record holds no value for it, and a field held outside the type's
    // list gets none.
    const QList<int> fields = BibRefLib::refTypeFields(refType(), false);
    for (const int field : fields)
        ops.append(new BibRefFieldValueOp(this, field, refFieldValue(field)));
    ops.append(new BibRefRefTypeOp(this, refType()));

    // From here on the content is described whatever the kind of the idea. A text idea gets
    // picture, table and link ops too, so a value that its present kind does not use is still in
    // the list.
    ops.append(new ImageNodeImageCaptionOp(this, caption()));
    ops.append(new ImageNodeImageOp(this, image()));
    ops.append(new ImageNodeImagePrintSizeOp(this, printSize()));
    ops.append(new ImageNodeImageSetOp(this, imageSet()));
    ops.append(new ImageNodeImageFrameWidthOp(this, frameWidth()));
    ops.append(new ImageNodeMovieOp(this, movie()));

    ops.append(new TextNodeTextOp(this, text()));
    ops.append(new TextNodePhrasePathOp(this, phrasePath()));

    ops.append(new TableNodeTableXMLOp(this, tableXML()));
    ops.append(new TableNodeTableSetOp(this, tableSetIndex()));

    ops.append(new HyperlinkNodeURLOp(this, url()));
    ops.append(new HyperlinkNodeFileContainedOp(this, isFileContained()));
    ops.append(new HyperlinkNodeBlobOp(this, fileBlob()));
    ops.append(new HyperlinkNodePreviewOp(this, preview()));

    // The content operations above stamp the time of the replay as the
    // modified date; re-created, the idea takes its own date back last.
    ops.append(new DrawableNodeDateModifiedOp(this, dateModified()));
}

// Copies onto an idea that already exists, through the target's own setters, where
// appendCreationOps() only lists operations. Levels and priorities are copied as well, since no
// renumbering is done here. A null idea on either side, or a target that is the source itself,
// changes nothing.
void IdeaNode::copyIdeaFrom(IdeaNode* target, const IdeaNode* source)
{
    if (!target || !source || target == source)
        return;
    target->copyFrom(source);
    // The conversion is pushed only when the kinds differ, and before the content below is set, so
    // that the content arrives on an idea that already has its final kind.
    if (target->ideaType() != source->ideaType())
        target->pushOp(new IdeaNodeConvertOp(target, source->ideaType()), true);

    // The id is taken as it stands, not mapped to a new one, so both ideas refer to the same shape
    // node.
    target->setShapeNodeId(source->shapeNodeId());
    target->setShapeName(source->shapeName());
    target->setUseAutomaticFillColor(source->useAutomaticFillColor());
    target->setUseAutomaticTextColor(source->useAutomaticTextColor());
    target->setUseAutomaticLineColor(source->useAutomaticLineColor());

    // A prepared idea with another number of layers gives every layer what
    // it has on its first.
    const bool sameLayers = target->layerCount() == source->layerCount();
    for (int layer = 0; layer < target->layerCount(); ++layer) {
        // With three layers on each side, layer 2 reads layer 2. With one layer in the source and
        // three in the target, layers 0, 1 and 2 all read layer 0, so the source is not asked for
        // a layer it lacks. Counts of two and three also use layer 0 throughout: layers are
        // matched by index only when the counts are equal.
        const int from = sameLayers ? layer : 0;
        target->setCentral(layer, source->isCentral(from));
        // Must follow setCentral(): demoting a central idea clears its priority, which would undo
        // a priority copied earlier.
        target->setPriority(layer, source->priority(from));
        target->setLevel(layer, source->level(from));
        target->setOrientation(layer, source->orientation(from));
        target->setSubtreeLayout(layer, source->subtreeLayout(from), true);
        target->setShowTitleInTextView(layer, source->showTitleInTextView(from));
        // The fourth argument is true only when the layer counts differ; readDom() passes true
        // there as well for a position read from a file.
        target->moveTo_p(layer, source->position(from), false, !sameLayers, false);
        target->setZ(layer, source->z(from));
        target->setRequiredWordCount(layer, source->requiredWordCount(from));
        // Read from the source's stored list, with 0 as the value for a layer that has no entry in
        // it.
        target->setTableNo(layer, valueAt(source->m_tableNumbers, from, 0));
        target->setCircleCentre(layer, source->circleCentre(from));
    }

    target->setTitleLocation(source->titleLocation());
    // The flag is copied as true only together with a separate title: a source that reports true
    // for the contents but has no separate title gives the target false.
    target->setShowInTOC(source->hasSeparateTitle() && source->showInTOC());
    target->setHasSeparateTitle(source->hasSeparateTitle());
    target->setStatus(source->status());
    target->setExamPoints(source->examPoints());
    target->setWMatrix(source->wMatrix());
    target->setFitTitle(source->fitTitle());

    target->setText(source->text());
    target->setURL(source->url());
    target->setFileContained(source->isFileContained());
    target->setFileBlob(source->fileBlob());
    target->setPreview(source->preview());
    target->setPhrasePath(source->phrasePath());

    target->setPrintPageNo(source->pageNumber());
    target->setPrintPageBreaks(source->leadingBreakCount());
    target->setRemainingSeconds(source->remainingSeconds());

    // Only the fields of the source's type are visited. One that the source leaves empty is passed
    // on as an invalid value and so replaces what the target held, while a target field outside
    // that list keeps its old value.
    target->setRefType(source->refType());
    const QList<int> fields = BibRefLib::refTypeFields(source->refType(), false);
    for (const int field : fields)
        target->setRefFieldValue(field, source->refFieldValue(field));

    // Picture and table values are copied for every kind of idea, as the text and link values
    // above are, so what the source holds beyond its present kind comes along.
    target->setCaption(source->caption());
    target->setPrintSize(source->printSize());
    target->setImage(source->image());
    target->setMovie(source->movie());
    target->setImageSet(source->imageSet());
    target->setFrameWidth(source->frameWidth());
    target->setTableXML(source->tableXML());
    target->setTableSet(source->tableSetIndex());
}

IdeaNodeNeighbourConstIterator IdeaNode::neighbourIdeaConstIterator(int layer) const
{
    return IdeaNodeNeighbourConstIterator(this, layer, 0, true);
}

} // namespace Orbel::Document
