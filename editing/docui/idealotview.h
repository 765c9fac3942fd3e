// The view of a list-of-tables idea: the table ideas of its set of the document's table style, with their numbers and titles.
#pragma once

#include "editing/docui/idealistview.h"
#include "editing/docui/idealistviewforms.h"

namespace Orbel::DocUI {

class IdeaLOTView : public IdeaSetListView
{
    Q_OBJECT

public:
    // windowMode: in the idea's own window, with the title and a close
    // button; otherwise embedded, the table as tall as its rows.
    IdeaLOTView(OrbelBase::Container* container, Document::IdeaNode* idea, QWidget* parent, bool windowMode,
                 int layer);
    ~IdeaLOTView() override;

    const Ui::IdeaLOTViewBase& form() const { return m_ui; }

protected:
    QStringList setNames() const override;
    int ideaSet() const override;
    void writeSet(int set) override;
    Document::IdeaLOIModel* makeModel(int layer) override;
    void connectSetSignals() override;

private:
    Ui::IdeaLOTViewBase m_ui;
};

} // namespace Orbel::DocUI
