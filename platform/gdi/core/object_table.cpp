#include "platform/gdi/core/object_table.h"

#include <vector>

namespace win16 {
namespace gdi {
namespace {

constexpr size_t kHandleCount = 0x10000;
constexpr size_t kFirstFreeHandle = kDefaultPalette.value + 1;
// Clients can have bitmaps, patterns and palettes made without end, and drawing must go on all the same.
constexpr size_t kKeptForDrawing = 1024;
// A freed handle waits behind this many others, so that a stale copy of it stays dead for a good while.
constexpr size_t kReuseDelay = 256;

// The handles given back, oldest first. It has room for every handle from the start, so that giving one back never
// asks for memory: an object goes in a destructor, often while memory is short.
class FreedHandles {
 public:
  size_t size() const { return count_; }
  void push(uint16_t handle) { ring_[(first_ + count_++) % kHandleCount] = handle; }
  uint16_t pop() {
    const uint16_t handle = ring_[first_];
    first_ = (first_ + 1) % kHandleCount;
    --count_;
    return handle;
  }

 private:
  std::vector<uint16_t> ring_ = std::vector<uint16_t>(kHandleCount);
  size_t first_ = 0;
  size_t count_ = 0;
};

struct Table {
  std::vector<Object> objects{kFirstFreeHandle};
  FreedHandles freed;
};

// Never destroyed, since owners with static storage give their handles back at exit.
Table& TheTable() {
  static Table& table = *new Table;
  return table;
}

uint16_t StockHandle(int which) { return static_cast<uint16_t>(which + 1); }

bool IsDrawingTool(const Object& object) {
  if (const auto* brush = std::get_if<std::shared_ptr<Brush>>(&object)) return (*brush)->kind == Brush::Kind::Solid;
  return !std::holds_alternative<std::shared_ptr<Bitmap>>(object) &&
         !std::holds_alternative<std::shared_ptr<Palette>>(object);
}

template <class T>
void PutStock(uint16_t handle, T object) {
  TheTable().objects[handle] = std::make_shared<T>(std::move(object));
}

}  // namespace

void ResetObjectTable() {
  TheTable() = {};
  int which = WHITE_BRUSH;
  for (const uint8_t grey : {255, 192, 128, 64, 0}) {
    PutStock(StockHandle(which++), Brush{Brush::Kind::Solid, RGB(grey, grey, grey)});
  }
  PutStock(StockHandle(NULL_BRUSH), Brush{Brush::Kind::Null});
  PutStock(StockHandle(WHITE_PEN), Pen{PS_SOLID, 0, kWhite});
  PutStock(StockHandle(BLACK_PEN), Pen{PS_SOLID, 0, kBlack});
  PutStock(StockHandle(NULL_PEN), Pen{PS_NULL, 0, kBlack});
  PutStock(StockHandle(SYSTEM_FONT), Font{{.lfWeight = FW_BOLD, .lfFaceName = "System"}});
  PutStock(kDefaultBitmap.value, Bitmap{Surface::Create(1, 1, 1).value()});
  PutStock(kDefaultPalette.value, Palette{});
}

uint16_t AddObject(Object object) {
  Table& table = TheTable();
  const size_t room = kHandleCount - kFirstFreeHandle - GdiObjectCount();
  if (room <= (IsDrawingTool(object) ? 0 : kKeptForDrawing)) return 0;
  if (table.freed.size() <= kReuseDelay && table.objects.size() < kHandleCount) {
    table.objects.push_back(std::move(object));
    return static_cast<uint16_t>(table.objects.size() - 1);
  }
  const uint16_t handle = table.freed.pop();
  table.objects[handle] = std::move(object);
  return handle;
}

const Object& ObjectAt(uint16_t handle) {
  const std::vector<Object>& objects = TheTable().objects;
  return objects[handle < objects.size() ? handle : 0];
}

void RemoveObject(uint16_t handle) {
  if (handle < kFirstFreeHandle) return;
  TheTable().objects[handle] = {};
  TheTable().freed.push(handle);
}

}  // namespace gdi

HBRUSH GetStockObject(StockBrush which) { return {gdi::StockHandle(which)}; }
HPEN GetStockObject(StockPen which) { return {gdi::StockHandle(which)}; }
HFONT GetStockObject(StockFont which) { return {gdi::StockHandle(which)}; }

size_t GdiObjectCount() {
  const gdi::Table& table = gdi::TheTable();
  return table.objects.size() - table.freed.size() - gdi::kFirstFreeHandle;
}

}  // namespace win16
