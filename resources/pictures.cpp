// The program's icons, bitmaps and cursors.

#include "platform/kernel/program_resources.h"

namespace win16 {

const PictureResource* FindPictureResource(std::string_view) { return nullptr; }

}  // namespace win16
