// Our hit pass beside Bullet's btDbvtBroadphase with an exact sphere test, on the same sphere sets
// (100, 300 and 1,000 spheres in one space, still and drifting a little every frame). Each side's
// frame: take every sphere's position, find the touching pairs of the category-pair table, record
// categories, attribute words, partners and push-out sums, and average the push-outs. After the
// timed run both sides play the same frames again side by side (the warm-up and every timed frame)
// and must agree on every one: the touching pairs, and each sphere's categories, attribute words,
// partners, hit count and push-out. The ratios are printed after the runs.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include "support/task_system_start.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../hitpass_spheres.h"
#include "spacesystem/spacesystem.h"
#include "spacesystem/spacesystem_hitsweep.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// Task procedure for the 50 sphere owners; it returns 0 for any handle it is given.
Param QuietProc(Handle) { return 0; }

// The categories each category is tested against, either way round.
std::uint32_t PartnerMask(int category) {
    // Example: if kHitPairs held only {13, 7}, PartnerMask(13) would be bit 7 and PartnerMask(7)
    // bit 13. A pair of a category with itself sets that category's own bit.
    std::uint32_t mask = 0;
    for (const HitPair& pair : kHitPairs) {
        if (pair.first == category) mask |= 1u << pair.second;
        if (pair.second == category) mask |= 1u << pair.first;
    }
    return mask;
}

// Runs our hit pass on one space: every sphere is attached to the root, so Pairs() reads a single
// space's sweep.
class OurPass {
public:
    // Entries go into a deque because emplace_back keeps earlier elements at their addresses, and
    // index_ keys on those addresses.
    explicit OurPass(const std::vector<BenchSphere>& spheres) {
        StartTaskSystem();
        spaces_.ResetSpaceSystem();
        Handle owners[50];
        for (Handle& owner : owners) owner = PG::CreateTask(&QuietProc, 14, nullptr);
        for (std::size_t i = 0; i < spheres.size(); ++i) {
            const BenchSphere& s = spheres[i];
            SpaceEntry& entry = entries_.emplace_back();
            // Spheres share the 50 owners round robin: sphere 57 is owned by owners[7].
            entry.Attach(spaces_.GetRoot(), s.category, owners[i % 50], s.x, s.y, s.z, s.radius);
            // The attribute word is the sphere's category bit, so a partner's attribute word
            // equals its category bit. BulletPass::Record relies on this when it fills attributes.
            entry.dwAttribute = 1u << s.category;
            // Maps each entry back to its sphere index, so Pairs() can turn sweep hits into index
            // pairs.
            index_[&entry] = i;
        }
    }
    ~OurPass() {
        for (SpaceEntry& entry : entries_) entry.Detach();
    }

    // The order matters. Positions are set before the pass. Results of the last frame are cleared
    // before HitCheckPass, and Difference reads the entries only after ResolveHitResults.
    void Frame(const std::vector<BenchSphere>& spheres) {
        // entries_[i] belongs to spheres[i] by construction order, so the vector must keep the
        // size and order it had at construction.
        for (std::size_t i = 0; i < spheres.size(); ++i) entries_[i].SetPosition(spheres[i].x, spheres[i].y, spheres[i].z);
        PF::Initialize();  // the frame's start: partner records of the last frame go
        spaces_.ClearHitResults();
        spaces_.HitCheckPass();
        spaces_.ResolveHitResults();
    }
    const SpaceEntry& Entry(std::size_t i) const { return entries_[i]; }
    // The touching pairs of the last frame's sweep of the one space, as sorted sphere indices.
    std::vector<std::pair<std::size_t, std::size_t>> Pairs() const {
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        for (int n = 0, count = GetSweepHitCount(); n < count; ++n) {
            const SweepHit hit = GetSweepHit(n);
            // minmax puts the lower index first and the sort below orders the list, so the result
            // is comparable with BulletPass::Pairs. index_.at throws if a hit names an entry this
            // pass did not make.
            pairs.push_back(std::minmax(index_.at(hit.first), index_.at(hit.second)));
        }
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }
    // Counts the entry's partner records by walking its table. The const_cast is there only
    // because the iterator's Begin takes a non-const table. End closes the walk.
    static int PartnerCount(const SpaceEntry& entry) {
        int count = 0;
        PartnerTable::Iterator it;
        for (PartnerRecord* p = it.Begin(const_cast<PartnerTable&>(entry.partners), 0); p != nullptr; p = it.Next()) ++count;
        it.End();
        return count;
    }

private:
    SpaceSystem spaces_;
    std::deque<SpaceEntry> entries_;
    std::map<const SpaceEntry*, std::size_t> index_;
};

// Runs Bullet's broadphase with an exact sphere test, producing the same figures that OurPass's
// entries hold.
class BulletPass {
public:
    struct Result {
        std::uint32_t categories = 0, attributes = 0;
        float pushX = 0, pushY = 0, pushZ = 0;
        int count = 0, partners = 0;
    };

    // configuration_ is declared before dispatcher_, so it is constructed first and the pointer
    // handed to the dispatcher is live.
    explicit BulletPass(const std::vector<BenchSphere>& spheres) : dispatcher_(&configuration_), results_(spheres.size()) {
        for (std::size_t i = 0; i < spheres.size(); ++i) {
            const BenchSphere& s = spheres[i];
            btVector3 lo, hi;
            Bounds(s, lo, hi);
            // The client object carries the sphere index, not a pointer; Frame casts it back.
            // Group is the category bit and mask is PartnerMask. Bullet pairs two proxies only
            // when each one's group meets the other's mask, so only pairs in kHitPairs reach the
            // cache.
            proxies_.push_back(broadphase_.createProxy(lo, hi, SPHERE_SHAPE_PROXYTYPE, reinterpret_cast<void*>(i),
                                                       1 << s.category, static_cast<int>(PartnerMask(s.category)),
                                                       &dispatcher_));
        }
    }
    // The proxies are destroyed in the body, before broadphase_ itself is destroyed with the
    // members.
    ~BulletPass() {
        for (btBroadphaseProxy* proxy : proxies_) broadphase_.destroyProxy(proxy, &dispatcher_);
    }

    void Frame(const std::vector<BenchSphere>& spheres) {
        // The results and pairs of the last frame are reset, since Record only adds to them.
        for (Result& r : results_) r = Result{};
        pairs_.clear();
        for (std::size_t i = 0; i < spheres.size(); ++i) {
            btVector3 lo, hi;
            Bounds(spheres[i], lo, hi);
            broadphase_.setAabb(proxies_[i], lo, hi, &dispatcher_);
        }
        broadphase_.calculateOverlappingPairs(&dispatcher_);
        btOverlappingPairCache* cache = broadphase_.getOverlappingPairCache();
        const int pairCount = cache->getNumOverlappingPairs();
        const btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
        for (int k = 0; k < pairCount; ++k) {
            const std::size_t ia = reinterpret_cast<std::size_t>(pairs[k].m_pProxy0->m_clientObject);
            const std::size_t ib = reinterpret_cast<std::size_t>(pairs[k].m_pProxy1->m_clientObject);
            const BenchSphere& a = spheres[ia];
            const BenchSphere& b = spheres[ib];
            const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z, reach = a.radius + b.radius;
            // Box overlap is not touching, so the exact test keeps only centres closer than the
            // sum of the radii. Radii 1 and 1 with centres 2 apart give 4 > 4, false, and are
            // skipped. Centres 1.5 apart give 4 > 2.25 and are recorded. The negated form also
            // skips NaN distances.
            if (!(reach * reach > dx * dx + dy * dy + dz * dz)) continue;
            // Each side gets the offset from its partner to itself, pointing away from the
            // partner. With a at x = 1 and b at x = 0, a adds +1 and b adds −1.
            Record(results_[ia], a, b, dx, dy, dz);
            Record(results_[ib], b, a, -dx, -dy, -dz);
            pairs_.push_back(std::minmax(ia, ib));
        }
        // The pairs are sorted so that vector equality with OurPass::Pairs does not depend on
        // cache order.
        std::sort(pairs_.begin(), pairs_.end());
        // Sums become averages. Pushes (1, 0, 0) and (0, 2, 0) give (0.5, 1, 0). Spheres with no
        // hit keep zeros.
        for (Result& r : results_)
            if (r.count > 0) {
                r.pushX /= static_cast<float>(r.count);
                r.pushY /= static_cast<float>(r.count);
                r.pushZ /= static_cast<float>(r.count);
            }
    }
    const Result& Get(std::size_t i) const { return results_[i]; }
    const std::vector<std::pair<std::size_t, std::size_t>>& Pairs() const { return pairs_; }

private:
    // The box is the cube around the sphere, from centre − radius to centre + radius on each axis.
    static void Bounds(const BenchSphere& s, btVector3& lo, btVector3& hi) {
        lo = btVector3(s.x - s.radius, s.y - s.radius, s.z - s.radius);
        hi = btVector3(s.x + s.radius, s.y + s.radius, s.z + s.radius);
    }
    static void Record(Result& r, const BenchSphere& self, const BenchSphere& other, float dx, float dy, float dz) {
        r.categories |= 1u << other.category;
        r.attributes |= 1u << other.category;
        r.pushX += dx;
        r.pushY += dy;
        r.pushZ += dz;
        ++r.count;
        // Partners are counted only for a category-13 sphere touching category 7 or 1, the count
        // Difference compares with OurPass::PartnerCount.
        if (self.category == 13 && (other.category == 7 || other.category == 1)) ++r.partners;
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    std::vector<btBroadphaseProxy*> proxies_;
    std::vector<Result> results_;
    std::vector<std::pair<std::size_t, std::size_t>> pairs_;
};

// Push-outs are sums of the same differences taken in another order: equal to float rounding.
bool Near(float ours, float bullet) { return std::fabs(ours - bullet) <= 1e-5f * std::max(1.0f, std::fabs(bullet)); }

// The first difference between the two sides' results of one frame, or an empty string.
std::string Difference(const OurPass& ours, const BulletPass& bullet, std::size_t count) {
    if (ours.Pairs() != bullet.Pairs()) return "the touching pairs";
    for (std::size_t i = 0; i < count; ++i) {
        const SpaceEntry& a = ours.Entry(i);
        const BulletPass::Result& b = bullet.Get(i);
        const char* field = a.hitCategories.current != b.categories               ? "categories"
                            : a.hitAttributes.current != b.attributes             ? "attribute words"
                            : a.nPushOutCount != b.count                          ? "hit count"
                            : OurPass::PartnerCount(a) != b.partners              ? "partners"
                            : !Near(a.vPushOut.x, b.pushX) || !Near(a.vPushOut.y, b.pushY) ||
                                      !Near(a.vPushOut.z, b.pushZ)                ? "push-out"
                                                                                  : nullptr;
        if (field != nullptr) return "sphere " + std::to_string(i) + "'s " + field;
    }
    return {};
}

// Frames run before timing. CompareFrames replays them, so a reported frame number counts from the
// first warm-up frame.
constexpr int kWarmFrames = 8;

// Plays `frames` frames of the set on both sides, side by side; the first difference, if any.
std::string CompareFrames(int count, bool moving, std::int64_t frames) {
    std::vector<BenchSphere> spheres = MakeBenchSpheres(count);
    // Both passes are built from and fed the one sphere vector, so every frame they see identical
    // positions.
    OurPass ours(spheres);
    BulletPass bullet(spheres);
    for (std::int64_t frame = 0; frame < frames; ++frame) {
        if (moving) StepBenchSpheres(spheres);
        ours.Frame(spheres);
        bullet.Frame(spheres);
        const std::string difference = Difference(ours, bullet, spheres.size());
        // The comparison stops at the first frame that differs, and only that frame is reported.
        if (!difference.empty()) return "frame " + std::to_string(frame) + ": " + difference;
    }
    return {};
}

template <class Pass>
void RunPass(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool moving = state.range(1) != 0;
    std::vector<BenchSphere> spheres = MakeBenchSpheres(count);
    {
        Pass pass(spheres);
        for (int frame = 0; frame < kWarmFrames; ++frame) {
            if (moving) StepBenchSpheres(spheres);
            pass.Frame(spheres);
        }
        for (auto _ : state) {
            if (moving) StepBenchSpheres(spheres);
            pass.Frame(spheres);
        }
    }
    // The replay covers warm-up plus timed frames, for example 8 + 1,000 = 1,008. It runs after
    // the timing loop, so it costs no timed time.
    const std::string difference = CompareFrames(count, moving, kWarmFrames + state.iterations());
    if (!difference.empty()) {
        // An errored run is skipped by RatioReporter, so its row is missing from the ratio table.
        state.SkipWithError(("our pass and Bullet's differ in " + difference).c_str());
        return;
    }
    state.counters["spheres"] = static_cast<double>(spheres.size());
    state.SetItemsProcessed(state.iterations());  // frames
}

void BM_HitPassOurs(benchmark::State& state) { RunPass<OurPass>(state); }
void BM_HitPassBulletDbvt(benchmark::State& state) { RunPass<BulletPass>(state); }
// Three counts by two motion settings give six runs for each side.
BENCHMARK(BM_HitPassOurs)->ArgsProduct({{100, 300, 1000}, {0, 1}})->ArgNames({"spheres", "moving"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitPassBulletDbvt)->ArgsProduct({{100, 300, 1000}, {0, 1}})->ArgNames({"spheres", "moving"})->Unit(benchmark::kMicrosecond);

// Keeps the fastest repetition of every benchmark, for the ratio table. CPU time: on a shared
// machine the wall clock also counts the time other processes hold the processor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Only iteration runs without error are kept; aggregate rows such as means are ignored.
    // Repetitions share a run name, and the smallest per-frame CPU time in the run's unit
    // (microseconds) wins. Repetitions of 12.1, 11.8 and 12.4 keep 11.8.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const double perFrame = run.GetAdjustedCPUTime();
            const std::string name = run.run_name.str();
            auto found = best_.find(name);
            if (found == best_.end() || perFrame < found->second) best_[name] = perFrame;
        }
    }

    // Names are rebuilt in the form the ArgNames above produce, for example
    // "BM_HitPassOurs/spheres:300/moving:1". A combination missing on either side is left out. The
    // ratio is ours over Bullet's, so 20 and 40 print 0.50x.
    void PrintRatios() const {
        std::printf("\nOur hit pass / Bullet btDbvtBroadphase + exact sphere test (fastest repetition, CPU us per frame)\n");
        std::printf("%8s %8s %12s %12s %8s\n", "spheres", "moving", "ours", "bullet", "ratio");
        for (int count : {100, 300, 1000})
            for (int moving : {0, 1}) {
                const std::string args = "/spheres:" + std::to_string(count) + "/moving:" + std::to_string(moving);
                const auto ours = best_.find("BM_HitPassOurs" + args);
                const auto bullet = best_.find("BM_HitPassBulletDbvt" + args);
                if (ours == best_.end() || bullet == best_.end()) continue;
                std::printf("%8d %8s %12.2f %12.2f %7.2fx\n", count, moving ? "yes" : "no", ours->second,
                            bullet->second, ours->second / bullet->second);
            }
    }

private:
    std::map<std::string, double> best_;
};

}  // namespace

int main(int argc, char** argv) {
    // Defaults for a shared machine: several repetitions, interleaved; later flags override them.
    std::vector<char*> args{argv[0]};
    std::string repetitions = "--benchmark_repetitions=5", interleave = "--benchmark_enable_random_interleaving=true";
    // The pointers point into the two strings' buffers, which live until main returns.
    args.push_back(repetitions.data());
    args.push_back(interleave.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    // Initialize removes the flags it knows and lowers count; anything left is unknown, and the
    // program exits with 1.
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The table is printed after every benchmark has run, because the reporter collects the
    // figures during the runs.
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
