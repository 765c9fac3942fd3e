#pragma once

#include "core/uiutil/vec2d.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QUuid>

namespace Orbel::Document {

class IdeaNode;
class Node;

// A new idea of the kind under parent, made undoably with a new id (a kind
// outside the table makes a text idea). None without a parent, when the
// idea cannot be found after its creation, or when what was found is not an
// idea.
IdeaNode* createIdea(Node* parent, int kind);

// As createIdea, then shown on the layer alone.
IdeaNode* createIdeaOnLayer(Node* parent, int layer, int kind);

// A text idea made and set up as createIdeaUndoable does; none without a
// parent.
IdeaNode* createTextIdeaAt(Node* parent, int layer, const UIUtil::Vec2D& position);

// The idea with the id in root's subtree; none for no root, for a node that
// is no idea, and (logged) when no node has the id.
IdeaNode* findIdeaById(const Node* root, const QUuid& id);

// The first of root's children of the kind (every child for a value that
// is no kind) whose title is exactly title; none when that child is no
// idea or no title matches.
IdeaNode* findIdeaByTitle(const Node* root, const QString& title, int kind);

// The ideas of the list in list order.
QList<IdeaNode*> ideasOfNodes(const QList<Node*>& nodes);

// Deletes the idea with its links on every layer, in one undo step "delete
// idea" when it has a parent; without a parent only the links go.
void deleteIdea(IdeaNode* idea);

// A new idea of the kind under parent, made and set up undoably: shown on
// the layer alone, at the position on every layer with the z of the
// topmost idea there, central on every layer (a tree of its own until it is
// linked), with the document's default look, and active. None as for
// createIdea.
IdeaNode* createIdeaUndoable(int kind, Node* parent, int layer, const UIUtil::Vec2D& position);

// While one lives, createIdeaUndoable takes the topmost z under a parent
// from what an earlier creation of the run found there, kept true as the
// ideas under that parent change, instead of walking all of them for each
// new idea. Runs nest; the last to end forgets.
class IdeaCreationRun
{
public:
    IdeaCreationRun();
    ~IdeaCreationRun();
    IdeaCreationRun(const IdeaCreationRun&) = delete;
    IdeaCreationRun& operator=(const IdeaCreationRun&) = delete;
};

// What an idea tells an open creation run. Its z on the layer changed:
void noteIdeaZChanged(const IdeaNode* idea, int layer, double before, double after);
// It joined its parent or came back to life:
void noteIdeaArrived(const IdeaNode* idea);
// It is about to leave its parent or die, or its z lists are replaced:
void noteIdeaDeparting(const IdeaNode* idea);

// The mean of the positions of the ideas on the layer, nulls passed over;
// (0, 0) for a list without an idea.
UIUtil::Vec2D averageIdeaPosition(int layer, const QList<IdeaNode*>& ideas);

// The body text font and colour of the text view of the node's document;
// "Arial" and black for a node outside a document (or one without a text
// view style).
QFont defaultTextFont(const Node* node);
QColor defaultTextColor(const Node* node);

} // namespace Orbel::Document
