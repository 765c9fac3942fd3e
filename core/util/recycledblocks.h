#pragma once

#include <cstddef>
#include <new>

namespace Orbel::Util {

// Address sanitizer builds allocate each object anew, so that a use after
// free is still caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool recyclesBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool recyclesBlocks = false;
#else
inline constexpr bool recyclesBlocks = true;
#endif
#else
inline constexpr bool recyclesBlocks = true;
#endif

// The memory of dropped objects of one class, kept per thread for the next
// ones made there: for classes made and dropped by the thousand in one go
// (a layout's nodes, an arrangement's moves). The class's operator new and
// delete call take and give. Only trivially destructible thread_locals are
// read after the thread's store was closed (an object dropped by a static's
// destructor): the memory goes back to the heap then.
template <class T>
struct RecycledBlocks
{
    struct Block
    {
        Block* next;
    };
    // About the largest maps arranged.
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
        if (recyclesBlocks && size == sizeof(T) && first) {
            Block* block = first;
            first = block->next;
            --kept;
            return block;
        }
        return ::operator new(size);
    }
    static void give(void* memory, std::size_t size)
    {
        if (recyclesBlocks && memory && size == sizeof(T) && !closed && kept < MaxKept) {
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

} // namespace Orbel::Util
