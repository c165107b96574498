// The person at the viewer, and the control panel beside it.

#ifndef QUORIX_FUZZ_SUPPORT_USER_H
#define QUORIX_FUZZ_SUPPORT_USER_H

#include <set>

#include "fuzz/support/choices.h"
#include "platform/user/console.h"

namespace quorix::fuzz {

class User {
 public:
  void act(Choices& choices);
  // Lets go of every key and button.
  void leave();

 private:
  void toggleKey(uint32_t keysym);
  void aim(Choices& choices);
  void click();

  win16::POINT position_;
  win16::PointerButtons buttons_;
  std::set<uint32_t> keysDown_;
};

}  // namespace quorix::fuzz

#endif  // QUORIX_FUZZ_SUPPORT_USER_H
