// The program's allocation operators, which fail where failing_allocations.h says. They are here alone, since the
// compiler takes a replaced pair seen together with the containers that use it for a mismatch.

#include <cstdlib>
#include <new>

#include "fuzz/support/failing_allocations.h"

namespace {

constexpr auto kUsual = std::align_val_t{alignof(std::max_align_t)};

void* AllocateOrThrow(size_t size, std::align_val_t alignment) {
  void* block = quorix::fuzz::AllocateOrFail(size, alignment);
  if (!block) throw std::bad_alloc();
  return block;
}

}  // namespace

void* operator new(size_t size) { return AllocateOrThrow(size, kUsual); }
void* operator new[](size_t size) { return AllocateOrThrow(size, kUsual); }
void* operator new(size_t size, std::align_val_t alignment) { return AllocateOrThrow(size, alignment); }
void* operator new[](size_t size, std::align_val_t alignment) { return AllocateOrThrow(size, alignment); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return quorix::fuzz::AllocateOrFail(size, kUsual); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return quorix::fuzz::AllocateOrFail(size, kUsual); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { std::free(block); }
