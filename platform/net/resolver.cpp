/*
 * Turns a name into a host number that stands for its address, known now or later. lookUp tries
 * KnownAddress first, and otherwise starts a detached thread that runs the blocking getaddrinfo
 * and posts its answer to the mailbox. The mailbox's signal makes the watch call collectAnswers,
 * which fills in the host's entry and reports the event. Only the mailbox has a lock, so the host
 * map, the counters and the reporter must not be touched from a lookup thread.
 */
#include "platform/net/resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/eventfd.h>

#include <limits>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/kernel/descriptor.h"
#include "platform/kernel/files.h"
#include "platform/kernel/text.h"
#include "platform/net/addresses.h"

namespace win16::net {
namespace {

// Clients can name hosts through the font path, so both are bounded.
constexpr int kMostLookups = 32;
constexpr size_t kMostHostsKept = 1024;

std::optional<IpAddress> KnownAddress(const std::string& name) {
  IpAddress address{};
  // Only a full four-part address passes. "10.1" fails here and, unless HOSTS has it, lookUp then
  // turns it down as digits and dots only.
  if (inet_pton(AF_INET, name.c_str(), address.data()) == 1) return address;
  for (const NamedHost& host : ParseHostFile(ReadFile(HomeHostFile()).value_or(""))) {
    if (host.address != kAnyAddress && EqualsIgnoringCase(host.name, name)) return host.address;
  }
  return std::nullopt;
}

}  // namespace

std::filesystem::path HomeHostFile() { return FindPath("HOSTS", GetWindowsDirectory()).value_or(""); }

std::vector<NamedHost> SystemHostTable() { return ParseHostFile(ReadFile(_PATH_HOSTS).value_or("")); }

struct Resolver::Answer {
  std::string name;
  int16_t handle;
  int32_t host;
  int error = 0;
  IpAddress address{};

  // Blocks for as long as the system's resolver takes.
  void find() {
    // Asking for AF_INET alone is what makes the cast to sockaddr_in below valid.
    const addrinfo hints{.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    error = getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (error != 0) return;
    address = std::bit_cast<IpAddress>(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr);
    freeaddrinfo(found);
  }
};

struct Resolver::Mailbox {
  Descriptor signal{eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
  std::mutex mutex;
  std::vector<Answer> answers;

  // The answer and its signal change under one lock, here and in take, so no answer is left
  // waiting without a signal.
  void post(Answer answer) {
    const std::lock_guard lock(mutex);
    answers.push_back(std::move(answer));
    eventfd_write(signal.get(), 1);
  }

  std::vector<Answer> take() {
    const std::lock_guard lock(mutex);
    eventfd_t count = 0;
    eventfd_read(signal.get(), &count);
    return std::exchange(answers, {});
  }
};

Resolver::Resolver(Reporter& reporter)
    : reporter_(reporter),
      mailbox_(std::make_shared<Mailbox>()),
      watch_(mailbox_->signal.get(), [this] { collectAnswers(); }) {}

Resolver::Lookup Resolver::lookUp(const std::string& name) {
  if (const auto address = KnownAddress(name)) return {kHostKnown, newHost(address)};
  // Digits and dots that are no address are no name either.
  if (name.find_first_not_of("0123456789.") != std::string::npos) return askSystem(name);
  reporter_.addMessage(kAnySocket, '"' + name + "\" is neither a host name nor an address.");
  return {kHostNotFound};
}

std::optional<IpAddress> Resolver::addressOf(int32_t host) const {
  const auto entry = hosts_.find(host);
  return entry == hosts_.end() ? std::nullopt : entry->second;
}

int32_t Resolver::newHost(std::optional<IpAddress> address) {
  if (hosts_.size() == kMostHostsKept) hosts_.erase(hosts_.begin());
  // Runs from 1 to the largest int32_t and back: 2147483647 % 2147483647 + 1 is 1. So 0 is never
  // given to a host, and the sum cannot overflow.
  lastHost_ = lastHost_ % std::numeric_limits<int32_t>::max() + 1;
  hosts_[lastHost_] = address;
  return lastHost_;
}

Resolver::Lookup Resolver::askSystem(const std::string& name) {
  if (running_ < kMostLookups) {
    lastHandle_ = static_cast<int16_t>(lastHandle_ % std::numeric_limits<int16_t>::max() + 1);
    const int32_t host = newHost(std::nullopt);
    try {
      // The thread gets its own hold on the mailbox and a copy of the name, but not this, because
      // the resolver may be gone before the system answers.
      std::thread([mailbox = mailbox_, answer = Answer{name, lastHandle_, host}]() mutable {
        answer.find();
        mailbox->post(std::move(answer));
      }).detach();
      ++running_;
      return {lastHandle_, host};
    } catch (const std::system_error&) {
      hosts_.erase(host);
    }
  }
  reporter_.addMessage(kAnySocket, "Too many host lookups are running.");
  return {kHostNotFound};
}

void Resolver::collectAnswers() {
  for (const Answer& answer : mailbox_->take()) {
    --running_;
    if (answer.error != 0) {
      reporter_.addMessage(kAnySocket, "Cannot find " + answer.name + ": " + gai_strerror(answer.error) + ".");
    } else if (const auto entry = hosts_.find(answer.host); entry != hosts_.end()) {
      // Skipped if newHost has since dropped the host to make room; the event still carries the
      // address.
      entry->second = answer.address;
    }
    reporter_.report(answer.error == 0 ? NetEvent::LookupDone : NetEvent::LookupFailed,
                     LookupEvent{answer.handle, answer.address});
  }
}

}  // namespace win16::net
