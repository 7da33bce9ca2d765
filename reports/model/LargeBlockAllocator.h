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
#include <type_traits>
#include <utility>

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

    // A vector grown by resize leaves its new values as the memory gives
    // them (default-initialised) instead of zeroing each: the owner writes
    // them right after. A value given to construct is stored as usual.
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const CLargeBlockAllocator<U>&) const noexcept
    {
        return true;
    }
};

// Room for a fixed number of values from that allocator, left as the
// kernel or the heap gives it: the owner writes each value before reading
// it. A growing vector value-initialises every slot it adds, which for a
// year of samples written once from their files is a second pass over
// memory that the records then overwrite.
template <class T>
class CLargeBlock {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "the block's values are written over, never constructed or destroyed");

public:
    CLargeBlock() = default;
    // Throws std::bad_alloc when the memory cannot be had.
    explicit CLargeBlock(std::size_t n) : m_p(n > 0 ? CLargeBlockAllocator<T>().allocate(n) : nullptr), m_n(n) {}
    ~CLargeBlock() { Release(); }
    CLargeBlock(CLargeBlock&& other) noexcept
        : m_p(std::exchange(other.m_p, nullptr)), m_n(std::exchange(other.m_n, 0))
    {
    }
    CLargeBlock& operator=(CLargeBlock&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_p = std::exchange(other.m_p, nullptr);
            m_n = std::exchange(other.m_n, 0);
        }
        return *this;
    }
    CLargeBlock(const CLargeBlock&) = delete;
    CLargeBlock& operator=(const CLargeBlock&) = delete;

    T* data() const { return m_p; }
    std::size_t size() const { return m_n; }
    T& operator[](std::size_t i) const { return m_p[i]; }
    void Release() noexcept
    {
        if (m_p != nullptr)
            CLargeBlockAllocator<T>().deallocate(m_p, m_n);
        m_p = nullptr;
        m_n = 0;
    }

private:
    T* m_p = nullptr;
    std::size_t m_n = 0;
};
