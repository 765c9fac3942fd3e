#pragma once

#include "core/uiutil/vec2d.h"

#include <QColor>
#include <QFont>
#include <QList>

namespace Orbel::Document {

class IdeaNode;
class Node;

// A new idea of the kind under parent, made undoably with a new id (a kind
// outside the table makes a text idea). None without a parent, when the
// idea cannot be found after its creation, or when what was found is not an
// idea.
IdeaNode* createIdea(Node* parent, int kind);

// A new idea of the kind under parent, made and set up undoably: shown on
// the layer alone, at the position on every layer with the z of the
// topmost idea there, central on every layer (a tree of its own until it is
// linked), with the document's default look, and active. None as for
// createIdea.
IdeaNode* createIdeaUndoable(int kind, Node* parent, int layer, const UIUtil::Vec2D& position);

// The mean of the positions of the ideas on the layer, nulls passed over;
// (0, 0) for a list without an idea.
UIUtil::Vec2D averageIdeaPosition(int layer, const QList<IdeaNode*>& ideas);

// The body text font and colour of the text view of the node's document;
// "Arial" and black for a node outside a document (or one without a text
// view style).
QFont defaultTextFont(const Node* node);
QColor defaultTextColor(const Node* node);

} // namespace Orbel::Document
