// A real map view over a real document, shown offscreen, in a small test
// container of managers: the map commands run as the window runs them.
#pragma once

#include "core/uiutil/vec2d.h"

#include <QList>
#include <QString>

#include <memory>

class QWidget;

namespace Orbel::Document {
class DocumentObj;
class DocumentUndoStack;
class IdeaNode;
class LayeredNode;
class LinkNode;
class Node;
} // namespace Orbel::Document

namespace Orbel::MMView {
class Canvas;
class MindmapViewImpl;
} // namespace Orbel::MMView

namespace Orbel::Test {

class RibbonTestContainer;

class ViewFixture
{
public:
    // The view takes up a fresh document (its default nodes, an undo stack)
    // and is shown at the size.
    ViewFixture();
    ~ViewFixture();

    ViewFixture(const ViewFixture&) = delete;
    ViewFixture& operator=(const ViewFixture&) = delete;

    Orbel::MMView::MindmapViewImpl* view() const { return m_view.get(); }
    // The window's container the view was made in; tests put managers in.
    RibbonTestContainer* container() const { return m_container.get(); }
    Orbel::MMView::Canvas* canvas() const;
    QWidget* viewport() const;
    Orbel::Document::DocumentObj* document() const;
    Orbel::Document::LayeredNode* layers() const;
    Orbel::Document::DocumentUndoStack* stack() const;

    // An idea titled title at the flat position on layer 0, made undoably.
    Orbel::Document::IdeaNode* addIdea(const QString& title, const Orbel::UIUtil::Vec2D& at, int kind = 1);
    // One undoable link on layer 0, from is the parent end.
    Orbel::Document::LinkNode* link(Orbel::Document::IdeaNode* from, Orbel::Document::IdeaNode* to);
    // The ideas of the map, in child order.
    QList<Orbel::Document::IdeaNode*> ideas() const;
    // Forgets the steps made so far.
    void clearHistory();
    // Selects exactly the nodes, in the order given.
    void select(const QList<Orbel::Document::Node*>& nodes);

private:
    std::unique_ptr<RibbonTestContainer> m_container;
    std::unique_ptr<Orbel::MMView::MindmapViewImpl> m_view;
};

} // namespace Orbel::Test
