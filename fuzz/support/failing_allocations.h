// Memory that runs out on purpose: with QUORIX_FAIL_ALLOCATIONS=N in the environment, one allocation in N made by the
// live server fails (drawn from a fixed pseudo-random sequence), from the start of each input until the server's next
// generation begins. That takes in the requests, the set-up and close of each client, and the reset's closing of them
// all; the start of a generation, whose failure ends the server by design, is left alone. Without the variable nothing
// fails.

#ifndef QUORIX_FUZZ_SUPPORT_FAILING_ALLOCATIONS_H
#define QUORIX_FUZZ_SUPPORT_FAILING_ALLOCATIONS_H

#include <cstddef>
#include <filesystem>
#include <new>

namespace quorix::fuzz {

// On the calling thread: from now until the generation passes the one given, one allocation in N fails.
void FailAllocationsUntilGenerationEnds(int generation);
// On the calling thread: none fails.
void SpareAllocations();

// A block from malloc, or null when this allocation is to fail. For the replaced allocation operators alone.
void* AllocateOrFail(size_t size, std::align_val_t alignment);

// Counts the server's lines on memory running out, by step, from where the last call stopped reading. At the end of the
// process the counts go to the standard error, with the number of allocations made to fail.
void TallyOutOfMemoryLines(const std::filesystem::path& log);

}  // namespace quorix::fuzz

#endif  // QUORIX_FUZZ_SUPPORT_FAILING_ALLOCATIONS_H
