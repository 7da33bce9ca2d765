#pragma once
// How many files this process holds open, for tests that check an operation
// leaves none of its own open behind.

#include <cstddef>
#include <filesystem>

inline std::size_t OpenDescriptorCount()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}
