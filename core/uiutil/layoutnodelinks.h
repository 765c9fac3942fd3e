#pragma once

#include "core/uiutil/vec2d.h"
#include "core/util/recycledblocks.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Orbel::UIUtil {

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
    static void* operator new(std::size_t size) { return Util::RecycledBlocks<Node>::take(size); }
    static void operator delete(void* memory, std::size_t size) { Util::RecycledBlocks<Node>::give(memory, size); }

protected:
    LayoutNodeLinks() = default;
    ~LayoutNodeLinks() = default;

    // Each node class calls this from its destructor.
    static void releaseTree(Node* self)
    {
        // The nodes a release deletes below come here detached and without
        // children: most nodes of a tree are such leaves.
        if (!self->parent && self->children.empty())
            return;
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
            if (!node->children.empty()) {
                pending.insert(pending.end(), node->children.begin(), node->children.end());
                node->children.clear();
            }
            node->parent = nullptr;
            delete node;
        }
    }
};

} // namespace Orbel::UIUtil
