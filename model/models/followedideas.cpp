/*
 * Collects ideas once each, found by a linear search through weak pointers, until release() drops
 * their signals to one receiver.
 */
#include "model/models/followedideas.h"

#include "model/idea/ideanode.h"

#include <QObject>

namespace Orbel::Document {

void FollowedIdeas::add(IdeaNode* idea)
{
    for (const QPointer<IdeaNode>& followed : std::as_const(m_ideas)) {
        if (followed == idea)
            return;
    }
    m_ideas.append(idea);
}

void FollowedIdeas::release(const QObject* receiver, const QObject* kept)
{
    for (const QPointer<IdeaNode>& idea : std::as_const(m_ideas)) {
        const QObject* sender = idea.data();
        // The null signal and slot match everything, so connections made elsewhere between the two
        // go as well.
        if (sender && sender != kept)
            QObject::disconnect(sender, nullptr, receiver, nullptr);
    }
    m_ideas.clear();
}

} // namespace Orbel::Document
