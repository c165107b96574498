// Recomputes the clipping and visibility of marked windows after the tree has changed, and leaves what that exposed
// in their validate records.

#ifndef QUORIX_SERVER_MI_WINDOWS_CLIP_TREE_H
#define QUORIX_SERVER_MI_WINDOWS_CLIP_TREE_H

#include "include/window.h"

namespace quorix {

// The screen's ValidateTree. A null `firstChanged` stands for the parent's first child.
void miValidateTree(WindowRec& parent, WindowRec* firstChanged, ValidateKind kind);

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_WINDOWS_CLIP_TREE_H
