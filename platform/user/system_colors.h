// The colour scheme. A display with few colours gets one made of its static colours alone.

#ifndef QUORIX_PLATFORM_USER_SYSTEM_COLORS_H
#define QUORIX_PLATFORM_USER_SYSTEM_COLORS_H

namespace win16 {

void ChooseSystemColors();

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_SYSTEM_COLORS_H
