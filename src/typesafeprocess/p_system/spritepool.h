// The sprite part of a pool: its sprite store and draw lists, formatted with the pool.
//
// PLACEHOLDER until sprites are built: it only knows its slot count. The sprite store replaces
// this class (same name, same Format / GetMax / GetFreeCount) without changing the pool template.
#pragma once

template <int N>
class SpritePool {
public:
    static_assert(N > 0, "a pool has at least one sprite slot");

    // Frees every slot and empties every draw list.
    void Format() {}
    static constexpr int GetMax() { return N; }
    int GetFreeCount() const { return N; }
};
