// The arithmetic evaluator of the script module: a text such as "(1+2)*3=" is computed in 32-bit
// integer arithmetic. No command uses it.
#pragma once

#include <cstdint>

// The longest number in digits.
constexpr int kExpressionDigitsMax = 14;

// The value of the expression before the text's first "=": decimal numbers, + - * / with * and /
// binding closer and operators of equal rank going left to right, and parentheses; division
// truncates and results wrap at 32 bits. Each reduction of a group writes the token list
// ("ProcTokenLinks( ... )") to the standard output. An error writes its message there and stops.
std::int32_t EvaluateExpression(const char* text);
