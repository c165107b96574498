// quorixctl: does to a running server what its control panel and application manager would.

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "platform/dde/control_protocol.h"
#include "platform/kernel/options.h"

namespace {

using namespace win16;
using Arguments = std::span<const std::string_view>;

constexpr int kBadUsage = 2;
constexpr std::string_view kUsage = R"(usage: quorixctl [--home DIR] poke ITEM VALUE
       quorixctl [--home DIR] post MESSAGE WPARAM [LPARAM]

poke changes a setting until the server ends. VALUE is a 16-bit number, and ITEM is one of
  ClickInterval ManageMode BigWinRestrict AutoDragEnable AutoDragSize RootWinMode ExtScrEnable ColorPreallocate

post sends a message to the server's control window:
  1425 0 ID       start the application with this id
  1426 0          read the application list again
  1428 CONTEXT    show a help topic
  0x112 COMMAND   choose a command of the control menu
)";

// Decimal, or hexadecimal after "0x". A negative number stands for its two's complement.
template <class Unsigned>
Unsigned ParseNumber(std::string_view text) {
  const bool hexadecimal = text.starts_with("0x");
  const std::string_view digits = text.substr(hexadecimal ? 2 : 0);
  const char* const end = digits.data() + digits.size();
  int64_t value = 0;
  const auto parsed = std::from_chars(digits.data(), end, value, hexadecimal ? 16 : 10);
  if (parsed.ec != std::errc{} || parsed.ptr != end || value > std::numeric_limits<Unsigned>::max() ||
      value < std::numeric_limits<std::make_signed_t<Unsigned>>::min()) {
    throw BadOption("'" + std::string(text) + "' is not a " + std::to_string(8 * sizeof(Unsigned)) + "-bit number");
  }
  return static_cast<Unsigned>(value);
}

ControlRequest ParseRequest(Arguments words) {
  if (words.size() == 3 && words[0] == "poke") {
    const auto value = ParseNumber<uint16_t>(words[2]);
    return PokeRequest{"QuorixCtrl", "SetDesk", std::string(words[1]), std::string(AsText(BytesOf(value)))};
  }
  if ((words.size() == 3 || words.size() == 4) && words[0] == "post") {
    return PostRequest{"QuorixCtrlClass", ParseNumber<uint16_t>(words[1]), ParseNumber<uint16_t>(words[2]),
                       words.size() == 4 ? static_cast<int32_t>(ParseNumber<uint32_t>(words[3])) : 0};
  }
  throw BadOption("expected 'poke ITEM VALUE' or 'post MESSAGE WPARAM'; see --help");
}

int Complain(std::string_view problem, int status = EXIT_FAILURE) {
  std::cerr << "quorixctl: " << problem << '\n';
  return status;
}

int Run(Arguments arguments) {
  if (arguments.size() == 1 && arguments[0] == "--help") {
    std::cout << kUsage;
    return EXIT_SUCCESS;
  }
  const size_t optionCount = arguments.size() >= 2 && arguments[0] == "--home" ? 2 : 0;
  const Arguments words = arguments.subspan(optionCount);
  const ControlRequest request = ParseRequest(words);
  // The server tells the programs it starts where its home is.
  const char* const inherited = optionCount == 0 ? std::getenv("QUORIX_HOME") : nullptr;
  const std::filesystem::path home = inherited ? inherited : ParseOptions(arguments.first(optionCount)).home;

  const ControlAnswer answer = SendControlRequest(home, request);
  if (answer == ControlAnswer::Done) return EXIT_SUCCESS;
  if (answer == ControlAnswer::NoRecipient) return Complain("the server is not ready");
  return Complain("the server refused to " + std::string(words[0]) + " " + std::string(words[1]));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string_view>(argv + 1, argv + argc));
  } catch (const BadOption& error) {
    return Complain(error.what(), kBadUsage);
  } catch (const std::system_error& error) {
    return Complain(error.what());
  }
}
