// The resources built into the program: strings, pictures and dialog templates. The platform asks for them here and
// resources/ supplies them. Names are compared without regard to case.

#ifndef QUORIX_PLATFORM_KERNEL_PROGRAM_RESOURCES_H
#define QUORIX_PLATFORM_KERNEL_PROGRAM_RESOURCES_H

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/handles.h"

namespace win16 {

// An icon, bitmap or cursor drawn in characters: one for each pixel, a blank for a transparent one.
struct PictureResource {
  struct Ink {
    char symbol;
    COLORREF color;
  };
  std::vector<std::string_view> rows;
  std::vector<Ink> inks;
  POINT hotSpot;
};

// Positions and sizes are in dialog units.
struct DialogTemplate {
  struct Control {
    std::string_view className;  // "button", "static", "edit", "listbox" or "combobox".
    std::string_view text;
    int id;
    int x, y, width, height;
    uint32_t style;
  };
  std::string_view caption;
  int width, height;
  uint32_t style;
  std::string_view fontFace;
  int pointSize;
  std::vector<Control> controls;
};

// Empty or null when there is no such resource.
std::string_view FindStringResource(int id);
const PictureResource* FindPictureResource(std::string_view name);
const DialogTemplate* FindDialogResource(std::string_view name);

}  // namespace win16

#endif  // QUORIX_PLATFORM_KERNEL_PROGRAM_RESOURCES_H
