// The bodies of the reference, image, list, bibliography and contents
// ideas: the embedded view the kind's window also shows, made by the editor
// factory, its double clicks passed on to the text view.
#include "textview/blocks/ideabodyeditor.h"

#include "core/global/ideanodetypes.h"
#include "editing/docui/docuifactory.h"
#include "model/idea/ideanode.h"

namespace Orbel::TView {

namespace Kinds = Document::IdeaNodeTypes;
using DocUI::DocUIFactory;

namespace {

// Passes the view's idea-link signals on as the body editor's; each view
// declares those it has.
template <typename View>
void forwardAnchors(View* view, IdeaBodyEditor* editor, bool withDoubleClick)
{
    QObject::connect(view, SIGNAL(anchorClicked(QUuid)), editor, SIGNAL(anchorClicked(QUuid)));
    if (withDoubleClick)
        QObject::connect(view, SIGNAL(anchorDoubleClicked(QUuid)), editor, SIGNAL(anchorDoubleClicked(QUuid)));
}

} // namespace

QWidget* IdeaBodyEditor::embeddedView() const
{
    for (const QPointer<QWidget>* view :
         { &m_referenceView, &m_bibliographyView, &m_tocView, &m_imageView, &m_loiView, &m_lotView })
        if (*view)
            return view->data();
    return nullptr;
}

void IdeaBodyEditor::dropEmbeddedViews()
{
    for (QPointer<QWidget>* view :
         { &m_referenceView, &m_bibliographyView, &m_tocView, &m_imageView, &m_loiView, &m_lotView }) {
        if (*view) {
            (*view)->hide();
            (*view)->deleteLater();
        }
        *view = nullptr;
    }
}

bool IdeaBodyEditor::buildEmbeddedView(int kind)
{
    Document::IdeaNode* bound = idea();
    OrbelBase::Container* windowContainer = container();
    QWidget* view = nullptr;
    switch (kind) {
    case Kinds::TOC:
        view = m_tocView = DocUIFactory::createIdeaTOCView(windowContainer, bound, this, m_layer);
        forwardAnchors(view, this, false);
        break;
    case Kinds::Bib:
        view = m_bibliographyView = DocUIFactory::createIdeaBibView(windowContainer, bound, this, m_layer);
        forwardAnchors(view, this, true);
        break;
    case Kinds::BibRef:
        view = m_referenceView = DocUIFactory::createIdeaBibRefEdit(windowContainer, bound, this, m_layer);
        break;
    case Kinds::LOT:
        view = m_lotView = DocUIFactory::createIdeaLOTView(windowContainer, bound, this, m_layer);
        forwardAnchors(view, this, true);
        break;
    case Kinds::Image:
        view = m_imageView = DocUIFactory::createIdeaImageEdit(windowContainer, bound, this, m_layer);
        break;
    case Kinds::LOI:
        view = m_loiView = DocUIFactory::createIdeaLOIView(windowContainer, bound, this, m_layer);
        forwardAnchors(view, this, true);
        break;
    default:
        return false;
    }
    placeBody(view);
    return true;
}

} // namespace Orbel::TView
