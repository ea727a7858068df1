// The null backend's record of calls: one line of text per call, in call order, for unit tests
// to read (e.g. "OpenWindow \"Velmora 3D\" 481x481 windowed", "Clear 3 ff000000 1", "Present").
// Recording can be turned off: then no entry is made or kept (nor the graphics device's draws),
// so that a test can measure the game's own work alone.
#pragma once

#include <string>
#include <vector>

class NullLog {
public:
    void Add(std::string entry) { entries_.push_back(std::move(entry)); }
    const std::vector<std::string>& entries() const { return entries_; }
    // How many entries are exactly `entry`.
    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : entries_) n += e == entry ? 1 : 0;
        return n;
    }
    void Clear() { entries_.clear(); }
    void SetRecording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }

private:
    std::vector<std::string> entries_;
    bool recording_ = true;
};

// Set while a null device keeps what a call gave it (texture pixels, surfaces, fonts, effects):
// what is allocated then is the backend's store, as a driver's is on a real device, and a test
// that counts the game's own allocations counts it apart.
inline thread_local int gNullBackendStoring = 0;
class NullStoring {
public:
    NullStoring() { ++gNullBackendStoring; }
    ~NullStoring() { --gNullBackendStoring; }
    NullStoring(const NullStoring&) = delete;
    NullStoring& operator=(const NullStoring&) = delete;
};

// Adds the entry only while the log records; the entry's text is not even made otherwise.
#define NULL_LOG(log, entry)                    \
    do {                                        \
        if ((log).recording()) (log).Add(entry); \
    } while (0)
