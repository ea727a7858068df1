// Shared pieces of the asset readers' fuzz targets: the memory block the sets live in, the check
// that a good image writes back to the bytes it came from, and the check that nothing is left
// allocated after an input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/report.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/xgy_io.h"

inline MCB& FuzzMcb() {
    alignas(MCB_UNIT_SIZE) static std::byte memory[16u << 20];
    static MCB mcb;
    if (!mcb.IsInitialized()) mcb.Init(memory, memory + sizeof memory, 9, 9, 9, 9);
    return mcb;
}

// True when the image written back equals the bytes the reader consumed.
inline bool SameAsInput(const std::vector<unsigned char>& image, const std::uint8_t* data, std::size_t size) {
    return image.size() <= size && (image.empty() || std::memcmp(image.data(), data, image.size()) == 0);
}

// Aborts when the memory block holds more at the end of an input than at its start. Declare it
// before the sets, so the sets are released before it checks.
class FuzzLeakCheck {
public:
    FuzzLeakCheck() { FuzzMcb().GetUsage(&usedBefore_, &free_); }
    ~FuzzLeakCheck() {
        std::uint32_t usedAfter = 0;
        FuzzMcb().GetUsage(&usedAfter, &free_);
        if (usedAfter != usedBefore_) std::abort();  // the reader left memory behind
    }

private:
    std::uint32_t usedBefore_ = 0;
    std::uint32_t free_ = 0;
};

// A reader's memory form and its writer's.
template <class Set>
using FuzzParse = int (*)(Set&, XgyBytes, MCB&, const char*);
template <class Set>
using FuzzEncode = std::vector<unsigned char> (*)(Set&);

// Runs its function when it goes out of scope, a stop included: gives back what a check took.
template <class F>
struct FuzzOnExit {
    F release;
    ~FuzzOnExit() { release(); }
};
template <class F>
FuzzOnExit(F) -> FuzzOnExit<F>;

// One input for a reader whose good sets may be written differently from the bytes they came
// from (padding, reserved bytes): a set that loads must write an image that reads back to itself,
// and a set that does not load must stay empty.
template <class Set>
int FuzzReadBackStable(const std::uint8_t* data, std::size_t size, FuzzParse<Set> parse, FuzzEncode<Set> encode) {
    ReportCapture quiet;  // keeps the stop reports off the output
    MCB& mcb = FuzzMcb();
    FuzzLeakCheck leakCheck;
    Set set, again;
    try {
        if (parse(set, XgyBytes(data, size), mcb, "fuzz") == 1) {
            const std::vector<unsigned char> image = encode(set);
            if (parse(again, XgyBytes(image.data(), image.size()), mcb, "again") != 1 || encode(again) != image)
                std::abort();
        } else if (set.GetNum() != 0) {
            std::abort();
        }
    } catch (const StopError&) {
    }
    again.Release(mcb);
    set.Release(mcb);
    return 0;
}

// Whether a stop during an input is the reader refusing it or a fault of the code under test.
enum class FuzzStops { RefuseInput, AreFaults };

// One input for a reader whose good sets write back to exactly the bytes they were read from: a
// set that loads must do so and then pass `check(set, mcb)`; a set that does not load must stay
// empty.
template <class Set, class Check>
int FuzzReadBackExact(const std::uint8_t* data, std::size_t size, FuzzParse<Set> parse, FuzzEncode<Set> encode,
                      Check check, FuzzStops stops = FuzzStops::RefuseInput) {
    ReportCapture quiet;  // keeps the stop reports off the output
    MCB& mcb = FuzzMcb();
    FuzzLeakCheck leakCheck;
    Set set;
    try {
        if (parse(set, XgyBytes(data, size), mcb, "fuzz") == 1) {
            if (!SameAsInput(encode(set), data, size)) std::abort();
            check(set, mcb);
        } else if (set.GetNum() != 0) {
            std::abort();
        }
    } catch (const StopError&) {
        if (stops == FuzzStops::AreFaults) std::abort();
    }
    set.Release(mcb);
    return 0;
}

template <class Set>
int FuzzReadBackExact(const std::uint8_t* data, std::size_t size, FuzzParse<Set> parse, FuzzEncode<Set> encode) {
    return FuzzReadBackExact(data, size, parse, encode, [](Set&, MCB&) {});
}

// Stops throw in fuzz targets, so a stop meant for bad input is not counted as a crash.
inline int FuzzInitialize() {
    SetStopAction(StopAction::Throw);
    FuzzMcb();
    return 0;
}
