/*
 * Supplies the table side of the list view, with set names from the document's table style and the
 * set number kept in the idea.
 */
#include "editing/docui/idealotview.h"

#include "model/idea/ideanode.h"
#include "model/models/idealotmodel.h"
#include "model/settings/documentsettings.h"
#include "model/style/tablestyle.h"

namespace Orbel::DocUI {

IdeaLOTView::IdeaLOTView(OrbelBase::Container* container, Document::IdeaNode* idea, QWidget* parent,
                           bool windowMode, int layer)
    : IdeaSetListView(container, idea, parent, windowMode, layer)
{
    m_ui.setupUi(this);
    // The form must be built first, since these pointers are null until setupUi has run.
    init({ m_ui.titleTL, m_ui.titleLE, m_ui.tableSetCB, m_ui.tablesTV, m_ui.closePB });
}

IdeaLOTView::~IdeaLOTView() = default;

QStringList IdeaLOTView::setNames() const
{
    Document::IdeaNode* bound = idea();
    Document::DocumentSettings* settings = bound ? bound->documentSettings() : nullptr;
    Document::TableStyle* style = settings ? settings->tableStyle() : nullptr;
    return style ? style->styleSetNames() : QStringList();
}

// Gives -1 when no idea is bound, which is no valid position in the list of names.
int IdeaLOTView::ideaSet() const
{
    Document::IdeaNode* bound = idea();
    return bound ? bound->tableSetIndex() : -1;
}

void IdeaLOTView::writeSet(int set)
{
    if (Document::IdeaNode* bound = idea())
        bound->setTableSet(set);
}

// The base view handles the result as an IdeaLOIModel, so IdeaLOTModel has to stay derived from
// that class.
Document::IdeaLOIModel* IdeaLOTView::makeModel(int layer)
{
    return new Document::IdeaLOTModel(idea(), layer, this);
}

// Needs a bound idea. The style signal comes from the settings and not from the style object, so
// the connection does not hang on one particular style.
void IdeaLOTView::connectSetSignals()
{
    Document::IdeaNode* bound = idea();
    connect(bound, &Document::IdeaNode::tableSetChanged, this, &IdeaSetListView::onIdeaNodeSetChanged);
    if (Document::DocumentSettings* settings = bound->documentSettings())
        connect(settings, &Document::DocumentSettings::tableStyleChanged, this,
                &IdeaSetListView::onDocumentSettingsStyleChanged);
}

} // namespace Orbel::DocUI
