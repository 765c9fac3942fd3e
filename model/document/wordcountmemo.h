#pragma once

// The own word counts of text ideas, each with the title and stored HTML
// body it was counted from (an idea without a live document, whose plain
// body follows from that HTML). The repair after a read counts every idea's
// words; the activation that follows asks again. While a memo is open on the
// thread, IdeaNode::updateWordCount takes an idea's counts from it when the
// idea's title and body still equal the texts they came from (counting equal
// texts gives equal counts), and otherwise counts and remembers.
#include <QHash>
#include <QString>

#include <optional>

namespace Orbel::Document {

class IdeaNode;

class WordCountMemo
{
public:
    struct Counts
    {
        int title = 0;
        int body = 0;
    };

    // The counts of the idea's texts; a later call for the idea replaces
    // them.
    void remember(const IdeaNode* idea, const QString& title, const QString& body, Counts counts);
    // The counts remembered for the idea, only when they came from texts
    // equal to these.
    std::optional<Counts> recall(const IdeaNode* idea, const QString& title, const QString& body) const;
    qsizetype size() const { return m_entries.size(); }

    // The memo open on this thread, or none.
    static WordCountMemo* current();

    // Opens a memo on this thread for the scope's lifetime; scopes nest.
    class Scope
    {
    public:
        explicit Scope(WordCountMemo* memo);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        WordCountMemo* m_previous = nullptr;
    };

private:
    struct Entry
    {
        QString title;
        QString body;
        Counts counts;
    };
    QHash<const IdeaNode*, Entry> m_entries;
};

} // namespace Orbel::Document
