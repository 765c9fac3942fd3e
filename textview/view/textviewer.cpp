/*
 * Gives the read-only viewer its raised frame and turns focus changes into signals, each emitted
 * after the base class has handled the event.
 */
#include "textview/view/textviewer.h"

namespace Orbel::TView {

TextViewer::TextViewer(QWidget* parent, UIUtil::ResourceContainer* resources)
    : TextEditRC(nullptr, parent, resources)
{
    setLineWidth(4);
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
}

TextViewer::~TextViewer() = default;

void TextViewer::focusInEvent(QFocusEvent* event)
{
    TextEditRC::focusInEvent(event);
    emit gotFocus();
}

void TextViewer::focusOutEvent(QFocusEvent* event)
{
    TextEditRC::focusOutEvent(event);
    emit lostFocus();
}

} // namespace Orbel::TView
