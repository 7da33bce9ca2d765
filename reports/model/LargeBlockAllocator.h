#pragma once
// The allocator of a report's big arrays (a year of samples and its chart
// series are tens of megabytes). Blocks of 2 MB and more are aligned to
// 2 MB and offered to the kernel for huge pages: filling a fresh block of
// ordinary pages costs one page fault per 4 KB, which made writing the
// samples into the buffer several times slower than reading them from
// their files. Smaller blocks come from the ordinary heap.

#include <cstddef>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

template <class T>
class CLargeBlockAllocator {
public:
    using value_type = T;
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;

    CLargeBlockAllocator() noexcept = default;
    template <class U>
    CLargeBlockAllocator(const CLargeBlockAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHugePage)
            return static_cast<T*>(::operator new(bytes));
        // aligned_alloc wants a multiple of the alignment; the tail past the
        // block's last whole huge page is left to ordinary pages, since a
        // huge page is zeroed whole on its first touch however little of it
        // the block uses.
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* block = std::aligned_alloc(kHugePage, rounded);
        if (block == nullptr)
            throw std::bad_alloc();
        // Only advice: without huge pages the block works as it is.
        ::madvise(block, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
        return static_cast<T*>(block);
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n * sizeof(T) < kHugePage)
            ::operator delete(p);
        else
            std::free(p);
    }

    template <class U>
    bool operator==(const CLargeBlockAllocator<U>&) const noexcept
    {
        return true;
    }
};
