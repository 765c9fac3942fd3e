// Canvas: turning dropped, pasted or panel-supplied material into ideas:
// bibliographic references, an address, a picture and an animation.
#include "mapview/canvas/canvas.h"

#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/options/mmviewoptionscontainer.h"
#include "core/uiutil/animatedimage.h"
#include "core/uiutil/mousecursorhandle.h"
#include "mapview/items/canvasideanode.h"
#include "model/bibref/bibrefstruct.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "shapes/shapeimage.h"
#include "shapes/shapeimagedummy.h"

#include <QImage>
#include <QUrl>

#include <memory>

namespace Orbel::MMView {

namespace {

// Pictures that become idea shapes are held to the icon size the options
// give; a picture kept whole would put every pixel of a huge photograph into
// the document.
constexpr int FallbackIconSize = 512;

// An option value of 256 is used as it stands, while 0, a negative value or absent options all
// give 512, so callers always get a positive limit.
int maxIconSize()
{
    const MMViewOptionsUI::MMViewOptionsContainer* options = MMViewOptionsUI::mmViewOptions();
    const int size = options ? options->ideaMaxIconSize() : 0;
    return size > 0 ? size : FallbackIconSize;
}

bool autoTransparentIcons()
{
    const MMViewOptionsUI::MMViewOptionsContainer* options = MMViewOptionsUI::mmViewOptions();
    return options && options->autoTransparencyIdeaIcon();
}

// The manager's existence is tested first, so isEnabled is not asked before there is one; until
// then every feature counts as off.
bool featureEnabled(int id)
{
    return FeatureMan::FeatureManager::hasInstance() && FeatureMan::FeatureManager::isEnabled(id);
}

} // namespace

void Canvas::prepareAsIdeaIcon(ShapeLib::Shape& shape)
{
    shape.limitImageSize(true, maxIconSize(), autoTransparentIcons());
}

// Builds the shape under a fresh id and gives it the lower-cased title as its name. The idea's own
// title is left alone, so callers set it themselves afterwards.
void Canvas::giveImageShape(Document::IdeaNode* idea, const QImage& picture, const QString& title)
{
    ShapeLib::ShapeImage shape(QUuid::createUuid());
    shape.setName(title.toLower());
    shape.setImage(picture);
    // The limit works on the picture the shape already holds, so this has to follow setImage and
    // come before the shape is handed to the idea.
    prepareAsIdeaIcon(shape);
    idea->setShape(&shape, false);
}

// The insert methods test this first and then use m_documentNode without a check of their own. The
// undo stack is required because each insertion runs inside an operation.
bool Canvas::canInsert() const
{
    const Document::DocumentObj* document = m_documentNode ? m_documentNode->document() : nullptr;
    return document && document->undoStack() && !isReadOnly();
}

UIUtil::Vec2D Canvas::insertionPoint(const QPointF& scenePoint) const
{
    QPointF flat = mapFrom3D(scenePoint);
    // Snapping comes after the mapping, so the grid applies to flat map coordinates and not to the
    // scene position.
    if (snapToGrid()) {
        const UIUtil::Vec2D snapped = snapToGridPoint(UIUtil::Vec2D(flat.x(), flat.y()));
        flat = QPointF(snapped.x, snapped.y);
    }
    return UIUtil::Vec2D(flat.x(), flat.y());
}

void Canvas::insertReferencesAt(const QList<BibRefLib::BibRefStruct>& references, const QPointF& scenePoint)
{
    if (!canInsert())
        return;
    const UIUtil::MouseCursorHandle waitCursor(Qt::WaitCursor);
    if (!references.isEmpty())
        closeAllTitleEdits();
    for (qsizetype index = 0; index < references.size(); ++index) {
        // Checked again in every round, because closing title edits or the work of an earlier
        // round could have cleared the node, and startOperation would then be called through null.
        if (!m_documentNode)
            return;
        // One undo step per reference.
        const OrbelUtil::OperationHandle operation = m_documentNode->startOperation(tr("add references"));
        QPoint spot;
        // Each round searches from the same drop point, cut to whole numbers: (10.7, 20.2) starts
        // at (10, 20).
        findFreeSpot(int(scenePoint.x()), int(scenePoint.y()), 100, spot);
        const int layer = currentLayer();
        Document::IdeaNode* idea = Document::addReferenceIdea(m_documentNode.data(), layer, insertionPoint(spot));
        // One failed creation skips that reference only; the remaining ones are still inserted.
        if (!idea)
            continue;
        idea->setCentral(layer, true);
        idea->setTitle(references.at(index).tag());
        idea->setBibRef(references.at(index));
        // Only the last reference is selected, index 2 of three. If its creation failed, the loop
        // has already moved on and this selects nothing.
        if (index == references.size() - 1)
            setItemSelected(canvasItemForId(idea), true);
        refreshScene();
    }
}

Document::IdeaNode* Canvas::insertHyperlinkAt(const QUrl& url, const QPointF& scenePoint, const QString& title,
                                              const QImage& picture)
{
    if (!canInsert())
        return nullptr;
    // The handle lives until the method returns, so creation, title, address, picture and
    // selection fall within one operation.
    const OrbelUtil::OperationHandle operation = m_documentNode->startOperation(tr("add hyperlink"));
    const int layer = currentLayer();
    Document::IdeaNode* idea = Document::addHyperlinkIdea(m_documentNode.data(), layer, insertionPoint(scenePoint));
    if (!idea)
        return nullptr;
    idea->setCentral(layer, true);
    QString name = title;
    // The name falls back in steps. A path of /docs/guide.html gives guide.html; /docs/ has no
    // file name, so the next step uses the host followed by /docs/.
    if (name.isEmpty())
        name = url.fileName(QUrl::FullyDecoded);
    if (name.isEmpty())
        name = url.host(QUrl::FullyDecoded) + url.path(QUrl::FullyDecoded);
    idea->setTitle(name);
    idea->setURL(url);
    if (!picture.isNull()) {
        idea->setImage(picture);
        idea->setShapeName(QString());
        const ShapeLib::ShapeImageDummy placeholder(QUuid::createUuid());
        idea->setShape(&placeholder, false);
    }
    setItemSelected(canvasItemForId(idea), true);
    return idea;
}

void Canvas::insertImageAt(const QImage& image, const QPointF& scenePoint, int /*unused*/, const QString& title,
                           bool asTextIdea, bool openEditor)
{
    if (!canInsert())
        return;
    const UIUtil::Vec2D at = insertionPoint(scenePoint);
    // Works on a copy, because setText below changes the picture's metadata and the caller's image
    // is const.
    QImage picture = image;
    QString name = title;
    if (name.isEmpty())
        name = picture.text(QStringLiteral("Title"));
    if (name.isEmpty())
        name = tr("image");
    else
        picture.setText(QStringLiteral("Title"), name);
    const bool clipart = !picture.text(QStringLiteral("Clipart")).isEmpty();

    closeAllTitleEdits();
    // Closing the title edits can run other code, so the node is tested again before the operation
    // starts.
    if (!m_documentNode)
        return;
    const OrbelUtil::OperationHandle operation = m_documentNode->startOperation(tr("add image"));
    const int layer = currentLayer();
    // All four conditions must hold for an image idea. With AlwaysDropImagesAsTextIntoMap on, the
    // result is a text idea even if NewImageIdea is on too.
    const bool imageIdea = !featureEnabled(FeatureMan::Features::AlwaysDropImagesAsTextIntoMap)
        && featureEnabled(FeatureMan::Features::NewImageIdea) && !clipart && !asTextIdea;
    Document::IdeaNode* idea = nullptr;
    if (imageIdea) {
        idea = Document::addImageIdeaWithImage(m_documentNode.data(), layer, at, picture, QString());
        if (!idea)
            return;
    } else {
        idea = Document::createTextIdeaAt(m_documentNode.data(), layer, at);
        if (!idea)
            return;
        giveImageShape(idea, picture, name);
        // A text idea goes straight to title editing, whatever the caller asked for.
        openEditor = false;
    }
    idea->setTitle(name);
    setItemSelected(canvasItemForId(idea), true);
    if (openEditor)
        idea->editAction(layer, containerId());
    else
        selectedItemsTitleEditAction();
    refreshScene();
}

void Canvas::insertMovieAt(const QByteArray& data, const QPointF& scenePoint, int /*unused*/, const QString& title,
                           bool asTextIdea)
{
    if (!canInsert())
        return;
    const UIUtil::Vec2D at = insertionPoint(scenePoint);
    const QString name = title.isEmpty() ? tr("animation") : title;
    closeAllTitleEdits();
    if (!m_documentNode)
        return;
    const OrbelUtil::OperationHandle operation = m_documentNode->startOperation(tr("add movie"));
    const int layer = currentLayer();
    // Without a feature manager NewImageIdea counts as off, so the animation then becomes a text
    // idea.
    const bool textIdea = !featureEnabled(FeatureMan::Features::NewImageIdea) || asTextIdea;
    Document::IdeaNode* idea = nullptr;
    if (textIdea) {
        // The first frame goes through the checked picture reader.
        const QImage frame = UIUtil::firstFrameOfAnimation(data, QString());
        idea = Document::createTextIdeaAt(m_documentNode.data(), layer, at);
        if (!idea)
            return;
        // If no first frame can be read, the idea stays without a picture but still gets its title
        // and selection.
        if (!frame.isNull())
            giveImageShape(idea, frame, name);
    } else {
        idea = Document::addMovieIdea(m_documentNode.data(), layer, at, data, name);
        if (!idea)
            return;
    }
    idea->setTitle(name);
    setItemSelected(canvasItemForId(idea), true);
    // The choice follows the kind of idea made: a text idea opens its title for editing, a movie
    // idea runs its edit action.
    if (textIdea)
        selectedItemsTitleEditAction();
    else
        idea->editAction(layer, containerId());
    refreshScene();
}

} // namespace Orbel::MMView
