// The start of each extension in this build, called in every generation. server/xie defines it.

#ifndef QUORIX_SERVER_DIX_EXTENSION_HOOKS_H
#define QUORIX_SERVER_DIX_EXTENSION_HOOKS_H

namespace quorix {

void XieInit();

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_EXTENSION_HOOKS_H
