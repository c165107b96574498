#include "server/dix/windows/selections.h"

#include <map>

namespace quorix {
namespace {

std::map<Atom, Selection> selectionTable;

// The record keeps its atom and its time.
void Disown(Selection& record) { record = {.selection = record.selection, .lastTimeChanged = record.lastTimeChanged}; }

}  // namespace

void InitSelections() { selectionTable.clear(); }

Selection* FindSelection(Atom selection) {
  const auto found = selectionTable.find(selection);
  return found == selectionTable.end() ? nullptr : &found->second;
}

Selection& SelectionRecord(Atom selection) {
  return selectionTable.try_emplace(selection, Selection{.selection = selection}).first->second;
}

void DeleteClientFromAnySelections(const ClientRec& client) {
  for (auto& [atom, record] : selectionTable) {
    if (record.client == &client) Disown(record);
  }
}

void DeleteWindowFromAnySelections(const WindowRec& window) {
  for (auto& [atom, record] : selectionTable) {
    if (record.pWin == &window) Disown(record);
  }
}

}  // namespace quorix
