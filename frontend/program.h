// What every part of the front end knows about the program: its instance, its folder and how it places its windows.

#ifndef QUORIX_FRONTEND_PROGRAM_H
#define QUORIX_FRONTEND_PROGRAM_H

#include <filesystem>
#include <string>

#include "include/string_ids.h"
#include "platform/handles.h"

namespace quorix {

inline win16::HINSTANCE ProgramInstance;

std::filesystem::path GetModuleDirectory();

// The product's name, a blank and the text.
std::string AfterProductName(StringId text);

void CenterWindow(win16::HWND hwnd);
// Also brings it to the top and activates it.
void RestoreAndCenter(win16::HWND hwnd);

}  // namespace quorix

#endif  // QUORIX_FRONTEND_PROGRAM_H
