// `Param`: the one word that carries message numbers, arguments and replies. It is pointer-sized,
// so it holds an integer, a pointer, or the 32-bit pattern of a float (never a converted float).
// For plain messages a reply of 0 means handled and -1 means the task does not know the message.
#pragma once

#include <cstdint>

using Param = std::intptr_t;
