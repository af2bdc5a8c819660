/*
 * Replaces every global operator new and delete so that each allocation through them adds one to a
 * process-wide atomic counter and to a per-thread counter before going to malloc or aligned_alloc,
 * and each delete goes to free. Start and Stop read the global counter to give the allocations
 * made between them. The per-thread count lets a test ignore allocations made by other threads.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements live alone in this file so the compiler never sees them
// inlined next to the code that allocates.
namespace {
std::atomic<long> allocations{0};
std::atomic<long> windowStart{0};
// Each thread starts at zero, so two readings of ThreadAllocationCount only compare when both are
// taken on the same thread.
thread_local long threadAllocations = 0;

void Count()
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
}

void* Allocate(std::size_t size)
{
    Count();
    // A zero-byte request still gets a distinct non-null pointer, as operator new must return one,
    // while malloc(0) may return null.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align)
{
    Count();
    const std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment: 10 bytes at alignment 64
    // becomes (10 + 63) / 64 * 64 = 64.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

void* AllocateNoThrow(std::size_t size) noexcept
{
    Count();
    return std::malloc(size == 0 ? 1 : size);
}
} // namespace

long SkarnTest::AllocationCount()
{
    return allocations.load(std::memory_order_relaxed);
}

long SkarnTest::ThreadAllocationCount()
{
    return threadAllocations;
}

void SkarnTest::StartCountingAllocations()
{
    windowStart.store(AllocationCount());
}

long SkarnTest::StopCountingAllocations()
{
    return AllocationCount() - windowStart.load();
}

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateNoThrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateNoThrow(size);
}
void* operator new(std::size_t size, std::align_val_t align)
{
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align)
{
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
