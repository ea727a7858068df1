// The hit pass's sweep against the plain pairwise walk: two space systems built alike, one checked
// by HitCheckPass and one by HitCheckPassPairwise, must agree on every entry after every frame:
// both latches, the partner lists in order and the push-out to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "space_fixture.h"
#include "spacesystem/spacesystem_hitsweep.h"

namespace {

struct Result {
    HitBits categories, attributes;
    std::vector<Handle> partners;
    std::uint32_t push[3];
    std::int32_t count;
};

Result ResultOf(SpaceEntry& entry) {
    Result r{entry.hitCategories, entry.hitAttributes, {}, {}, entry.nPushOutCount};
    PartnerTable::Iterator it;
    for (PartnerRecord* p = it.Begin(entry.partners, 0); p != nullptr; p = it.Next()) r.partners.push_back(p->hTask);
    it.End();
    std::memcpy(r.push, &entry.vPushOut, sizeof r.push);
    return r;
}

bool SameBits(const HitBits& a, const HitBits& b) {
    return a.previous == b.previous && a.current == b.current && a.trigger == b.trigger;
}

// Twins: entry n of each system has the same owner, category, sphere and attribute word.
class SweepAgainstPairwise : public SpaceSystemTest {
protected:
    void SetUp() override {
        SpaceSystemTest::SetUp();
        plain.ResetSpaceSystem();
        for (int n = 0; n < 40; ++n) ownerPool.push_back(MakeOwner("o" + std::to_string(n)).hTask);
    }

    // A fresh task system and pair of space systems, for the next set of a test.
    void Restart() {
        swept.clear();
        twin.clear();
        ownerPool.clear();
        SetUp();
    }

    void Split(Vector3 point, Vector3 normal, const char* name) {
        spaces.SplitSpace(point, normal, name);
        plain.SplitSpace(point, normal, name);
    }
    void AddSector(Vector3 lo, Vector3 hi, const char* name) {
        spaces.CreateSector(lo, hi, name);
        plain.CreateSector(lo, hi, name);
    }

    void AddTwin(int category, float x, float y, float z, float radius, std::uint32_t attribute, int owner = 0) {
        SpaceEntry* pair[2] = {&swept.emplace_back(), &twin.emplace_back()};
        SpaceSystem* systems[2] = {&spaces, &plain};
        for (int s = 0; s < 2; ++s) {
            pair[s]->Attach(systems[s]->FindSpaceAt(x, y, z), category, ownerPool[owner % ownerPool.size()], x, y, z,
                            radius);
            pair[s]->dwAttribute = attribute;
        }
    }

    // One frame of each pass from the frame's start; the first difference, if any.
    ::testing::AssertionResult FrameAgrees() {
        std::vector<Result> a, b;
        PF::Initialize();
        spaces.ClearHitResults();
        spaces.HitCheckPass();
        spaces.ResolveHitResults();
        for (SpaceEntry& entry : swept) a.push_back(ResultOf(entry));
        PF::Initialize();
        plain.ClearHitResults();
        plain.HitCheckPassPairwise();
        plain.ResolveHitResults();
        for (SpaceEntry& entry : twin) b.push_back(ResultOf(entry));
        for (std::size_t n = 0; n < a.size(); ++n) {
            const char* field = !SameBits(a[n].categories, b[n].categories)   ? "categories hit"
                                : !SameBits(a[n].attributes, b[n].attributes) ? "attributes hit"
                                : a[n].partners != b[n].partners             ? "partners"
                                : std::memcmp(a[n].push, b[n].push, sizeof a[n].push) != 0 ? "push-out"
                                : a[n].count != b[n].count                   ? "push-out count"
                                                                             : nullptr;
            if (field != nullptr)
                return ::testing::AssertionFailure() << "entry " << n << " (category " << swept[n].nCategory
                                                     << ") differs in " << field;
            hits += a[n].count;
        }
        return ::testing::AssertionSuccess();
    }

    SpaceSystem plain;
    std::deque<SpaceEntry> swept, twin;
    std::vector<Handle> ownerPool;
    long hits = 0;  // hits seen, so that a run that found nothing shows
};

// A run of frames over one random set: its categories, size, spread and motion come from the seed.
struct RandomSet {
    std::mt19937 random;
    explicit RandomSet(unsigned seed) : random(seed) {}
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random); }
};

TEST_F(SweepAgainstPairwise, RandomSetsOfEveryCategoryMixStillAndMoving) {
    constexpr int kSets = 64, kFrames = 50;
    for (int set = 0; set < kSets; ++set) {
        SCOPED_TRACE("set " + std::to_string(set));
        Restart();
        RandomSet r(1000u + static_cast<unsigned>(set));

        // A mix of categories: every single pair of the table in turn, then random subsets.
        std::vector<int> mix;
        if (set < HIT_PAIR_NUM) {
            mix = {kHitPairs[set].first, kHitPairs[set].second};
        } else {
            for (int c = 0; c < SPACE_CATEGORY_NUM; ++c)
                if (r.Chance(0.5)) mix.push_back(c);
            if (mix.size() < 2) mix = {0, 1, 7, 13};
        }
        const bool moving = set % 2 == 1;
        const bool snapped = set % 3 == 0;  // centres and radii on a grid: exact touches and equal ends
        const float size = set % 4 == 0 ? 4.0f : set % 4 == 1 ? 25.0f : set % 4 == 2 ? 80.0f : 250.0f;
        const float height = set % 5 == 0 ? 0.0f : size / 4;
        const int count = set % 7 == 0 ? r.Below(25) : 25 + r.Below(300);
        if (set % 6 == 2) {
            Split({size / 2, 0, 0}, {1, 0, 0}, "A");
            Split({size / 4, 0, size / 2}, {0, 0, 1}, "B");
            AddSector({0, -100, 0}, {size / 3, 100, size / 3}, "S");
        }
        auto snap = [&](float v) { return snapped ? std::round(v * 4) / 4 : v; };
        // At most 3 lock-on spheres and 60 of their partners: a frame's partner records fit in PF.
        int lockOns = 0, partnersOfLockOns = 0;
        for (int n = 0; n < count; ++n) {
            int category = mix[r.Below(static_cast<int>(mix.size()))];
            if (category == 13 && ++lockOns > 3) category = 5;
            if ((category == 1 || category == 7) && ++partnersOfLockOns > 60) category = 5;
            const float radius = r.Chance(0.03) ? 13.0f : snap(r.Uniform(0.05f, 2.0f));
            AddTwin(category, snap(r.Uniform(0, size)), snap(r.Uniform(0, height)), snap(r.Uniform(0, size)), radius,
                    1u << r.Below(32), n);
        }

        for (int frame = 0; frame < kFrames; ++frame) {
            ASSERT_TRUE(FrameAgrees()) << "frame " << frame;
            if (!moving) continue;
            for (std::size_t n = 0; n < swept.size(); ++n) {
                SpaceEntry* pair[2] = {&swept[n], &twin[n]};
                const Sphere& s = swept[n].sphere;
                const bool jump = r.Chance(0.02);
                const float x = jump ? r.Uniform(0, size) : s.x + r.Uniform(-0.3f, 0.3f);
                const float z = jump ? r.Uniform(0, size) : s.z + r.Uniform(-0.3f, 0.3f);
                const bool reorder = r.Chance(0.01);  // to the newest end of its list
                for (SpaceEntry* entry : pair) {
                    entry->SetPosition(snap(x), s.y, snap(z));
                    if (reorder) entry->MoveToSpace(entry->pSpace);
                }
            }
        }
    }
    EXPECT_GT(hits, 10000);
}

// Values the sweep's sorting must not mishandle; each set is run as it is (every pair tried) and
// with filler entries that make it large enough to be sorted.
struct OddSphere {
    const char* what;
    int category;
    float x, y, z, radius;
};
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
const OddSphere kOddSpheres[] = {
    {"touching spheres do not hit", 0, 0, 0, 0, 1},
    {"touching spheres do not hit", 1, 2, 0, 0, 1},
    {"a hair apart on the sweep axis", 7, 3.0000002f, 0, 0, 1.0000001f},
    {"a centre that is no number", 0, kNaN, 0, 0, 1},
    {"a radius that is no number", 7, 1, 1, 1, kNaN},
    {"an endless radius reaches every finite sphere", 13, 5, 0, 5, kInf},
    {"an endless centre", 2, kInf, 0, 0, 1},
    {"a negative radius reaches as far as its size", 4, 0.5f, 0, 0, -3},
    {"far from the stage", 5, 1e30f, 0, 0, 1e29f},
    {"beside it", 2, 1.1e30f, 0, 0, 1e28f},
    {"a point sphere on another", 3, 1, 0, 0, 0},
    {"a tiny radius at a large coordinate", 9, 1e7f, 0, 0, 1e-6f},
    {"the same place", 3, 1e7f, 0, 0, 1e-6f},
    {"everything at one point", 11, 0, 0, 0, 0.5f},
    {"everything at one point", 5, 0, 0, 0, 0.5f},
    {"a huge sphere", 10, -50, 0, 0, 1e20f},
};

TEST_F(SweepAgainstPairwise, OddValuesGiveTheSameResultsSmallAndSorted) {
    for (bool filler : {false, true}) {
        SCOPED_TRACE(filler ? "sorted" : "every pair");
        Restart();
        int owner = 0;
        for (const OddSphere& s : kOddSpheres) {
            AddTwin(s.category, s.x, s.y, s.z, s.radius, 1u << owner, owner);
            ++owner;
        }
        if (filler)
            for (int n = 0; n < 40; ++n)
                AddTwin(kHitPairs[n % HIT_PAIR_NUM].second, 100.0f + static_cast<float>(n % 8), 0,
                        static_cast<float>(n / 8), 0.7f, 0, n);
        ASSERT_TRUE(FrameAgrees());
        ASSERT_TRUE(FrameAgrees());
        // The endless sphere (category 13) touches everything finite of its partner categories.
        EXPECT_NE(0u, swept[5].hitCategories.current & (1u << 4));
        EXPECT_EQ(0u, swept[0].hitCategories.current & (1u << 1));  // touching only
    }
}

// A space holding more entries, or more hits in a frame, than the sweep's scratch takes is walked
// pair by pair instead, with the same results.
TEST_F(SweepAgainstPairwise, SpacesBeyondTheScratchAreStillChecked) {
    struct Case {
        const char* what;
        int entries;
        float spread;
    };
    const Case cases[] = {
        {"entries beyond the scratch", HIT_SWEEP_ENTRY_NUM + 10, 200.0f},
        {"hits beyond the scratch", 2 * 92, 0.0f},  // 92 × 92 touching pairs of one category pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        RandomSet r(7);
        for (int n = 0; n < c.entries; ++n)
            AddTwin(n % 2, r.Uniform(0, c.spread), 0, r.Uniform(0, c.spread), 1.0f, 1u << (n % 32), n);
        hits = 0;
        ASSERT_TRUE(FrameAgrees());
        EXPECT_GT(hits, 0);
        if (c.spread == 0.0f) {
            EXPECT_GT(hits / 2, HIT_SWEEP_HIT_NUM);
        }
    }
}

// A space whose entries stand still is not swept again: whatever changes between two still frames,
// however small, must still be seen. Each change is made to one entry of a large still space after
// a few frames, on both twins.
TEST_F(SweepAgainstPairwise, ChangesBetweenStillFramesAreSeen) {
    struct Change {
        const char* what;
        void (*apply)(SpaceEntry& entry, SpaceEntry& partner);
    };
    const Change changes[] = {
        {"nudged by the least step into its partner",
         [](SpaceEntry& e, SpaceEntry& p) {
             // Exactly touching before (no hit); a float step nearer makes it a hit.
             e.SetPosition(std::nextafter(e.sphere.x, p.sphere.x), e.sphere.y, e.sphere.z);
         }},
        {"its radius grown by the least step",
         [](SpaceEntry& e, SpaceEntry&) { e.sphere.radius = std::nextafter(e.sphere.radius, 10.0f); }},
        {"its category changed", [](SpaceEntry& e, SpaceEntry&) { e.SetCategory(5); }},
        {"moved to the newest end of its list", [](SpaceEntry& e, SpaceEntry&) { e.MoveToSpace(e.pSpace); }},
        {"its zero coordinate's sign turned",
         [](SpaceEntry& e, SpaceEntry&) { e.SetPosition(e.sphere.x, -e.sphere.y, e.sphere.z); }},
        {"detached", [](SpaceEntry& e, SpaceEntry&) { e.Detach(); }},
        {"its partner detached", [](SpaceEntry&, SpaceEntry& p) { p.Detach(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        Restart();
        // A row of 40 category-7 spheres 3 apart (radius 1: none touch), and a category-0 sphere
        // exactly touching the first of them.
        for (int n = 0; n < 40; ++n) AddTwin(7, 3.0f * static_cast<float>(n), 0.0f, 0.0f, 1.0f, 1u << (n % 32), n);
        AddTwin(0, -2.0f, 0.0f, 0.0f, 1.0f, 1u, 40);
        for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(FrameAgrees()) << "still frame " << frame;
        EXPECT_EQ(0, swept.back().nPushOutCount) << "touching is no hit";
        change.apply(swept.back(), swept.front());
        change.apply(twin.back(), twin.front());
        for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(FrameAgrees()) << "frame " << frame << " after the change";
    }
    // The least step into the partner makes a hit the remembered sweep never had.
    Restart();
    for (int n = 0; n < 40; ++n) AddTwin(7, 3.0f * static_cast<float>(n), 0.0f, 0.0f, 1.0f, 1u, n);
    AddTwin(0, -2.0f, 0.0f, 0.0f, 1.0f, 1u, 40);
    ASSERT_TRUE(FrameAgrees());
    ASSERT_TRUE(FrameAgrees());
    swept.back().SetPosition(std::nextafter(-2.0f, 0.0f), 0.0f, 0.0f);
    twin.back().SetPosition(std::nextafter(-2.0f, 0.0f), 0.0f, 0.0f);
    ASSERT_TRUE(FrameAgrees());
    EXPECT_EQ(1, swept.back().nPushOutCount);
}

// More large still spaces than sweeps are remembered: each space still gets its own hits, frame
// after frame, whether its sweep was remembered or forgotten.
TEST_F(SweepAgainstPairwise, MoreStillSpacesThanRememberedSweeps) {
    const int bands = HIT_SWEEP_MEMORY_NUM + 4;
    for (int b = 1; b < bands; ++b) {
        const std::string name = "band" + std::to_string(b);
        Split({10.0f * static_cast<float>(b), 0, 0}, {1, 0, 0}, name.c_str());
    }
    RandomSet r(3);
    for (int b = 0; b < bands; ++b)
        for (int n = 0; n < 30; ++n)
            AddTwin(kHitPairs[n % HIT_PAIR_NUM].first == 13 ? 7 : kHitPairs[n % HIT_PAIR_NUM].first,
                    10.0f * static_cast<float>(b) + r.Uniform(0.5f, 9.5f), 0, r.Uniform(0, 6), 0.8f, 1u << (n % 32),
                    n);
    hits = 0;
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_TRUE(FrameAgrees()) << "frame " << frame;
        // One band in turn moves a little, so that the remembered set keeps changing.
        SpaceEntry* pair[2] = {&swept[static_cast<std::size_t>(frame * 30)], &twin[static_cast<std::size_t>(frame * 30)]};
        for (SpaceEntry* e : pair) e->SetPosition(e->sphere.x, e->sphere.y, e->sphere.z + 0.25f);
    }
    EXPECT_GT(hits, 0);
}

}  // namespace
