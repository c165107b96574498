// A viewer names the symbol it wants, not the key. InjectKey works out the presses that give it on our layout.

#ifndef QUORIX_PLATFORM_USER_INPUT_KEYSYM_TYPING_H
#define QUORIX_PLATFORM_USER_INPUT_KEYSYM_TYPING_H

namespace win16 {

void ResetKeysymTyping();

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_INPUT_KEYSYM_TYPING_H
