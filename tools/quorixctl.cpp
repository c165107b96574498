// quorixctl: does to a running server what its control panel and application manager would.

#include <algorithm>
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
#include "platform/kernel/text.h"

namespace {

using namespace win16;
using Arguments = std::span<const std::string_view>;

// The exit status for a command line that cannot be understood. Trouble with the server gives
// EXIT_FAILURE instead, so that a script can tell the two apart.
constexpr int kBadUsage = 2;
constexpr std::string_view kUsage = R"(usage: quorixctl [--home DIR] poke ITEM VALUE
       quorixctl [--home DIR] post MESSAGE WPARAM [LPARAM]
       quorixctl [--home DIR] window TITLE

poke changes a setting until the server ends; the settings file stays as it is. ITEM and the values it takes:
  ClickInterval 0 to 65535   ManageMode 0 to 2    BigWinRestrict 0 or 1   AutoDragEnable 0 or 1
  AutoDragSize 0 to 32767    RootWinMode 0 to 2   ExtScrEnable 0 or 1     ColorPreallocate 0 to 2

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
  // Wide enough for the signed and the unsigned range together: 16 bits take -32768 to 65535, and
  // -1 comes out as 65535.
  int64_t value = 0;
  const auto parsed = std::from_chars(digits.data(), end, value, hexadecimal ? 16 : 10);
  // A stop before the end means that something follows the number, as in "12a". Empty text gives
  // an error code.
  if (parsed.ec != std::errc{} || parsed.ptr != end || value > std::numeric_limits<Unsigned>::max() ||
      value < std::numeric_limits<std::make_signed_t<Unsigned>>::min()) {
    throw BadOption("'" + std::string(text) + "' is not a " + std::to_string(8 * sizeof(Unsigned)) + "-bit number");
  }
  return static_cast<Unsigned>(value);
}

// Each item and the values that mean something to it, as winQorix.ini explains them.
struct PokeItem {
  std::string_view name;
  int lowest, highest;
};

// The same ranges stand in kUsage and have to change with these.
constexpr PokeItem kPokeItems[] = {
    {"ClickInterval", 0, 65535}, {"ManageMode", 0, 2},  {"BigWinRestrict", 0, 1}, {"AutoDragEnable", 0, 1},
    {"AutoDragSize", 0, 32767},  {"RootWinMode", 0, 2}, {"ExtScrEnable", 0, 1},   {"ColorPreallocate", 0, 2},
};

uint16_t ValueOf(const PokeItem& item, std::string_view text) {
  int value = 0;
  // Only decimal is read here: "0x10" stops after the 0 and is refused.
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  if (parsed.ec == std::errc{} && parsed.ptr == text.data() + text.size() && value >= item.lowest &&
      value <= item.highest) {
    return static_cast<uint16_t>(value);
  }
  throw BadOption(std::string(item.name) + " takes " + std::to_string(item.lowest) + " to " +
                  std::to_string(item.highest) + ", not '" + std::string(text) + "'");
}

// The server knows its items, whatever their case; the value of one known here is checked first.
PokeRequest ParsePoke(std::string_view name, std::string_view text) {
  const auto* item =
      std::ranges::find_if(kPokeItems, [&](const PokeItem& known) { return EqualsIgnoringCase(known.name, name); });
  // An unknown item goes through with any 16-bit number, for the server to judge. So -1 is passed
  // on as 65535 there, while for ClickInterval it is refused.
  const uint16_t value = item == std::end(kPokeItems) ? ParseNumber<uint16_t>(text) : ValueOf(*item, text);
  return PokeRequest{"QuorixCtrl", "SetDesk", std::string(name), std::string(AsText(BytesOf(value)))};
}

ControlRequest ParseRequest(Arguments words) {
  if (words.size() == 3 && words[0] == "poke") return ParsePoke(words[1], words[2]);
  if ((words.size() == 3 || words.size() == 4) && words[0] == "post") {
    // LPARAM is read as unsigned and then made signed, so 0xFFFFFFFF and -1 mean the same. Left
    // out, it is 0.
    return PostRequest{"QuorixCtrlClass", ParseNumber<uint16_t>(words[1]), ParseNumber<uint16_t>(words[2]),
                       words.size() == 4 ? static_cast<int32_t>(ParseNumber<uint32_t>(words[3])) : 0};
  }
  if (words.size() == 2 && words[0] == "window") return WindowRequest{std::string(words[1])};
  throw BadOption("expected 'poke ITEM VALUE', 'post MESSAGE WPARAM' or 'window TITLE'; see --help");
}

// Each line is flushed as it is written, so that a program reading through a pipe sees it at once.
// Run comes here only after the answer was Done, so the title also tells the reader that the
// server has taken the request.
void PrintMessages(const WindowRequest& window, ControlCall& call) {
  std::cout << window.title << std::endl;
  while (const auto post = call.nextMessage()) {
    std::cout << post->message << ' ' << post->wParam << ' ' << post->lParam << std::endl;
  }
}

// Hands the status back so that a caller can report and leave in one statement.
int Complain(std::string_view problem, int status = EXIT_FAILURE) {
  std::cerr << "quorixctl: " << problem << '\n';
  return status;
}

int Run(Arguments arguments) {
  if (arguments.size() == 1 && arguments[0] == "--help") {
    std::cout << kUsage;
    return EXIT_SUCCESS;
  }
  // --home counts only as the first word and with a value after it; anywhere else it is taken for
  // part of the command.
  const size_t optionCount = arguments.size() >= 2 && arguments[0] == "--home" ? 2 : 0;
  const Arguments words = arguments.subspan(optionCount);
  // This comes before the call, so that a mistake in the command is reported without troubling the
  // server.
  const ControlRequest request = ParseRequest(words);
  // The server tells the programs it starts where its home is.
  const char* const inherited = optionCount == 0 ? std::getenv("QUORIX_HOME") : nullptr;
  // --home wins over the environment, which is looked at only without it. With neither,
  // ParseOptions gets an empty list and supplies the home itself.
  const std::filesystem::path home = inherited ? inherited : ParseOptions(arguments.first(optionCount)).home;

  ControlCall call(home, request);
  if (call.answer() == ControlAnswer::NoRecipient) return Complain("the server is not ready");
  if (call.answer() != ControlAnswer::Done) {
    // ParseRequest accepts nothing shorter than two words, so both are there.
    return Complain("the server refused to " + std::string(words[0]) + " " + std::string(words[1]));
  }
  // The call from above has to stay alive during this, as the messages come through it.
  if (const auto* window = std::get_if<WindowRequest>(&request)) PrintMessages(*window, call);
  return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // The vector is a temporary that lives until Run returns, and its views point into argv, so
    // Run can use the words throughout.
    return Run(std::vector<std::string_view>(argv + 1, argv + argc));
  } catch (const BadOption& error) {
    return Complain(error.what(), kBadUsage);
  } catch (const std::system_error& error) {
    return Complain(error.what());
  }
}
