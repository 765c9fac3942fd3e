// What every widget that shows one idea carries: the idea, the window's
// manager container and the layer it works on.
#pragma once

#include <QPointer>

namespace Orbel::OrbelBase {
class Container;
}

namespace Orbel::Document {
class IdeaNode;
}

namespace Orbel::DocUI {

class DocUIWidget
{
public:
    DocUIWidget(OrbelBase::Container* container, Document::IdeaNode* idea, int layer);
    virtual ~DocUIWidget();

    DocUIWidget(const DocUIWidget&) = delete;
    DocUIWidget& operator=(const DocUIWidget&) = delete;

    virtual void setLayer(int layer);
    int layer() const { return m_layer; }
    OrbelBase::Container* container() const;
    Document::IdeaNode* idea() const;

protected:
    int m_layer = 0;
    QPointer<OrbelBase::Container> m_container;
    QPointer<Document::IdeaNode> m_idea;
};

} // namespace Orbel::DocUI
