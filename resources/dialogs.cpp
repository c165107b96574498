// The program's dialog templates.

#include "platform/kernel/program_resources.h"

namespace win16 {

const DialogTemplate* FindDialogResource(std::string_view) { return nullptr; }

}  // namespace win16
