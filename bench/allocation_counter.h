#pragma once
// Counts every heap allocation of a benchmark program, Bullet's included (route Bullet through
// countedAlloc with btAlignedAllocSetCustom). The replacement operators below are definitions:
// include this header in exactly one file of a program.

#include <cstdlib>
#include <new>

namespace {
long gAllocations = 0;

void* countedAlloc(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* bulletAlloc(std::size_t n) {
    return countedAlloc(n);
}
void bulletFree(void* p) {
    std::free(p);
}
}  // namespace

// Every heap allocation of the program goes through these.
void* operator new(std::size_t n) {
    return countedAlloc(n);
}
void* operator new[](std::size_t n) {
    return countedAlloc(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    ++gAllocations;
    std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
