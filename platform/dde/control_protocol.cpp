/*
 * Turns control requests into packets and back, opens either end of the control socket and makes
 * the caller's calls. The encoder and the decoder mirror each other: a kind byte, then the fields
 * in one fixed order, least significant byte first. Both ends are opened by one helper, which is
 * handed bind or connect. A ControlCall connects, checks the peer's user, sends its request and
 * waits for the answer, all in its constructor, so a finished object has its answer; nextMessage()
 * then reads on from the same socket.
 */
#include "platform/dde/control_protocol.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace win16 {
namespace {

// The first byte of a packet. Both sides must agree on these numbers, and 0 is no kind.
enum class RequestKind : uint8_t { Poke = 1, Post = 2, Window = 3 };

constexpr std::string_view kSocketName = "control.socket";
// Limits each single wait on a socket, not a whole call.
constexpr timeval kPatience{.tv_sec = 30};

// A failed read gives an empty text and is remembered in the reader, so the caller must look at
// failed() before it uses the result.
std::string ReadText(ByteReader& in) { return std::string(in.countedText<uint32_t>().value_or("")); }

// A socket's address holds about a hundred characters and a home folder may have more, so the address names the folder
// by a descriptor.
template <class Attach>
Descriptor OpenSocket(const std::filesystem::path& home, int flags, Attach attach) {
  // O_PATH is enough to name the folder. The descriptor must stay open until `attach` returns,
  // because the address leads through it: with descriptor 5 it is /proc/self/fd/5/control.socket.
  const Descriptor folder(open(home.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!folder) return {};
  sockaddr_un address{.sun_family = AF_UNIX};
  const std::string path = ControlSocketPath("/proc/self/fd/" + std::to_string(folder.get()));
  // copy() writes no terminator. The address starts out zeroed and its last byte is left alone, so
  // the path ends in a zero.
  path.copy(address.sun_path, sizeof address.sun_path - 1);

  // SOCK_SEQPACKET keeps packet bounds, so one send is one recv and no length has to lead a
  // packet.
  Descriptor endpoint(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | flags, 0));
  for (const int option : {SO_RCVTIMEO, SO_SNDTIMEO}) {
    setsockopt(endpoint.get(), SOL_SOCKET, option, &kPatience, sizeof kPatience);
  }
  if (attach(endpoint.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return {};
  return endpoint;
}

}  // namespace

// The title "Hi" becomes 7 bytes: the kind 3, the length 2 in four bytes, then the two letters.
std::vector<uint8_t> EncodeControlRequest(const ControlRequest& request) {
  ByteWriter out;
  if (const auto* poke = std::get_if<PokeRequest>(&request)) {
    out.write(RequestKind::Poke);
    // The order of this list is the format; DecodeControlRequest reads the four texts back in the
    // same order.
    for (const std::string& text : {poke->service, poke->topic, poke->item, poke->data})
      out.countedText<uint32_t>(text);
  } else if (const auto* window = std::get_if<WindowRequest>(&request)) {
    out.write(RequestKind::Window).countedText<uint32_t>(window->title);
  } else {
    const auto& post = std::get<PostRequest>(request);
    out.write(RequestKind::Post).countedText<uint32_t>(post.windowClass);
    out.write(post.message).write(post.wParam).write(post.lParam);
  }
  return out.take();
}

std::optional<ControlRequest> DecodeControlRequest(Bytes packet) {
  ByteReader in(packet);
  std::optional<ControlRequest> request;
  const auto kind = in.read<RequestKind>();
  // An empty packet leaves `kind` empty, which equals none of the kinds, and so no request is
  // made.
  if (kind == RequestKind::Poke) {
    // Braces evaluate their items from left to right, which the reads rely on. The arguments of an
    // ordinary call have no such order.
    request = PokeRequest{ReadText(in), ReadText(in), ReadText(in), ReadText(in)};
  } else if (kind == RequestKind::Post) {
    request = PostRequest{ReadText(in), in.read<uint16_t>().value_or(0), in.read<uint16_t>().value_or(0),
                          in.read<int32_t>().value_or(0)};
  } else if (kind == RequestKind::Window) {
    request = WindowRequest{ReadText(in)};
  }
  if (in.failed() || in.remaining() > 0) return std::nullopt;
  return request;
}

std::filesystem::path ControlSocketPath(const std::filesystem::path& home) { return home / kSocketName; }

// Only binds; listening is left to the caller. The socket's file outlives the descriptor, and bind
// fails with EADDRINUSE while the file exists.
Descriptor BindControlSocket(const std::filesystem::path& home) { return OpenSocket(home, SOCK_NONBLOCK, bind); }

Descriptor ConnectControlSocket(const std::filesystem::path& home) { return OpenSocket(home, 0, connect); }

// The kernel supplies the peer's user, not the peer itself. If it cannot be had, the answer is no.
bool PeerIsOurUser(const Descriptor& socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

ControlCall::ControlCall(const std::filesystem::path& home, const ControlRequest& request)
    : server_(ConnectControlSocket(home)) {
  if (!server_) {
    // Kept at once, since the stat below may change errno.
    const int error = errno;
    // A home folder lets in nobody but its owner, so the socket of another user's server cannot be told from none.
    struct stat folder {};
    if (error == EACCES && stat(home.c_str(), &folder) == 0 && folder.st_uid != geteuid()) {
      throw std::system_error(error, std::generic_category(), home.string() + " belongs to another user");
    }
    throw std::system_error(error, std::generic_category(), "no server is running in " + home.string());
  }
  // Comes before the send, so that no request reaches another user's program.
  if (!PeerIsOurUser(server_)) {
    throw std::system_error(EPERM, std::generic_category(),
                            "the server in " + home.string() + " belongs to another user");
  }
  const std::vector<uint8_t> packet = EncodeControlRequest(request);
  errno = ECONNRESET;  // An end of file sets none.
  // MSG_NOSIGNAL makes a closed connection an error here, where SIGPIPE would by default end the
  // program.
  if (send(server_.get(), packet.data(), packet.size(), MSG_NOSIGNAL) < 0 ||
      recv(server_.get(), &answer_, sizeof answer_, 0) != sizeof answer_) {
    throw std::system_error(errno, std::generic_category(), "the server did not answer");
  }
}

std::optional<PostRequest> ControlCall::nextMessage() {
  std::array<uint8_t, kMaxControlRequest> packet;
  for (;;) {
    const ssize_t size = recv(server_.get(), packet.data(), packet.size(), 0);
    // The receive timeout is no end of the connection: a window may get no message for longer than
    // that, so the wait starts again.
    if (size < 0 && WouldBlock()) continue;
    // Size 0 is the end of the connection. That, an error, a malformed packet and a request of
    // another kind all end the messages.
    const auto request = size > 0 ? DecodeControlRequest(Bytes(packet).first(size)) : std::nullopt;
    if (!request || !std::holds_alternative<PostRequest>(*request)) return std::nullopt;
    return std::get<PostRequest>(*request);
  }
}

}  // namespace win16
