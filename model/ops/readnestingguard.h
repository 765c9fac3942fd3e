#pragma once

namespace Orbel::Document {

// Counts how deep the reading of operations and stored histories has nested
// (operations inside operations, groups inside groups, the search for an
// element with a document id): the XML comes from outside, and each level
// costs stack. One count serves every kind of nesting in one read.
class ReadNestingGuard
{
public:
    static constexpr int MaxDepth = 64;

    ReadNestingGuard();
    ~ReadNestingGuard();

    ReadNestingGuard(const ReadNestingGuard&) = delete;
    ReadNestingGuard& operator=(const ReadNestingGuard&) = delete;

    // True when this level lies beyond the limit; its content is skipped.
    bool tooDeep() const { return m_tooDeep; }

private:
    bool m_tooDeep = false;
};

} // namespace Orbel::Document
