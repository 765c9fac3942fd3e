// Shared set-up of the automatic layout tests: a document whose ideas and
// tree links are placed by hand, without operations.
#pragma once

#include "core/uiutil/vec2d.h"

#include <QString>

#include <memory>

namespace Orbel::Document {
class DocumentUndoStack;
class IdeaNode;
class LayeredNode;
} // namespace Orbel::Document

namespace Orbel::Test {

class DocumentFixture;

// Makes the document registry and a registered, active document; destroys
// both (and the other singletons) on destruction.
class LayoutFixture
{
public:
    LayoutFixture();
    ~LayoutFixture();

    LayoutFixture(const LayoutFixture&) = delete;
    LayoutFixture& operator=(const LayoutFixture&) = delete;

    Orbel::Document::LayeredNode* layers() const;
    Orbel::Document::DocumentUndoStack* stack() const;

    // A central idea of the kind at the position with the subtree layout on
    // layer 0. Ideas without a shape measure 100 x 100.
    Orbel::Document::IdeaNode* ideaAt(const Orbel::UIUtil::Vec2D& position, int layout, int kind = 1);
    // The same, linked as the last child of parent.
    Orbel::Document::IdeaNode* childOf(Orbel::Document::IdeaNode* parent, const Orbel::UIUtil::Vec2D& position,
                                       int layout);

private:
    std::unique_ptr<DocumentFixture> m_document;
};

bool nearPoint(const Orbel::UIUtil::Vec2D& a, const Orbel::UIUtil::Vec2D& b, double tolerance = 1e-3);
QString pointText(const Orbel::UIUtil::Vec2D& point);

} // namespace Orbel::Test
