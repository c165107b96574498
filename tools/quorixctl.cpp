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
       quorixctl [--home DIR] window TITLE

poke changes a setting until the server ends. VALUE is a 16-bit number, and ITEM is one of
  ClickInterval ManageMode BigWinRestrict AutoDragEnable AutoDragSize RootWinMode ExtScrEnable ColorPreallocate

post sends a message to the server's control window:
  1425 0 ID       start the application with this id
  1426 0          read the application list again
  1428 CONTEXT    show a help topic
  0x112 COMMAND   choose a command of the control menu

window has the server find a running program under this title, such as "Quorix X Application Manager".
It prints the title, then MESSAGE WPARAM LPARAM for each message from the server, and ends when the window is closed.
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
  if (words.size() == 2 && words[0] == "window") return WindowRequest{std::string(words[1])};
  throw BadOption("expected 'poke ITEM VALUE', 'post MESSAGE WPARAM' or 'window TITLE'; see --help");
}

void PrintMessages(const WindowRequest& window, ControlCall& call) {
  std::cout << window.title << std::endl;
  while (const auto post = call.nextMessage()) {
    std::cout << post->message << ' ' << post->wParam << ' ' << post->lParam << std::endl;
  }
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

  ControlCall call(home, request);
  if (call.answer() == ControlAnswer::NoRecipient) return Complain("the server is not ready");
  if (call.answer() != ControlAnswer::Done) {
    return Complain("the server refused to " + std::string(words[0]) + " " + std::string(words[1]));
  }
  if (const auto* window = std::get_if<WindowRequest>(&request)) PrintMessages(*window, call);
  return EXIT_SUCCESS;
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
