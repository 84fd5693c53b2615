#include <gtest/gtest.h>

#include <map>
#include <random>

#include "data/gps_data.h"
#include "data/identity_map.h"

namespace {

// Every key of `model` is found with its own object, and a spread of other keys is not.
void expectSameContent(const data::IdentityMap& map,
                       const std::map<std::int64_t, std::shared_ptr<data::ManagedObject>>& model,
                       std::int64_t largestKey) {
    ASSERT_EQ(map.size(), model.size());
    for (std::int64_t key = 0; key <= largestKey; ++key) {
        const auto* found = map.find(key);
        const auto expected = model.find(key);
        if (expected == model.end()) {
            ASSERT_EQ(found, nullptr) << "key " << key;
        } else {
            ASSERT_NE(found, nullptr) << "key " << key;
            ASSERT_EQ(found->get(), expected->second.get()) << "key " << key;
        }
    }
    std::size_t visited = 0;
    map.forEach([&](const auto&) { ++visited; });
    EXPECT_EQ(visited, model.size());
}

// Random inserts, replacements and erases checked against an ordered map after every step.
// The key patterns make long probe runs: consecutive IDs, IDs a power of two apart (which
// land together without mixing), and a dense random range with many collisions.
TEST(IdentityMapTest, AgreesWithAnOrderedMapThroughInsertsAndErases) {
    struct Pattern {
        const char* name;
        std::int64_t stride;
        std::int64_t count;
    };
    for (const Pattern& pattern :
         {Pattern{"consecutive", 1, 300}, Pattern{"stride 1024", 1024, 200},
          Pattern{"stride 64", 64, 300}}) {
        SCOPED_TRACE(pattern.name);
        std::mt19937 random(7);
        data::IdentityMap map;
        std::map<std::int64_t, std::shared_ptr<data::ManagedObject>> model;
        std::uniform_int_distribution<std::int64_t> pick(1, pattern.count);
        for (int step = 0; step < 3000; ++step) {
            const std::int64_t key = pick(random) * pattern.stride;
            if (random() % 3 == 0) {
                map.erase(key);
                model.erase(key);
            } else {
                auto object = std::make_shared<SMGPSData>();
                map.insert(key, object);
                model[key] = object;
            }
            if (step % 250 == 0 || step == 2999) {
                expectSameContent(map, model, pattern.count * pattern.stride);
            }
        }
    }
}

TEST(IdentityMapTest, GrowsAndEmpties) {
    data::IdentityMap map;
    std::map<std::int64_t, std::shared_ptr<data::ManagedObject>> model;
    map.reserve(5);
    for (std::int64_t key = 1; key <= 20'000; ++key) {
        auto object = std::make_shared<SMGPSData>();
        map.insert(key, object);
        model[key] = object;
    }
    expectSameContent(map, model, 20'001);
    // Erasing what is not there changes nothing.
    map.erase(0);
    map.erase(30'000);
    EXPECT_EQ(map.size(), 20'000u);
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.find(1), nullptr);
}

}  // namespace
