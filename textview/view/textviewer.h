#pragma once

#include "editing/textedit/texteditrc.h"

namespace Orbel::TView {

// The read-only rich-text viewer of the read-only text view; its pictures
// come from the document's resources alone.
class TextViewer : public TextEditUI::TextEditRC
{
    Q_OBJECT

public:
    TextViewer(QWidget* parent, UIUtil::ResourceContainer* resources);
    ~TextViewer() override;

signals:
    void gotFocus();
    void lostFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace Orbel::TView
