/*
 * Supplies the image side of the list view: the set names come from the document's image style,
 * and the chosen set is read from and written to the idea. The base class drives these overrides.
 */
#include "editing/docui/idealoiview.h"

#include "model/idea/ideanode.h"
#include "model/models/idealoimodel.h"
#include "model/settings/documentsettings.h"
#include "model/style/imagestyle.h"

namespace Orbel::DocUI {

IdeaLOIView::IdeaLOIView(OrbelBase::Container* container, Document::IdeaNode* idea, QWidget* parent,
                           bool windowMode, int layer)
    : IdeaSetListView(container, idea, parent, windowMode, layer)
{
    m_ui.setupUi(this);
    // Runs here and not in the base constructor, where the overrides of this class could not be
    // reached yet. The parts are matched by position, so their order must be that of the Parts
    // struct.
    init({ m_ui.titleTL, m_ui.titleLE, m_ui.imageSetCB, m_ui.imagesTV, m_ui.closePB });
}

IdeaLOIView::~IdeaLOIView() = default;

// Looks the style up afresh on each call, so nothing is left pointing at a style the document has
// replaced. A missing idea, settings or style gives an empty list.
QStringList IdeaLOIView::setNames() const
{
    Document::IdeaNode* bound = idea();
    Document::DocumentSettings* settings = bound ? bound->documentSettings() : nullptr;
    Document::ImageStyle* style = settings ? settings->imageStyle() : nullptr;
    return style ? style->styleSetNames() : QStringList();
}

int IdeaLOIView::ideaSet() const
{
    Document::IdeaNode* bound = idea();
    return bound ? bound->imageSet() : -1;
}

void IdeaLOIView::writeSet(int set)
{
    if (Document::IdeaNode* bound = idea())
        bound->setImageSet(set);
}

Document::IdeaLOIModel* IdeaLOIView::makeModel(int layer)
{
    return new Document::IdeaLOIModel(idea(), layer, this);
}

// Needs a bound idea. Without document settings only the idea's own signal is connected.
void IdeaLOIView::connectSetSignals()
{
    Document::IdeaNode* bound = idea();
    connect(bound, &Document::IdeaNode::imageSetChanged, this, &IdeaSetListView::onIdeaNodeSetChanged);
    if (Document::DocumentSettings* settings = bound->documentSettings())
        connect(settings, &Document::DocumentSettings::imageStyleChanged, this,
                &IdeaSetListView::onDocumentSettingsStyleChanged);
}

} // namespace Orbel::DocUI
