#include "platform/monitor/vnc_authentication.h"

#include <nettle/des.h>
#include <nettle/memops.h>

#include <random>

namespace win16 {
namespace {

// The default source may be the processor's generator alone.
constexpr const char* kEntropySource = "/dev/urandom";

uint8_t Mirrored(uint8_t byte) {
  int mirrored = 0;
  for (int bit = 0; bit < 8; ++bit) mirrored = mirrored << 1 | (byte >> bit & 1);
  return static_cast<uint8_t>(mirrored);
}

}  // namespace

std::string RandomVncPassword() {
  // Without the characters that are easily mistaken for one another.
  constexpr std::string_view kAlphabet = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::random_device entropy(kEntropySource);
  std::uniform_int_distribution<size_t> pick(0, kAlphabet.size() - 1);
  std::string password(DES_KEY_SIZE, ' ');
  for (char& character : password) character = kAlphabet[pick(entropy)];
  return password;
}

VncChallenge RandomVncChallenge() {
  std::random_device entropy(kEntropySource);
  VncChallenge challenge;
  for (uint8_t& byte : challenge) byte = static_cast<uint8_t>(entropy());
  return challenge;
}

VncChallenge VncResponse(const VncChallenge& challenge, std::string_view password) {
  // Viewers number the bits of each key byte from the other end than DES does.
  std::array<uint8_t, DES_KEY_SIZE> key{};
  for (size_t i = 0; i < key.size() && i < password.size(); ++i) key[i] = Mirrored(static_cast<uint8_t>(password[i]));
  des_ctx cipher;
  des_set_key(&cipher, key.data());
  VncChallenge response;
  des_encrypt(&cipher, response.size(), response.data(), challenge.data());
  return response;
}

bool IsVncResponse(const VncChallenge& response, const VncChallenge& challenge, std::string_view password) {
  return memeql_sec(response.data(), VncResponse(challenge, password).data(), response.size()) != 0;
}

}  // namespace win16
