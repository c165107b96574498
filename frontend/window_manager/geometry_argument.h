// From which screen edges a client's command line placed it.

#ifndef QUORIX_FRONTEND_WINDOW_MANAGER_GEOMETRY_ARGUMENT_H
#define QUORIX_FRONTEND_WINDOW_MANAGER_GEOMETRY_ARGUMENT_H

#include <string_view>

namespace quorix {

struct GeometrySigns {
  bool xNegative = false, yNegative = false;
};

// `command` is WM_COMMAND: arguments that end in NUL. The one after the first "-g..." is the geometry.
GeometrySigns ParseGeometryArg(std::string_view command);

}  // namespace quorix

#endif  // QUORIX_FRONTEND_WINDOW_MANAGER_GEOMETRY_ARGUMENT_H
