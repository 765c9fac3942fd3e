/*
 * Fills the operation registry with a creator for each idea operation in one fixed list. For every
 * listed type, a helper template hands over the type's element name, its numeric id and a function
 * that makes a blank instance. The individual headers are included because the template needs each
 * type complete to read its constants and construct it.
 */
#include "model/ops/ideanodeoperations.h"

#include "model/ops/ideanodecentralideaop.h"
#include "model/ops/ideanodecirclecentreop.h"
#include "model/ops/ideanodeconvertop.h"
#include "model/ops/ideanodeexampointsop.h"
#include "model/ops/ideanodefittitletoshapeop.h"
#include "model/ops/ideanodehasseparatetitleop.h"
#include "model/ops/ideanodelevelop.h"
#include "model/ops/ideanodeorientationop.h"
#include "model/ops/ideanodepriorityop.h"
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
#include "model/ops/opregistry.h"

#include <QString>

#include <memory>

namespace Orbel::Document {

namespace {

// The fold over the comma operator makes one registerOpCreator call per type, from left to right.
// Each type needs ElementName, TypeId and a public default constructor. The lambda names its
// return type so that the unique_ptr to the concrete operation converts to one to DocumentOp.
template <typename... Ops>
void registerAll()
{
    (registerOpCreator(QString::fromLatin1(Ops::ElementName), Ops::TypeId,
                       []() -> std::unique_ptr<DocumentOp> { return std::make_unique<Ops>(); }),
     ...);
}

} // namespace

void registerIdeaNodeOperations()
{
    // A new idea operation must be added here to get a creator. The list follows the ids:
    // IdeaNodeConvertOp, the second entry, has 210, and the twenty-fourth, IdeaNodeCircleCentreOp,
    // has 209 + 23 = 232.
    registerAll<IdeaNodeXYOp,
                IdeaNodeConvertOp,
                IdeaNodeShapeNodeIdOp,
                IdeaNodeShapeNameOp,
                IdeaNodeUseAutomaticFillColorOp,
                IdeaNodeUseAutomaticTextColorOp,
                IdeaNodeUseAutomaticLineColorOp,
                IdeaNodeCentralIdeaOp,
                IdeaNodeSubtreeLayoutOp,
                IdeaNodePriorityOp,
                IdeaNodeExamPointsOp,
                IdeaNodeRequiredWordCountOp,
                IdeaNodeOrientationOp,
                IdeaNodeLevelOp,
                IdeaNodeTitleLocationOp,
                IdeaNodeShowInTOCOp,
                IdeaNodeShowTitleInTextViewOp,
                IdeaNodeHasSeparateTitleOp,
                IdeaNodeTaskDoneOp,
                IdeaNodeStatusOp,
                IdeaNodeZOp,
                IdeaNodeWMatrixOp,
                IdeaNodeFitTitleToShapeOp,
                IdeaNodeCircleCentreOp>();
}

} // namespace Orbel::Document
