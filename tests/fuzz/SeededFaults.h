#pragma once
// Faults on purpose, for the check that a replay program fails on a
// sanitizer finding in library code. Built only as the test suite's
// library of that check.

#include <cstddef>
#include <cstdint>

// a + b, in int: undefined behaviour when the sum leaves int's range.
int SeededSum(int a, int b);
// The byte at index i of data, whatever its size: a read past the input
// when i is its size.
int SeededByteAt(const uint8_t* data, size_t i);
