/*
 * Checks a map that is searched by key but iterated in the order in which keys were first
 * inserted. Plain assignment, growth and reservation are covered first, then deferred assignments,
 * which must give the same contents and order as plain ones whether or not a lookup comes between
 * them.
 */
#include "Tarn/TarnInsertionOrderedMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(InsertionOrderedMap, FindsReplacesAndKeepsTheOrderOfInsertion)
{
    Tarn::InsertionOrderedMap<std::string, int> map;
    EXPECT_EQ(map.find("a"), map.end());
    EXPECT_THROW(map.at("a"), std::out_of_range);
    map["b"] = 1;
    map["a"] = 2;
    // Replacing a value keeps the key's first place, so the order stays "b", "a" and the size
    // stays 2.
    map["b"] = 3;
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at("b"), 3);
    EXPECT_EQ(map.count("a"), 1u);
    EXPECT_EQ(map.count("c"), 0u);
    std::vector<std::string> keys;
    for (const auto& entry : map)
        keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a"}));
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.count("b"), 0u);
    // After clear the map must be usable again, with no trace of the old keys in its lookup.
    map["c"] = 4;
    EXPECT_EQ(map.at("c"), 4);
}

TEST(InsertionOrderedMap, KeepsEveryKeyWhileItGrowsOrIsReserved)
{
    // Pointer keys share their low bits; names share long prefixes.
    struct Object
    {
        double payload[4];
    };
    // Sized once and never resized, because the addresses of its elements are the keys.
    std::vector<Object> objects(5000);
    for (bool reserved : {false, true})
    {
        SCOPED_TRACE(reserved);
        Tarn::InsertionOrderedMap<const Object*, size_t> byAddress;
        Tarn::InsertionOrderedMap<std::string, size_t> byName;
        if (reserved)
        {
            byAddress.reserve(objects.size());
            // Far fewer than the 5000 names to come, so this map must outgrow its reservation,
            // while the one by address has room for all its keys from the start.
            byName.reserve(10);
        }
        for (size_t i = 0; i < objects.size(); ++i)
        {
            byAddress[&objects[i]] = i;
            byName["node_with_a_long_common_prefix_" + std::to_string(i)] = i;
        }
        ASSERT_EQ(byAddress.size(), objects.size());
        ASSERT_EQ(byName.size(), objects.size());
        for (size_t i = 0; i < objects.size(); ++i)
        {
            ASSERT_EQ(byAddress.at(&objects[i]), i);
            ASSERT_EQ(byName.at("node_with_a_long_common_prefix_" + std::to_string(i)), i);
        }
        // The loop ends at 4999, so this key differs from stored ones only in its last characters.
        EXPECT_EQ(byName.count("node_with_a_long_common_prefix_5000"), 0u);
        EXPECT_EQ(byAddress.count(nullptr), 0u);
    }
}

TEST(InsertionOrderedMap, DeferredAssignmentsAreFoundAndReplaceAsAssignmentsDo)
{
    Tarn::InsertionOrderedMap<std::string, int> map;
    map["a"] = 1;
    // "b" is new and deferred twice, "a" already has a value: the later assignment wins in both
    // cases, and the size counts each key once.
    map.AssignDeferred("b", 2);
    map.AssignDeferred("a", 3);
    map.AssignDeferred("b", 4);
    EXPECT_FALSE(map.empty());
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at("a"), 3);
    EXPECT_EQ(map.at("b"), 4);
    // Deferred assignments after lookups, then plain ones, enough to grow the index.
    for (int i = 0; i < 1000; ++i)
        map.AssignDeferred("key" + std::to_string(i), i);
    map["key5"] = -5;
    map.AssignDeferred("a", 7);
    map.IndexDeferred();
    // "a", "b" and the 1000 numbered keys; assigning "key5" and "a" again replaces values and adds
    // nothing.
    ASSERT_EQ(map.size(), 1002u);
    std::vector<std::string> firstKeys;
    for (const auto& entry : map)
        if (firstKeys.size() < 4)
            firstKeys.push_back(entry.first);
    EXPECT_EQ(firstKeys, (std::vector<std::string>{"a", "b", "key0", "key1"}));
    EXPECT_EQ(map.at("a"), 7);
    EXPECT_EQ(map.at("key5"), -5);
    EXPECT_EQ(map.at("key999"), 999);
    EXPECT_EQ(map.count("key1000"), 0u);
    // Cleared while this assignment is still waiting, so clear must drop deferred entries too, or
    // "c" would turn up in the next lookup.
    map.AssignDeferred("c", 8);
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.count("c"), 0u);
}

} // namespace
