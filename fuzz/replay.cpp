// Takes libFuzzer's place where there is none: runs a target once on each file named.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  for (const char* name : std::span(argv + 1, argv + argc)) {
    std::ifstream file(name, std::ios::binary);
    std::cerr << (file ? "Running " : "Cannot read ") << name << '\n';
    if (!file) return EXIT_FAILURE;
    std::vector<uint8_t> input(std::istreambuf_iterator<char>(file), {});
    input.shrink_to_fit();  // So that a read past its end is seen.
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  return argc > 1 ? EXIT_SUCCESS : EXIT_FAILURE;
}
