#include "fuzz/support/failing_allocations.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <new>
#include <regex>
#include <string>
#include <utility>

#include "fuzz/support/x_client.h"
#include "server/os/dispatch_state.h"

namespace quorix::fuzz {
namespace {

// Read at the first allocation, which comes before main.
size_t FailureInterval() {
  static const size_t interval = [] {
    const char* text = std::getenv("QUORIX_FAIL_ALLOCATIONS");
    return text ? std::strtoull(text, nullptr, 10) : 0;
  }();
  return interval;
}

thread_local bool failing = false;
thread_local int generation = 0;
thread_local uint64_t draw = 0x9E3779B97F4A7C15;
size_t failed = 0;

// Nothing fails on this thread while one exists.
class SparedHere {
 public:
  SparedHere() : was_(std::exchange(failing, false)) {}
  ~SparedHere() { failing = was_; }
  SparedHere(const SparedHere&) = delete;
  SparedHere& operator=(const SparedHere&) = delete;

 private:
  bool was_;
};

// Each allocation fails with a chance of one in N, drawn from a fixed sequence, so that a piece of work
// of many allocations is not always cut at the same place (as every Nth would cut one of N or more).
bool ShouldFail() {
  if (!failing || generation != serverGeneration) return false;
  const size_t interval = FailureInterval();
  if (interval == 0) return false;
  draw ^= draw << 13;
  draw ^= draw >> 7;
  draw ^= draw << 17;
  if (draw % interval != 0) return false;
  ++failed;
  return true;
}

}  // namespace

void* AllocateOrFail(size_t size, std::align_val_t alignment) {
  if (ShouldFail()) return nullptr;
  const auto align = static_cast<size_t>(alignment);
  if (size == 0) size = 1;
  return align <= alignof(std::max_align_t) ? std::malloc(size)
                                            : std::aligned_alloc(align, (size + align - 1) & ~(align - 1));
}

void FailAllocationsUntilGenerationEnds(int generationToFail) {
  failing = true;
  generation = generationToFail;
}

void SpareAllocations() { failing = false; }

void TallyOutOfMemoryLines(const std::filesystem::path& log) {
  if (FailureInterval() == 0) return;
  const SparedHere spared;
  static std::streamoff readTo = 0;
  static std::map<std::string, size_t> counts;
  static const bool reported = [] {
    std::atexit([] {
      const ClientCounts clients = CountClients();
      std::fprintf(stderr, "One allocation in %zu failed: %zu in all; %zu of %zu clients were let in\n",
                   FailureInterval(), failed, clients.admitted, clients.made);
      for (const auto& [step, count] : counts) std::fprintf(stderr, "%8zu  %s\n", count, step.c_str());
    });
    return true;
  }();
  std::ifstream file(log);
  file.seekg(readTo);
  static const std::regex kRepeats(R"(\((\d+) more of the same\) *)");
  constexpr std::string_view kOutOfMemory = "Out of memory ";
  std::string line, last;
  while (std::getline(file, line)) {
    std::smatch repeats;
    if (std::regex_match(line, repeats, kRepeats)) {
      if (!last.empty()) counts[last] += std::stoul(repeats[1]);
      continue;
    }
    last = line.starts_with(kOutOfMemory) ? line.substr(kOutOfMemory.size()) : "";
    if (!last.empty()) ++counts[last];
  }
  file.clear();
  readTo = file.tellg();
  (void)reported;
}

}  // namespace quorix::fuzz
