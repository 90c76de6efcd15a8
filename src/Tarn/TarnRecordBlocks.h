// Memory for the records a load reads, kept for the next ones. A large file reads tens of
// thousands of records in bursts and frees them in bursts once they are made into the scene; the
// general allocator then goes its slow way for most of them. Freed blocks wait here, per thread
// and per size, for the records read next. Nothing is shared between threads: a block freed on
// another thread than the one that took it joins that other thread's blocks.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

// The address sanitizer is to see every record's memory freed: kept blocks would hide a record
// used after it was freed.
#if defined(__SANITIZE_ADDRESS__)
#define TARN_KEEP_RECORD_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARN_KEEP_RECORD_BLOCKS 0
#endif
#endif
#ifndef TARN_KEEP_RECORD_BLOCKS
#define TARN_KEEP_RECORD_BLOCKS 1
#endif

namespace Tarn {

template <std::size_t Size>
class RecordBlocks
{
public:
    static void* Take()
    {
#if TARN_KEEP_RECORD_BLOCKS
        Cache* cache = Local();
        if (cache && cache->first)
        {
            Free* block = cache->first;
            cache->first = block->next;
            --cache->count;
            return block;
        }
#endif
        return ::operator new(BLOCK);
    }

    static void Give(void* block) noexcept
    {
#if TARN_KEEP_RECORD_BLOCKS
        Cache* cache = Local();
        if (cache && cache->count < KEPT)
        {
            Free* freed = static_cast<Free*>(block);
            freed->next = cache->first;
            cache->first = freed;
            ++cache->count;
            return;
        }
#endif
        ::operator delete(block);
    }

private:
    struct Free
    {
        Free* next;
    };
    static constexpr std::size_t BLOCK = Size < sizeof(Free) ? sizeof(Free) : Size;
    /// Enough for the records of a piece read ahead or of a large node tree, few enough that what
    /// a thread keeps stays small next to what the load made.
    static constexpr std::size_t KEPT = 1024;

    struct Cache
    {
        Free* first = nullptr;
        std::size_t count = 0;
        ~Cache()
        {
            Gone() = true;
            while (first)
            {
                Free* next = first->next;
                ::operator delete(first);
                first = next;
            }
        }
    };

    /// Set once the thread's blocks are freed at its end: a record freed after that (by another
    /// thread-local object's end) goes straight back to the allocator.
    static bool& Gone()
    {
        thread_local bool gone = false;
        return gone;
    }

    static Cache* Local()
    {
        if (Gone())
            return nullptr;
        thread_local Cache cache;
        return &cache;
    }
};

/// An allocator that takes its blocks from RecordBlocks: for std::allocate_shared, and for the
/// short lists of records (a node's items), up to MAX_KEPT_COUNT elements; longer ones go to the
/// general allocator.
template <typename T>
struct RecordBlockAllocator
{
    typedef T value_type;
    static constexpr std::size_t MAX_KEPT_COUNT = 8;

    RecordBlockAllocator() = default;
    template <typename U>
    RecordBlockAllocator(const RecordBlockAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        return static_cast<T*>(Take(count, std::make_index_sequence<MAX_KEPT_COUNT>()));
    }
    void deallocate(T* block, std::size_t count) noexcept { Give(block, count, std::make_index_sequence<MAX_KEPT_COUNT>()); }

    template <typename U>
    bool operator==(const RecordBlockAllocator<U>&) const noexcept
    {
        return true;
    }
    template <typename U>
    bool operator!=(const RecordBlockAllocator<U>&) const noexcept
    {
        return false;
    }

private:
    template <std::size_t... I>
    static void* Take(std::size_t count, std::index_sequence<I...>)
    {
        void* block = nullptr;
        (void)((count == I + 1 && (block = RecordBlocks<(I + 1) * sizeof(T)>::Take()) != nullptr) || ...);
        return block ? block : ::operator new(count * sizeof(T));
    }
    template <std::size_t... I>
    static void Give(void* block, std::size_t count, std::index_sequence<I...>) noexcept
    {
        if (!((count == I + 1 && (RecordBlocks<(I + 1) * sizeof(T)>::Give(block), true)) || ...))
            ::operator delete(block);
    }
};

} // namespace Tarn
