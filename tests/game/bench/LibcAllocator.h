#pragma once

// glibc's own allocator entry points, which a program (or a preloaded
// library) that stands in for malloc and its kin calls to allocate.
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}
