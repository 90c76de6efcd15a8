// The scene's tables of loaded objects and of extra-data records: a map that keeps its entries
// in insertion order in one array and finds them through a flat hash index. A large file
// enters 100,000 objects, one lookup and one insertion each; node-based maps scatter their
// nodes over the engine's heap, where nearly every step of a lookup missed the caches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Tarn {

template <typename Key, typename Value, typename Hash = std::hash<Key>>
class InsertionOrderedMap
{
public:
    typedef Key key_type;
    typedef Value mapped_type;
    typedef std::pair<Key, Value> value_type;
    typedef typename std::vector<value_type>::const_iterator const_iterator;

    const_iterator begin() const
    {
        IndexDeferred();
        return entries.begin();
    }
    const_iterator end() const
    {
        IndexDeferred();
        return entries.end();
    }
    std::size_t size() const
    {
        IndexDeferred();
        return entries.size();
    }
    bool empty() const { return entries.empty(); }

    const_iterator find(const Key& key) const
    {
        IndexDeferred();
        const std::size_t index = FindIndex(key, HashOf(key));
        return index == NONE ? entries.end() : entries.begin() + static_cast<std::ptrdiff_t>(index);
    }
    std::size_t count(const Key& key) const { return find(key) == end() ? 0 : 1; }
    const Value& at(const Key& key) const
    {
        const const_iterator found = find(key);
        if (found == end())
            throw std::out_of_range("InsertionOrderedMap::at: no such key");
        return found->second;
    }

    /// The value under the key; a new key is appended with a default value.
    Value& operator[](const Key& key)
    {
        IndexDeferred();
        const std::uint64_t hash = HashOf(key);
        std::size_t index = FindIndex(key, hash);
        if (index == NONE)
            index = Append(key, hash);
        return entries[index].second;
    }

    /// What `map[key] = value` does, with the index told at the next lookup or IndexDeferred(),
    /// together with everything else assigned so. In a table larger than the caches every
    /// insertion waits for its part of the index; many of them in one pass wait side by side
    /// instead of one after another.
    void AssignDeferred(const Key& key, Value value)
    {
        if (entries.size() >= MAX_ENTRIES)
            throw std::length_error("InsertionOrderedMap: too many entries");
        entries.emplace_back(key, std::move(value));
    }

    /// Tells the index of every deferred assignment; the first lookup does it otherwise. After
    /// it, lookups change nothing, so that they may run on several threads at once.
    void IndexDeferred() const
    {
        if (indexed == entries.size())
            return;
        std::size_t slotCount = slots.empty() ? FIRST_SLOT_COUNT : slots.size();
        while (entries.size() * 2 > slotCount)
            slotCount *= 2;
        if (slotCount != slots.size())
            Rebuild(slotCount);
        // A key assigned again replaces the value of its first entry, which keeps its place.
        std::size_t kept = indexed;
        for (std::size_t next = indexed; next < entries.size(); ++next)
        {
            constexpr std::size_t AHEAD = 8;
            if (next + AHEAD < entries.size())
                PrefetchSlot(HashOf(entries[next + AHEAD].first));
            const std::uint64_t hash = HashOf(entries[next].first);
            const std::size_t found = FindIndex(entries[next].first, hash);
            if (found != NONE)
            {
                entries[found].second = std::move(entries[next].second);
                continue;
            }
            if (kept != next)
                entries[kept] = std::move(entries[next]);
            Place(hash, kept);
            ++kept;
        }
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());
        indexed = entries.size();
    }

    /// Asks the processor for the part of the index where the key's search starts, ahead of a
    /// lookup or an insertion of it: in a table of 100,000 entries that part is seldom cached,
    /// and the work done meanwhile hides the wait. Changes nothing.
    void Prefetch(const Key& key) const
    {
        if (indexed == entries.size())
            PrefetchSlot(HashOf(key));
    }

    /// Room for that many entries in all, so that filling the map never moves it.
    void reserve(std::size_t capacity)
    {
        IndexDeferred();
        entries.reserve(capacity);
        std::size_t slotCount = FIRST_SLOT_COUNT;
        while (slotCount < capacity * 2)
            slotCount *= 2;
        if (slotCount > slots.size())
            Rebuild(slotCount);
    }

    void clear()
    {
        entries.clear();
        slots.clear();
        indexed = 0;
    }

private:
    static constexpr std::size_t NONE = ~std::size_t(0);
    static constexpr std::size_t FIRST_SLOT_COUNT = 16;
    static constexpr std::size_t MAX_ENTRIES = 0xfffffffeULL;

    /// A pointer hashes to itself, and its low bits are the same for every object, so every
    /// hash is mixed before its low bits choose a slot.
    static std::uint64_t HashOf(const Key& key)
    {
        std::uint64_t hash = static_cast<std::uint64_t>(Hash{}(key));
        hash ^= hash >> 33;
        hash *= 0xff51afd7ed558ccdULL;
        hash ^= hash >> 33;
        hash *= 0xc4ceb9fe1a85ec53ULL;
        hash ^= hash >> 33;
        return hash;
    }

    /// A slot holds the upper half of the hash and the entry's index plus one; 0 is free.
    static std::uint64_t MakeSlot(std::uint64_t hash, std::size_t index)
    {
        return (hash & 0xffffffff00000000ULL) | static_cast<std::uint64_t>(index + 1);
    }

    void PrefetchSlot(std::uint64_t hash) const
    {
        if (slots.empty())
            return;
        const std::uint64_t* const slot = &slots[static_cast<std::size_t>(hash) & (slots.size() - 1)];
        __builtin_prefetch(slot);
        // GCC takes a function that does nothing but prefetch for one without effects, and drops
        // every call of it; the empty statement counts as an effect.
        asm volatile("" : : "r"(slot));
    }

    /// Among the indexed entries.
    std::size_t FindIndex(const Key& key, std::uint64_t hash) const
    {
        if (slots.empty())
            return NONE;
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask)
        {
            const std::uint64_t slot = slots[i];
            if (slot == 0)
                return NONE;
            if ((slot ^ hash) >> 32 == 0)
            {
                const std::size_t index = static_cast<std::size_t>(slot & 0xffffffffULL) - 1;
                if (entries[index].first == key)
                    return index;
            }
        }
    }

    /// Every entry is indexed when this is called.
    std::size_t Append(const Key& key, std::uint64_t hash)
    {
        // A slot has 32 bits for the index.
        if (entries.size() >= MAX_ENTRIES)
            throw std::length_error("InsertionOrderedMap: too many entries");
        // At most half the slots in use keeps the probe sequences short.
        if ((entries.size() + 1) * 2 > slots.size())
            Grow();
        entries.emplace_back(key, Value());
        const std::size_t index = entries.size() - 1;
        Place(hash, index);
        indexed = entries.size();
        return index;
    }

    void Place(std::uint64_t hash, std::size_t index) const
    {
        const std::size_t mask = slots.size() - 1;
        std::size_t i = static_cast<std::size_t>(hash) & mask;
        while (slots[i] != 0)
            i = (i + 1) & mask;
        slots[i] = MakeSlot(hash, index);
    }

    void Grow() const { Rebuild(slots.empty() ? FIRST_SLOT_COUNT : slots.size() * 2); }

    /// Indexes the entries indexed so far again, in a table of that many slots.
    void Rebuild(std::size_t slotCount) const
    {
        slots.assign(slotCount, 0);
        for (std::size_t index = 0; index < indexed; ++index)
            Place(HashOf(entries[index].first), index);
    }

    // The index is brought up to date by lookups too, which are const.
    mutable std::vector<std::uint64_t> slots;
    mutable std::vector<value_type> entries;
    /// The entries [0, indexed) are in the index; the rest were assigned deferred.
    mutable std::size_t indexed = 0;
};

} // namespace Tarn
