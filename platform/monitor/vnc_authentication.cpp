#include "platform/monitor/vnc_authentication.h"

#include <nettle/des.h>
#include <nettle/memops.h>

#include "platform/byte_reader.h"
#include "platform/kernel/process.h"

namespace win16 {

std::string RandomVncPassword() {
  // Without the characters that are easily mistaken for one another.
  constexpr std::string_view kAlphabet = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string password;
  while (password.size() < DES_KEY_SIZE) {
    uint8_t pick = 0;
    FillRandomBytes({&pick, 1});
    if (pick < kAlphabet.size()) password += kAlphabet[pick];
  }
  return password;
}

VncChallenge RandomVncChallenge() {
  VncChallenge challenge;
  FillRandomBytes(challenge);
  return challenge;
}

VncChallenge VncResponse(const VncChallenge& challenge, std::string_view password) {
  // Viewers number the bits of each key byte from the other end than DES does.
  std::array<uint8_t, DES_KEY_SIZE> key{};
  for (size_t i = 0; i < key.size() && i < password.size(); ++i) key[i] = BitReverseTable[AsBytes(password)[i]];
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
