// The null backend's record of calls: one line of text per call, in call order, for unit tests
// to read (e.g. "OpenWindow \"Velmora 3D\" 481x481 windowed", "Clear 3 ff000000 1", "Present").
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

private:
    std::vector<std::string> entries_;
};
