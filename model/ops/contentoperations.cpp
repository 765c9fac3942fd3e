/*
 * Registers creators for the operations on hyperlinks, reference records, images and tables, each
 * under its ElementName and TypeId. One call with a list of types does it all, and the creators
 * make blank operations through the default constructor.
 */
#include "model/ops/contentoperations.h"

#include "model/ops/bibreffieldvalueop.h"
#include "model/ops/bibrefreftypeop.h"
#include "model/ops/hyperlinknodeblobop.h"
#include "model/ops/hyperlinknodefilecontainedop.h"
#include "model/ops/hyperlinknodepreviewop.h"
#include "model/ops/hyperlinknodeurlop.h"
#include "model/ops/imagenodeimagecaptionop.h"
#include "model/ops/imagenodeimageframewidthop.h"
#include "model/ops/imagenodeimageop.h"
#include "model/ops/imagenodeimageprintsizeop.h"
#include "model/ops/imagenodeimagesetop.h"
#include "model/ops/imagenodemovieop.h"
#include "model/ops/opregistry.h"
#include "model/ops/tablenodetablepatchop.h"
#include "model/ops/tablenodetablesetop.h"
#include "model/ops/tablenodetablexmlop.h"

#include <QString>

#include <memory>

namespace Orbel::Document {

namespace {

// The fold over the comma operator registers the types from left to right: registerAll<A, B>()
// registers A, then B. A type without ElementName, TypeId or a default constructor does not
// compile.
template <typename... Ops>
void registerAll()
{
    (registerOpCreator(QString::fromLatin1(Ops::ElementName), Ops::TypeId,
                       []() -> std::unique_ptr<DocumentOp> { return std::make_unique<Ops>(); }),
     ...);
}

} // namespace

void registerContentOperations()
{
    // A new content operation needs its include above and its type in this list.
    registerAll<HyperlinkNodeURLOp,
                HyperlinkNodeFileContainedOp,
                HyperlinkNodeBlobOp,
                HyperlinkNodePreviewOp,
                BibRefRefTypeOp,
                BibRefFieldValueOp,
                ImageNodeImageCaptionOp,
                ImageNodeImageOp,
                ImageNodeImagePrintSizeOp,
                ImageNodeImageSetOp,
                ImageNodeImageFrameWidthOp,
                ImageNodeMovieOp,
                TableNodeTableXMLOp,
                TableNodeTableSetOp,
                TableNodeTablePatchOp>();
}

} // namespace Orbel::Document
