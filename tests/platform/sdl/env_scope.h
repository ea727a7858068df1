// Sets an environment variable for one test (or removes it, given no value) and puts the old value
// back: SDL reads its audio driver (and the disk driver its file) when the audio subsystem starts.
#pragma once

#include <cstdlib>
#include <string>

class EnvScope {
public:
    EnvScope(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        hadOld_ = old != nullptr;
        if (hadOld_) old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvScope() {
        if (hadOld_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    std::string name_;
    bool hadOld_ = false;
    std::string old_;
};
