// Making image and animation ideas.
#include "model/idea/ideanode.h"

#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/ops/operationhandle.h"
#include "model/idea/ideacreation.h"
#include "model/node/layerednode.h"
#include "shapes/shapeimagedummy.h"

#include <QUuid>

namespace Orbel::Document {

namespace {

// Whether an image idea under parent other than idea is titled title.
bool imageTitleTaken(const Node* parent, const IdeaNode* idea, const QString& title)
{
    const IdeaNode* found = findIdeaByTitle(parent, title, IdeaNodeTypes::Image);
    return found && found != idea;
}

// Gives a new image or animation idea the placeholder shape, which draws
// the idea's picture in its proportions.
void giveImageShape(IdeaNode* idea)
{
    idea->setShapeName(QString());
    // The idea takes a copy held by a shape node; this one is temporary.
    const ShapeLib::ShapeImageDummy placeholder(QUuid::createUuid());
    idea->setShape(&placeholder, false);
}

} // namespace

IdeaNode* addImageIdea(Node* parent, int layer, const UIUtil::Vec2D& position, const QString& title)
{
    if (!parent)
        return nullptr;
    const OrbelUtil::OperationHandle operation = parent->startOperation(IdeaNode::tr("add image idea"));
    IdeaNode* idea = createIdeaUndoable(IdeaNodeTypes::Image, parent, layer, position);
    if (!idea)
        return nullptr;

    // The new idea is the last child: an earlier idea with the title is
    // found first.
    QString unique = title;
    for (int number = 1; imageTitleTaken(parent, idea, unique); ++number)
        unique = IdeaNode::tr("%1 (%2)").arg(title).arg(number);
    idea->setTitle(unique);

    if (const LayeredNode* layers = layeredNodeCast(parent)) {
        for (int index = 0; index < layers->layerCount(); ++index) {
            if (layers->layerType(index) == Global::Enums::AllImagesLayer)
                idea->setVisible(index, true);
        }
    }
    return idea;
}

IdeaNode* addImageIdeaWithImage(Node* parent, int layer, const UIUtil::Vec2D& position, const QImage& picture,
                                const QString& title)
{
    IdeaNode* idea =
        addImageIdea(parent, layer, position, title.isEmpty() ? IdeaNode::tr("image") : title);
    if (!idea)
        return nullptr;
    // The setter compares with the still picture and names the step
    // "change image".
    idea->setImage(picture);
    giveImageShape(idea);
    return idea;
}

IdeaNode* addMovieIdea(Node* parent, int layer, const UIUtil::Vec2D& position, const QByteArray& movie,
                       const QString& title)
{
    IdeaNode* idea =
        addImageIdea(parent, layer, position, title.isEmpty() ? IdeaNode::tr("animation") : title);
    if (!idea)
        return nullptr;
    idea->setMovie(movie);
    giveImageShape(idea);
    return idea;
}

} // namespace Orbel::Document
