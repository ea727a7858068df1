// The sphere sets of the hit-pass benchmarks: 100 to 1,000 spheres spread over a 250 × 250 stage
// with the mix of categories a stage has (monsters, people, items, effects, the player and the
// camera's four lock-on spheres around it), the same spheres every run. Moving sets drift a
// little every frame and bounce off the stage's edges; the lock-on spheres follow the player.
#pragma once

#include <cstdint>
#include <vector>

struct BenchLcg {
    std::uint32_t state = 12345u;
    float Next(float range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * range;
    }
};

struct BenchSphere {
    int category;
    float x, y, z, radius;
    float vx, vz;  // per frame
};

constexpr float kBenchStageSize = 250.0f;

inline int BenchCategoryOf(int i) {
    static const int mix[20] = {7, 7, 7, 7, 7, 7, 1, 1, 1, 1, 2, 2, 2, 5, 5, 5, 11, 11, 4, 3};
    return mix[i % 20];
}

inline std::vector<BenchSphere> MakeBenchSpheres(int count) {
    std::vector<BenchSphere> spheres;
    BenchLcg random, drift;
    drift.state = 777u;
    for (int i = 0; i < count; ++i) {
        const float x = random.Next(kBenchStageSize), z = random.Next(kBenchStageSize), r = 0.4f + random.Next(1.2f);
        const int category = i == 0 ? 0 : i <= 4 ? 13 : BenchCategoryOf(i);
        const bool lockOn = category == 13;
        const float radius = lockOn ? (i == 1 ? 0.8f : i == 2 ? 4.0f : i == 3 ? 7.0f : 13.0f) : r;
        const float vx = drift.Next(0.1f) - 0.05f, vz = drift.Next(0.1f) - 0.05f;
        spheres.push_back({category, lockOn ? spheres.front().x : x, 0.5f, lockOn ? spheres.front().z : z, radius,
                           lockOn ? 0.0f : vx, lockOn ? 0.0f : vz});
    }
    return spheres;
}

// One frame of drift.
inline void StepBenchSpheres(std::vector<BenchSphere>& spheres) {
    for (BenchSphere& s : spheres) {
        if (s.category == 13) {
            s.x = spheres.front().x;
            s.z = spheres.front().z;
            continue;
        }
        s.x += s.vx;
        s.z += s.vz;
        if (s.x < 0.0f || s.x > kBenchStageSize) s.vx = -s.vx;
        if (s.z < 0.0f || s.z > kBenchStageSize) s.vz = -s.vz;
    }
}
