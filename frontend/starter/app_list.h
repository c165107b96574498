// The list of X applications, dudozida.ini, which the application manager keeps.

#ifndef QUORIX_FRONTEND_STARTER_APP_LIST_H
#define QUORIX_FRONTEND_STARTER_APP_LIST_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/starter/launch.h"

namespace quorix {

struct AppMenuEntry {
  std::string title;
  int32_t id = 0;
  friend bool operator==(const AppMenuEntry&, const AppMenuEntry&) = default;
};

// The first `limit` entries meant for the menu. Nothing when the file does not say how many applications it has.
std::optional<std::vector<AppMenuEntry>> ReadAppList(size_t limit);

// All empty for an unknown id. Id 0 is the new item.
Launch ReadAppEntry(int32_t id);

// Stores the item that the application manager is to add to the list.
void WriteNewAppItem(const Launch& launch);

}  // namespace quorix

#endif  // QUORIX_FRONTEND_STARTER_APP_LIST_H
