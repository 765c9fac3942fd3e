/*
 * Stores counts under the idea's address without reading the idea itself, and keeps one current
 * memo pointer per thread, which nested scopes swap and restore.
 */
#include "model/document/wordcountmemo.h"

namespace Orbel::Document {

namespace {

thread_local WordCountMemo* openMemo = nullptr;

} // namespace

void WordCountMemo::remember(const IdeaNode* idea, const QString& title, const QString& body, Counts counts)
{
    m_entries.insert(idea, Entry{ title, body, counts });
}

std::optional<WordCountMemo::Counts> WordCountMemo::recall(const IdeaNode* idea, const QString& title,
                                                           const QString& body) const
{
    const auto found = m_entries.constFind(idea);
    if (found == m_entries.constEnd() || found->title != title || found->body != body)
        return std::nullopt;
    return found->counts;
}

WordCountMemo* WordCountMemo::current()
{
    return openMemo;
}

WordCountMemo::Scope::Scope(WordCountMemo* memo)
    : m_previous(openMemo)
{
    // The memo is not owned and must outlive the scope; null hides an outer memo meanwhile.
    openMemo = memo;
}

WordCountMemo::Scope::~Scope()
{
    // Correct only when scopes end in reverse order of opening.
    openMemo = m_previous;
}

} // namespace Orbel::Document
