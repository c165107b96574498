#include "platform/monitor/monitor.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <list>

#include "platform/gdi/display.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/descriptor.h"
#include "platform/kernel/event_loop.h"
#include "platform/kernel/files.h"
#include "platform/monitor/rfb_wire.h"
#include "platform/monitor/vnc_authentication.h"
#include "platform/user/console_listener.h"
#include "platform/user/desktop.h"
#include "platform/user/input/input_queue.h"
#include "tests/platform/temporary_folder.h"

namespace win16 {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t kWidth = 1280, kHeight = 800;

class TestViewer {
 public:
  explicit TestViewer(uint16_t port) : socket_(socket(AF_INET, SOCK_STREAM, 0)) {
    const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    EXPECT_EQ(connect(socket_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    hear(rfb::kVersion.size());
  }

  void logIn(std::string_view password) {
    say(ByteWriter().list(rfb::kVersion).write(rfb::kVncAuthentication));
    hear(2);
    say(ByteWriter().list(VncResponse(*ByteReader(hear(16)).read<VncChallenge>(), password)).zeros(1));
    EXPECT_EQ(hear(4 + 30)[3], 0);
  }

  void request(bool incremental) {
    say(ByteWriter(std::endian::big).write<uint8_t>(3).write(incremental).write(rfb::Rectangle{0, 0, kWidth, kHeight}));
  }

  // The colour that the next update gives the screen's first pixel, and how many pixels its one rectangle has.
  std::pair<uint32_t, int> update() {
    EXPECT_EQ(hear(4)[3], 1);
    const auto area = *ByteReader(hear(12), std::endian::big).read<rfb::Rectangle>();
    const int count = area.width * area.height;
    return {*ByteReader(hear(count * size_t{4})).read<uint32_t>(), count};
  }

 private:
  void say(const ByteWriter& message) { send(socket_.get(), message.bytes().data(), message.size(), MSG_NOSIGNAL); }

  std::vector<uint8_t> hear(size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t got = 0; got < count;) {
      PollDescriptors(1);
      const ssize_t more = recv(socket_.get(), &bytes[got], count - got, MSG_DONTWAIT);
      if (more == 0) throw std::runtime_error("the monitor hung up");
      if (more > 0) got += more;
    }
    return bytes;
  }

  Descriptor socket_;
};

class MonitorTest : public testing::Test {
 protected:
  MonitorTest() {
    OpenDisplay(kWidth, kHeight, 24);
    OpenDesktop(KeyboardLayout::Us);
    monitor.emplace(0, home.path());
  }

  fs::path passwordFile() const { return home.path() / "monitor.password"; }
  std::string password() const { return ReadFile(passwordFile()).value(); }

  TemporaryFolder home;
  std::optional<Monitor> monitor;
};

TEST_F(MonitorTest, a_start_keeps_the_password_private_and_makes_one_only_where_the_file_is_missing) {
  const std::string first = password();
  fs::remove(passwordFile());
  EXPECT_THROW(Monitor(monitor->port(), home.path()), std::system_error);
  EXPECT_FALSE(fs::exists(passwordFile()));

  monitor.emplace(0, home.path());
  const std::string second = password();
  EXPECT_NE(second, first);
  fs::permissions(passwordFile(), fs::perms::all);
  monitor.emplace(0, home.path());
  EXPECT_EQ(password(), second);
  EXPECT_EQ(fs::status(passwordFile()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(MonitorTest, stalled_and_silent_viewers_do_not_keep_drawing_from_another) {
  TestViewer stalled(monitor->port());
  stalled.logIn(password());
  std::list<TestViewer> strangers;
  for (int i = 0; i < 40; ++i) strangers.emplace_back(monitor->port());
  TestViewer viewer(monitor->port());
  viewer.logIn(password());
  viewer.request(false);
  EXPECT_EQ(viewer.update().second, kWidth * kHeight);

  const Owned screen(CreateDC("DISPLAY"));
  for (uint8_t red = 1; red < 5; ++red) {
    stalled.request(false);
    viewer.request(true);
    SetPixel(screen, 0, 0, RGB(red, 2, 3));
    const auto [color, pixels] = viewer.update();
    EXPECT_EQ(color, red << 16 | 0x0203u);
    EXPECT_LT(pixels, kWidth * kHeight / 100);
  }
}

// The last to leave ends what the user left open, by an event ahead of the releases of what that viewer held.
TEST_F(MonitorTest, someone_is_watching_only_between_logging_in_and_leaving) {
  std::optional<TestViewer> viewer(monitor->port()), stranger(monitor->port());
  EXPECT_FALSE(SomeoneIsWatching());
  viewer->logIn(password());
  EXPECT_TRUE(SomeoneIsWatching());
  stranger.reset();
  viewer.reset();
  while (SomeoneIsWatching()) PollDescriptors(std::nullopt);
  EXPECT_FALSE(InputIsWaiting());
  PollDescriptors(0);
  EXPECT_TRUE(InputIsWaiting());
  EXPECT_FALSE(TakeInput());
  EXPECT_FALSE(InputIsWaiting());
}

}  // namespace
}  // namespace win16
