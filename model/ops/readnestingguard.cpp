#include "model/ops/readnestingguard.h"

namespace Orbel::Document {

namespace {

// Reading runs on the GUI thread only.
int depth = 0;

} // namespace

ReadNestingGuard::ReadNestingGuard()
{
    ++depth;
    m_tooDeep = depth > MaxDepth;
}

ReadNestingGuard::~ReadNestingGuard()
{
    --depth;
}

} // namespace Orbel::Document
