// The text view during a presentation, and its zoom.
#include "model/style/presentationstyle.h"
#include "textview/blocks/ideaeditor.h"
#include "textview/view/texteditimpl.h"

namespace Orbel::TView {

bool TextEditImpl::isReadyToPresent() const
{
    // Freed slots count: the view held blocks, so there is a text.
    return m_blocksDeferred ? hasQualifyingIdea() : !m_editors.isEmpty();
}

// A null style is refused before any editor is touched.
bool TextEditImpl::preparePresentation(Document::PresentationStyle* style)
{
    if (!style)
        return false;
    const bool currentOnly = style->presentationShowCurrentIdeaInTextViewOnly();
    for (IdeaEditor* editor : editors())
        editor->setShowCurrentIdeaOnly(currentOnly);
    return true;
}

bool TextEditImpl::beginPresentation()
{
    m_presenting = true;
    for (IdeaEditor* editor : editors())
        editor->setPresentationMode(true);
    return true;
}

bool TextEditImpl::endPresentation()
{
    m_presenting = false;
    for (IdeaEditor* editor : editors())
        editor->setPresentationMode(false);
    return true;
}

void TextEditImpl::zoomIn()
{
    // m_zoomSteps is the net count: one step in and three out leave -2. It is kept so that an
    // editor made later can catch up in handlePartsMade.
    ++m_zoomSteps;
    for (IdeaEditor* editor : editors())
        editor->zoomIn(1);
}

void TextEditImpl::zoomOut()
{
    --m_zoomSteps;
    for (IdeaEditor* editor : editors())
        editor->zoomOut(1);
}

// Brings one editor to the view's zoom by replaying the net steps in a single call: with
// m_zoomSteps at -2 it gets zoomOut(2), the sign turned because the editor takes a positive count.
// At zero there is nothing to replay.
void TextEditImpl::handlePartsMade(IdeaEditor* editor)
{
    if (!editor || m_zoomSteps == 0)
        return;
    if (m_zoomSteps > 0)
        editor->zoomIn(m_zoomSteps);
    else
        editor->zoomOut(-m_zoomSteps);
}

} // namespace Orbel::TView
