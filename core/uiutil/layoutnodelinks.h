#pragma once

#include "core/uiutil/vec2d.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

namespace Orbel::UIUtil {

namespace LayoutNodeMemory {

// Address sanitizer builds allocate each node anew, so that a use after free
// is still caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool reused = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool reused = false;
#else
inline constexpr bool reused = true;
#endif
#else
inline constexpr bool reused = true;
#endif

// The memory of the dropped nodes of one class, per thread. Only trivially
// destructible thread_locals are read after the thread's pool was closed (a
// node dropped by a static's destructor): the memory goes back to the heap
// then.
template <class Node>
struct Pool
{
    struct Block
    {
        Block* next;
    };
    // About the largest trees laid out.
    static constexpr int MaxKept = 1 << 15;
    static inline thread_local Block* first = nullptr;
    static inline thread_local int kept = 0;
    static inline thread_local bool closed = false;

    struct Closer
    {
        ~Closer()
        {
            closed = true;
            while (Block* block = first) {
                first = block->next;
                ::operator delete(block);
            }
            kept = 0;
        }
    };
    static inline thread_local Closer closer;

    static void* take(std::size_t size)
    {
        if (reused && size == sizeof(Node) && first) {
            Block* block = first;
            first = block->next;
            --kept;
            return block;
        }
        return ::operator new(size);
    }
    static void give(void* memory, std::size_t size)
    {
        if (reused && memory && size == sizeof(Node) && !closed && kept < MaxKept) {
            // Makes this thread's closer, which frees what is kept.
            static_cast<void>(&closer);
            auto* block = static_cast<Block*>(memory);
            block->next = first;
            first = block;
            ++kept;
            return;
        }
        ::operator delete(memory);
    }
};

} // namespace LayoutNodeMemory

// The tree links shared by the nodes of the layered and the radial placement.
// A node owns its children; deleting the root deletes the tree (without
// recursion, so a very deep tree cannot exhaust the stack). The links other
// than parent and children are filled in by each layout run.
template <class Node>
class LayoutNodeLinks
{
public:
    LayoutNodeLinks(const LayoutNodeLinks&) = delete;
    LayoutNodeLinks& operator=(const LayoutNodeLinks&) = delete;

    Node* parent = nullptr;
    Node* nextSibling = nullptr;
    Node* previousSibling = nullptr;
    Node* leftmostSibling = nullptr;
    Node* firstChild = nullptr;
    Node* lastChild = nullptr;
    bool isFirstChild = false;
    bool isLastChild = false;
    std::vector<Node*> children;
    // Carried for the caller; the layouts do not read it.
    Vec2D offset;

    // A layout makes and drops a node per idea: the memory of dropped nodes
    // is kept for the next ones made on the thread.
    static void* operator new(std::size_t size) { return LayoutNodeMemory::Pool<Node>::take(size); }
    static void operator delete(void* memory, std::size_t size) { LayoutNodeMemory::Pool<Node>::give(memory, size); }

protected:
    LayoutNodeLinks() = default;
    ~LayoutNodeLinks() = default;

    // Each node class calls this from its destructor.
    static void releaseTree(Node* self)
    {
        if (Node* up = self->parent) {
            // A node deleted on its own leaves no link to it behind.
            auto& siblings = up->children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
            for (Node* sibling : siblings) {
                if (sibling->nextSibling == self)
                    sibling->nextSibling = nullptr;
                if (sibling->previousSibling == self)
                    sibling->previousSibling = nullptr;
                if (sibling->leftmostSibling == self)
                    sibling->leftmostSibling = nullptr;
            }
            if (up->firstChild == self)
                up->firstChild = nullptr;
            if (up->lastChild == self)
                up->lastChild = nullptr;
        }
        std::vector<Node*> pending;
        pending.swap(self->children);
        while (!pending.empty()) {
            Node* node = pending.back();
            pending.pop_back();
            pending.insert(pending.end(), node->children.begin(), node->children.end());
            node->children.clear();
            node->parent = nullptr;
            delete node;
        }
    }
};

} // namespace Orbel::UIUtil
