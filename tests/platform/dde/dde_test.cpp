#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <future>
#include <new>

#include "platform/dde/control_protocol.h"
#include "platform/dde/control_socket.h"
#include "platform/dde/ddeml.h"
#include "platform/dde/guest_windows.h"
#include "platform/gdi/display.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/event_loop.h"
#include "platform/user/user.h"
#include "platform/user/windows/painting.h"
#include "tests/failing_allocations.h"
#include "tests/platform/temporary_folder.h"

namespace win16 {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;

// Serves the item "Volume" of Radio|Knobs.
struct {
  DdeInstanceId id;
  HSZ service, topic, item;
  std::vector<std::string> log;
} server;

uint32_t Serve(const DdeTransaction& transaction) {
  switch (transaction.type) {
    case XTYP_CONNECT:
      server.log.emplace_back("asked");
      return transaction.topic == server.topic;
    case XTYP_WILD_CONNECT:
      return DdeCreateDataHandle(server.id, AsBytes(std::array{HSZPAIR{server.service, server.topic}, HSZPAIR{}}))
          .value;
    case XTYP_POKE: {
      std::array<uint8_t, 4> data;
      server.log.emplace_back(AsText(Bytes(data).first(DdeGetData(transaction.data, data))));
      return transaction.item == server.item ? DDE_FACK : DDE_FNOTPROCESSED;
    }
    default:
      server.log.emplace_back(transaction.type == XTYP_DISCONNECT ? "closed" : "opened");
      return 0;
  }
}

class DdeTest : public testing::Test {
 protected:
  DdeTest() {
    OpenDisplay(320, 200, 24);
    OpenDesktop(KeyboardLayout::Us);
    fs::create_directory(home);
    socket.emplace(home);
    const DdeInstanceId id = DdeInitialize(Serve, APPCMD_FILTERINITS);
    server = {id, DdeCreateStringHandle(id, "Radio"), DdeCreateStringHandle(id, "Knobs"),
              DdeCreateStringHandle(id, "Volume")};
    DdeNameService(id, server.service, DNS_REGISTER);
  }
  ~DdeTest() override { DdeUninitialize(server.id); }

  std::future<ControlAnswer> call(const ControlRequest& request) {
    return std::async(std::launch::async, [this, request] { return ControlCall(home, request).answer(); });
  }

  static void Pump() {
    while (const auto message = PeekMessage(PM_REMOVE)) DispatchMessage(*message);
  }

  static ControlAnswer Await(std::future<ControlAnswer> answer) {
    while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) Pump();
    Pump();
    return answer.get();
  }

  TemporaryFolder folder;
  const fs::path home = folder.path() / std::string(150, 'h');  // Longer than a socket's address.
  std::optional<ControlSocket> socket;
};

TEST_F(DdeTest, a_poke_from_another_process_is_one_short_conversation) {
  using enum ControlAnswer;
  const struct {
    PokeRequest request;
    ControlAnswer answer;
    std::vector<std::string> log;
  } cases[] = {
      {{"RADIO", "knobs", "volume", "eleven"}, Done, {"asked", "opened", "elev", "closed"}},
      {{"", "", "Volume", "3"}, Done, {"opened", "3", "closed"}},
      {{"Radio", "Knobs", "Treble", "3"}, Refused, {"asked", "opened", "3", "closed"}},
      {{"Radio", "Valves", "Volume", "3"}, NoRecipient, {"asked"}},
      {{"Toaster", "Knobs", "Volume", "3"}, NoRecipient, {}},
      {{"Radio", "Knobs", "Volume", std::string(kMaxControlRequest, 'x')}, Malformed, {}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(Await(call(test.request)), test.answer);
    EXPECT_EQ(std::exchange(server.log, {}), test.log);
  }
}

TEST_F(DdeTest, callbacks_wait_for_the_pump_and_not_for_a_silent_caller) {
  const Descriptor silent = ConnectControlSocket(home);
  PollDescriptors(std::nullopt);
  auto answer = call(PokeRequest{"Radio", "Knobs", "Volume", "3"});
  PollDescriptors(std::nullopt);  // The connection,
  PollDescriptors(std::nullopt);  // and its request.
  EXPECT_THAT(server.log, IsEmpty());
  EXPECT_EQ(Await(std::move(answer)), ControlAnswer::Done);
}

TEST_F(DdeTest, messages_are_posted_unless_they_would_carry_a_pointer) {
  const WNDPROC procedure = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_USER) server.log.push_back(std::to_string(wParam) + " " + std::to_string(lParam));
    return DefWindowProc(window, message, wParam, lParam);
  };
  RegisterClass({.lpfnWndProc = procedure, .lpszClassName = "Radio"});
  CreateWindow({.className = "Radio", .title = "Any title"});
  EXPECT_EQ(Await(call(PostRequest{"Radio", WM_USER + 1, 7, -9})), ControlAnswer::Done);
  EXPECT_EQ(Await(call(PostRequest{"Radio", WM_SETTEXT, 0, 1234})), ControlAnswer::Refused);
  EXPECT_EQ(Await(call(PostRequest{"Toaster", WM_USER})), ControlAnswer::NoRecipient);
  EXPECT_THAT(server.log, ElementsAre("7 -9"));
}

TEST_F(DdeTest, the_socket_is_private_to_one_live_server) {
  EXPECT_EQ(fs::status(ControlSocketPath(home)).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_THROW(ControlSocket{home}, std::system_error);
  socket.reset();
  EXPECT_THROW(ControlCall(home, PostRequest{}), std::system_error);

  ASSERT_TRUE(BindControlSocket(home));  // Left behind, as by a crash.
  socket.emplace(home);
  EXPECT_EQ(Await(call(PokeRequest{"Radio", "Knobs", "Volume", "3"})), ControlAnswer::Done);
}

TEST_F(DdeTest, a_string_lives_until_its_last_use_is_freed) {
  const HSZ string = DdeCreateStringHandle(server.id, "Bass");
  EXPECT_EQ(DdeCreateStringHandle(server.id, "BASS"), string);
  EXPECT_TRUE(DdeKeepStringHandle(server.id, string));
  for (int use = 0; use < 3; ++use) EXPECT_TRUE(DdeFreeStringHandle(server.id, string));
  EXPECT_FALSE(DdeFreeStringHandle(server.id, string));
  EXPECT_EQ(DdeGetLastError(server.id), DMLERR_INVALIDPARAMETER);
  EXPECT_EQ(DdeGetLastError(server.id), DMLERR_NO_ERROR);
}

// A paint that memory runs out for half way gives back the context it was lent, or lets it go.
TEST_F(DdeTest, a_guest_window_that_runs_out_of_memory_painting_keeps_no_context) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
  const Descriptor mine(ends[0]);
  ASSERT_TRUE(OpenGuestWindow("Guest", std::make_shared<Descriptor>(ends[1])));
  const HWND guest = GetTopWindow({});
  ShowWindow(guest, SW_SHOW);
  Pump();
  const size_t objects = GdiObjectCount();
  for (size_t granted = 0;; ++granted) {
    InvalidateRect(guest);
    bool refused = false;
    {
      const FailingAllocations failing(granted);
      try {
        Pump();
      } catch (const std::bad_alloc&) {
      }
      refused = failing.refusedAny();
    }
    ResumePutOffPaints();
    Pump();
    EXPECT_LE(GdiObjectCount(), objects) << granted;
    if (!refused) break;
  }
  DestroyWindow(guest);
}

}  // namespace
}  // namespace win16
