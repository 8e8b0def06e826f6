/*
 * Replaces the global operator new and delete so that a single allocation above a set size stops
 * the program. The constructor stores the cap in one process-wide atomic, and each form of new
 * reads it through allocate before asking the C heap for memory. Requests are judged one by one,
 * not summed. The destructor clears the cap for the whole process, so only one object should be
 * alive at a time.
 */
#include "allocation/AllocationCap.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialized, so allocations made before main already find no cap.
std::atomic<size_t> capBytes{0}; // 0: no cap

void *allocate(size_t size, size_t alignment = 0)
{
    const size_t cap = capBytes.load(std::memory_order_relaxed);
    // A request equal to the cap passes: with a cap of 100, 100 bytes succeed and 101 abort, in
    // the nothrow forms too.
    if (cap != 0 && size > cap) {
        std::fprintf(stderr, "AllocationCap: a request for %zu bytes, over the cap of %zu bytes\n", size, cap);
        std::abort();
    }
    // malloc(0) may return null, which allocateOrThrow would take for a failure.
    if (size == 0)
        size = 1;
    // malloc already meets alignments up to max_align_t. Larger ones need posix_memalign, whose
    // memory free also releases.
    if (alignment > alignof(std::max_align_t)) {
        void *p = nullptr;
        return posix_memalign(&p, alignment, size) == 0 ? p : nullptr;
    }
    return std::malloc(size);
}

void *allocateOrThrow(size_t size, size_t alignment = 0)
{
    void *p = allocate(size, alignment);
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace

namespace corv::test {

AllocationCap::AllocationCap(size_t maxBytes)
{
    // Zero would mean no cap, so it becomes 1, the tightest cap that can be stored.
    capBytes.store(maxBytes == 0 ? 1 : maxBytes);
}

AllocationCap::~AllocationCap()
{
    capBytes.store(0);
}

} // namespace corv::test

// Every form of the global operator new and delete, so that what one allocates
// the other frees.
void *operator new(size_t size)
{
    return allocateOrThrow(size);
}
void *operator new[](size_t size)
{
    return allocateOrThrow(size);
}
void *operator new(size_t size, const std::nothrow_t &) noexcept
{
    return allocate(size);
}
void *operator new[](size_t size, const std::nothrow_t &) noexcept
{
    return allocate(size);
}
void *operator new(size_t size, std::align_val_t a)
{
    return allocateOrThrow(size, size_t(a));
}
void *operator new[](size_t size, std::align_val_t a)
{
    return allocateOrThrow(size, size_t(a));
}
void *operator new(size_t size, std::align_val_t a, const std::nothrow_t &) noexcept
{
    return allocate(size, size_t(a));
}
void *operator new[](size_t size, std::align_val_t a, const std::nothrow_t &) noexcept
{
    return allocate(size, size_t(a));
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete[](void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, size_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, size_t) noexcept
{
    std::free(p);
}
void operator delete(void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}
void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void *p, size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::align_val_t, const std::nothrow_t &) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::align_val_t, const std::nothrow_t &) noexcept
{
    std::free(p);
}
