// A name field of a work record: up to 25 characters and a terminating zero. It is all zeros
// after construction and again after destruction.
#pragma once

#include <cstddef>
#include <cstring>

struct NameBuffer {
    static constexpr std::size_t NAME_BUFFER_SIZE = 26;

    char szName[NAME_BUFFER_SIZE];

    NameBuffer() { std::memset(szName, 0, sizeof(szName)); }
    ~NameBuffer() { std::memset(szName, 0, sizeof(szName)); }
};
static_assert(sizeof(NameBuffer) == 26, "a name field is 26 bytes");
