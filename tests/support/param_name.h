// Readable names for parameterised tests: a name generator per instantiation keeps the test
// names stable and free of the parameters' raw bytes.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <string>

// A test name from a text: letters and digits kept, every other run of bytes one "_", and the
// case's index after it, so that texts differing only in punctuation stay apart.
inline std::string ParamName(const std::string& text, std::size_t index) {
    std::string name;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80)
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    if (!name.empty() && name.back() != '_') name += '_';
    return name + std::to_string(index);
}
