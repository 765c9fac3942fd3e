// The ideas whose signals reach a model, so that a rebuild can cut their
// connections off again.
#pragma once

#include <QList>
#include <QPointer>

class QObject;

namespace Orbel::Document {

class IdeaNode;

// Each idea is kept once; ideas deleted meanwhile are passed over.
class FollowedIdeas
{
public:
    void add(IdeaNode* idea);
    // Cuts the connections of every living idea to the receiver, but those
    // of `kept`, and forgets them all.
    void release(const QObject* receiver, const QObject* kept = nullptr);
    // Forgets the ideas and leaves their connections.
    void clear() { m_ideas.clear(); }

private:
    QList<QPointer<IdeaNode>> m_ideas;
};

} // namespace Orbel::Document
