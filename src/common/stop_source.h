// What the program is working on, for the stops that come meanwhile.
#pragma once

#include <string>

// While it lives, a stop first writes the innermost source's description (e.g. the script file and
// line being carried out) on a line of its own, so that a stop caused by a script or a data file
// names it. Scoped and nestable; it costs no memory until a stop asks for the description.
class StopSource {
public:
    using Describe = std::string (*)(const void* subject);
    StopSource(Describe describe, const void* subject);
    ~StopSource();
    StopSource(const StopSource&) = delete;
    StopSource& operator=(const StopSource&) = delete;

    // The innermost source's description; empty when none lives.
    static std::string Current();

private:
    Describe describe_;
    const void* subject_;
    StopSource* outer_;
};
