/*
 * Turns a fuzzer's choices into X11 core requests whose fields are mostly plausible and now and
 * then wild. A request's shape is a string of letters read one field at a time: a letter gives
 * both the field's value and its width on the wire. Shapes with no letters are built by hand.
 * Furnish gives a client its first resources; SendCoreRequest then picks a shape, fills it in with
 * ids from the shared Resources, and sends it. Depth, count and text belong to one request, so
 * each request gets a maker of its own.
 */
#include "fuzz/support/core_requests.h"

#include "fuzz/support/live_server.h"
#include "fuzz/support/request_shapes.h"
#include "include/gc.h"
#include "include/screen.h"
#include "include/window.h"
#include "include/wire/opcodes.h"
#include "server/dix/atoms.h"
#include "server/dix/resources.h"
#include "server/os/display_hooks.h"

namespace quorix::fuzz {
namespace {

using namespace std::string_view_literals;

constexpr uint32_t kAllEvents = 0x1FFFFFF, kPointerEvents = 0x7FFC, kAllGcValues = 0x7FFFFF;
// While a client selects the two redirect bits on a parent, another client's map or resize is
// turned into an event instead of being carried out. Leaving them out lets those requests take
// effect.
constexpr uint32_t kQuietEvents = kAllEvents & ~(SubstructureRedirectMask | ResizeRedirectMask);

constexpr std::string_view kFontNames[] = {"fixed",
                                           "cursor",
                                           "9x15",
                                           "*-helvetica-bold-r-*-12-*",
                                           "*-c-60-iso10646-1",
                                           "-*-courier new-*-*-*-*-17-*-*-*-*-*-*-*",
                                           "*-system-*",
                                           "?x1?",
                                           "*"};
constexpr std::string_view kColorNames[] = {"red", "Light Gray", "black", "#123"};
// Those that the window manager and the clipboard bridge act on.
constexpr std::string_view kAtomNames[] = {
    "WM_NAME",   "WM_HINTS",        "WM_NORMAL_HINTS",  "WM_TRANSIENT_FOR", "WM_PROTOCOLS",  "WM_COLORMAP_WINDOWS",
    "WM_STATE",  "WM_CHANGE_STATE", "WM_ICON_NAME",     "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_SIZE_HINTS",
    "CLIPBOARD", "PRIMARY",         "STRING",           "TARGETS",          "WM_COMMAND",    "WM_SAVE_YOURSELF",
    "TEXT",      "COMPOUND_TEXT",   "_SUN_WM_PROTOCOLS"};

// A property as a client would set it. Each field in letters becomes one 32-bit word, whatever
// width the letter has in a request, so "E24?B?Whh?B?W" gives nine words.
struct Hint {
  std::string_view name, type, letters;
};
constexpr Hint kHints[] = {
    {"_MOTIF_WM_HINTS", "_MOTIF_WM_HINTS", "9yy4"},
    {"WM_NORMAL_HINTS", "WM_SIZE_HINTS", "EhhHHHHHHssssssHH9"},
    {"WM_HINTS", "WM_HINTS", "E24?B?Whh?B?W"},
    {"WM_TRANSIENT_FOR", "WINDOW", "W"},
    {"WM_PROTOCOLS", "ATOM", "AAAA"},
    {"_MOTIF_WM_INFO", "_MOTIF_WM_INFO", "4W"},
    {"WM_COLORMAP_WINDOWS", "WINDOW", "WWW"},
};

// 0 for a resource that has none.
int DepthOf(XID id) {
  if (const auto* window = LookupIDByType(id, RT_WINDOW)) return window->depth;
  if (const auto* pixmap = LookupIDByType(id, RT_PIXMAP)) return pixmap->depth;
  const auto* gc = LookupIDByType(id, RT_GC);
  return gc ? gc->depth : 0;
}

// The range takes in all that lies between the two opcodes, so GetImage and PutImage count as
// drawing too.
bool Draws(const RequestShape& shape) {
  return shape.opcode >= opcode::ClearArea && shape.opcode <= opcode::ImageText16;
}
// CreateWindow has the lowest opcode, so the first test covers the whole run up to
// CirculateWindow, less the one request in it that only asks.
bool Arranges(const RequestShape& shape) {
  return (shape.opcode <= opcode::CirculateWindow && shape.opcode != opcode::GetWindowAttributes) ||
         shape.opcode == opcode::ChangeProperty;
}
bool Grabs(const RequestShape& shape) {
  return shape.opcode >= opcode::GrabPointer && shape.opcode <= opcode::AllowEvents;
}
bool IsAny(const RequestShape&) { return true; }

// The opcode must be in the table, since the result of the search is used unchecked.
const RequestShape& ShapeOf(uint8_t opcode) {
  return *std::ranges::find(RequestShapes(), opcode, &RequestShape::opcode);
}

// The letters of one field, which are taken off the front.
std::string_view TakeField(std::string_view& letters) {
  // '+' and '?' are prefixes that belong to the letter after them, so "?WE" gives "?W" and then
  // "E". The letters must not be empty.
  const auto field = letters.substr(0, letters[0] == '+' || letters[0] == '?' ? 2 : 1);
  letters.remove_prefix(field.size());
  return field;
}

class RequestMaker {
 public:
  RequestMaker(XClient& client, Resources& resources, Choices& choices)
      : client_(client), resources_(resources), choices_(choices), body_(client.order()) {}

  void send(const RequestShape& shape) {
    // A statement of its own, because making the request fills body_, which must be done before
    // take() empties it into the call below.
    const uint8_t data = shape.letters.empty() ? makeIrregular(shape.opcode) : make(shape.letters);
    SendMostlyWhole(client_, shape.opcode, data, body_.take(), choices_);
  }

 private:
  // These give the request's second byte.
  uint8_t make(std::string_view letters) {
    // A leading marker only chooses the text and is no field. The text must be known before the
    // body is written, since its length goes out ahead of it.
    if (chooseText(letters[0])) letters.remove_prefix(1);
    // The count for a repeated tail is settled before any field is written, as a field ahead of
    // the tail may state it. An exhausted input gives (3 + 0) % 9 = 3 items.
    if (letters.find('*') != letters.npos) count_ = choices_.oneIn(16) ? choices_.byte() : (3 + choices_.byte()) % 9;
    const auto data = static_cast<uint8_t>(value(TakeField(letters)));
    write(letters);
    return data;
  }

  uint8_t makeIrregular(uint8_t code) {
    switch (code) {
      case opcode::ChangeProperty:
        return choices_.oneIn(2) ? makeProperty() : makeHint();
      case opcode::SendEvent:
        return makeEvent();
      case opcode::SetFontPath:
        return makeFontPath();
      case opcode::PutImage:
        return makeImage();
      case opcode::ChangeKeyboardMapping:
        return makeKeyboardMapping();
      default:
        return makeText(code == opcode::PolyText16);
    }
  }

  uint8_t makeProperty() {
    const auto format = choices_.among<uint8_t>({8, 8, 16, 32});
    // Counted in items of the chosen format, not bytes: 10 items of 16 bits make 10 * 16 / 8 = 20
    // bytes below. The count sent can still differ, as value() replaces one in 64 with a wild
    // number.
    count_ = choices_.byte();
    write("W");
    body_.write(choices_.oneIn(2) ? MakeAtom(choices_.among({"WM_NAME", "WM_COMMAND"}), true) : value("A"));
    body_.write(choices_.oneIn(2) ? MakeAtom("STRING", true) : value("A"));
    body_.write(format).zeros(3);
    write("J");
    const size_t size = count_ * format / 8;
    if (choices_.oneIn(4)) {
      // The sv suffix keeps the zero bytes, which end the arguments of a command. Up to 13
      // characters of a geometry follow, and the resize then cuts the whole or pads it with zeros
      // to the size announced.
      std::string command("a\0-geometry\0"sv);
      for (uint32_t i = choices_.below(14); i > 0; --i) command += choices_.among("=x+-0199"sv);
      command.resize(size);
      body_.list(command);
    } else {
      body_.list(choices_.filler(size));
    }
    return value("3");
  }

  uint8_t makeHint() {
    const Hint hint = choices_.among(kHints);
    std::vector<uint32_t> words;
    for (auto letters = hint.letters; !letters.empty();) words.push_back(value(TakeField(letters)));
    // Always at least one word short; a hint of a single word becomes empty. The count is written
    // from the vector afterwards, so it stays true.
    if (choices_.oneIn(8)) words.resize(choices_.below(words.size()));
    write("W");
    body_.write(MakeAtom(hint.name, true)).write(MakeAtom(hint.type, true)).write<uint8_t>(32).zeros(3);
    body_.write(static_cast<uint32_t>(words.size())).list(words);
    return PropModeReplace;
  }

  uint8_t makeEvent() {
    // The '?' suits the destination, where 0 and 1 stand for the pointer's window and the input
    // focus.
    write("?WE");
    const auto type = choices_.among<uint8_t>({ClientMessage, SelectionNotify, UnmapNotify, choices_.byte()});
    body_.write(type).write(choices_.among<uint8_t>({32, 8, 16, 0})).zeros(2);
    // An event is 32 bytes long: four are written above, and each of these strings has seven
    // fields of four bytes.
    write(type == ClientMessage ? "WAIIIII" : type == SelectionNotify ? "TWAAAOO" : "WWIIIII");
    return value("2");
  }

  // Never a path of the input's own: the server would read, and write in, whatever folder of the host it named.
  uint8_t makeFontPath() {
    const std::string names[] = {ServerHome() / "FONTS", ServerHome() / "missing"};
    count_ = choices_.below(3);
    write("nxx");
    for (uint32_t i = 0; i < count_; ++i) {
      const std::string name = choices_.among(names);
      // The length has one byte on the wire, so it is right only for names of up to 255 bytes.
      body_.write(static_cast<uint8_t>(name.size())).list(name);
    }
    return 0;
  }

  uint8_t makeImage() {
    const auto format = choices_.among<uint8_t>({ZPixmap, XYBitmap, XYPixmap});
    // The drawable must come first: writing it sets depth_, which the image's own depth is then
    // taken from.
    write("DG");
    const auto depth = static_cast<uint8_t>(format == XYBitmap ? 1 : choices_.oneIn(8) ? value("d") : depth_);
    const auto width = static_cast<uint16_t>(choices_.below(70)), height = static_cast<uint16_t>(choices_.below(40));
    const auto leftPad = static_cast<uint8_t>(format == ZPixmap ? 0 : choices_.below(33));
    body_.write(width).write(height);
    write("hh");
    body_.write(leftPad).write(depth).zeros(2);
    const size_t pixelBits = format != ZPixmap || depth == 1 ? 1 : depth <= 8 ? 8 : 32;
    const size_t planes = format == ZPixmap ? 1 : std::min<size_t>(depth, 32);
    // Rows are padded to 32 bits. Ten pixels of depth 24 in ZPixmap take (0 + 320 + 31) / 32 * 4 =
    // 40 bytes a row; a bitmap 33 wide without padding takes 8. XYPixmap repeats this for each
    // plane, with at most 32 planes, since a wild depth may be as high as 255.
    body_.list(choices_.filler((leftPad + width * pixelBits + 31) / 32 * 4 * height * planes));
    return format;
  }

  uint8_t makeKeyboardMapping() {
    const auto keys = static_cast<uint8_t>(choices_.below(4)), width = static_cast<uint8_t>(choices_.below(9));
    write("y");
    body_.write(width).zeros(2);
    // Must be set before the tail is written, which repeats K this many times. Either factor may
    // be zero, and then no keysyms follow.
    count_ = keys * width;
    write("*K");
    return keys;
  }

  uint8_t makeText(bool wide) {
    constexpr uint8_t kFontShift = 255;
    write("DGhh");
    for (uint32_t items = 1 + choices_.below(4); items > 0; --items) {
      if (choices_.oneIn(4)) {
        // The protocol puts this font id most significant byte first whatever the client's byte
        // order, hence a writer of its own.
        body_.write(kFontShift).list(ByteWriter(std::endian::big).write(value("F")).bytes());
        continue;
      }
      count_ = choices_.below(12);
      // One item: its length, its offset, then count_ characters of one or two bytes. The first
      // byte of a wide character is only 0 or 1, which keeps most of them in the low rows of a
      // font.
      write(wide ? "jy*2y" : "jy*y");
    }
    return 0;
  }

  bool chooseText(char kind) {
    if ("#%&@"sv.find(kind) == std::string_view::npos) return false;
    text_ = kind == '%'   ? choices_.among(kFontNames)
            : kind == '&' ? choices_.among(kColorNames)
            : kind == '@' ? choices_.among(kAtomNames)
                          : "XIE";
    if (choices_.oneIn(4)) {
      // Both are below the size, so the start is always inside the text; replace() itself stops at
      // the end if the two together run past it. The new part is up to 31 bytes of raw input.
      const size_t start = choices_.below(text_.size()), replaced = choices_.below(text_.size());
      text_.replace(start, replaced, AsText(choices_.bytes(choices_.below(32))));
    }
    return true;
  }

  void write(std::string_view letters) {
    while (!letters.empty()) {
      const auto field = TakeField(letters);
      // A value list takes all that is left but the closing bracket, so it can only end a shape.
      if (field == "[" || field == "<") return writeValueList(letters.substr(0, letters.size() - 1), field == "<");
      if (field == "*") {
        // The tail is passed by value, so each round starts again from its first letter. Nothing
        // can follow a repeated tail.
        for (uint32_t i = 0; i < count_; ++i) write(letters);
        return;
      }
      writeField(field);
    }
  }

  void writeField(std::string_view field) {
    if (field == "$") {
      body_.list(text_);
    } else if ("hHzpmeusnlago"sv.find(field) != std::string_view::npos) {
      body_.write(static_cast<uint16_t>(value(field)));
    } else if ("23456789dkyxjfc"sv.find(field) != std::string_view::npos) {
      body_.write(static_cast<uint8_t>(value(field)));
    } else {
      body_.write(value(field));
    }
  }

  void writeValueList(std::string_view letters, bool shortMask) {
    std::vector<std::string_view> fields;
    while (!letters.empty()) fields.push_back(TakeField(letters));
    uint32_t mask = 0;
    // Draws may hit the same bit twice, so the mask can have fewer bits than were drawn. No draws
    // at all give an empty list.
    for (uint32_t bits = choices_.below(fields.size()); bits > 0; --bits) mask |= 1U << choices_.below(fields.size());
    // One time in 64 the mask sent may claim a value that is not there, while the loop below still
    // follows the true mask.
    const uint32_t claimed = choices_.oneIn(64) ? mask | 1U << choices_.below(32) : mask;
    if (shortMask) {
      body_.write(static_cast<uint16_t>(claimed)).zeros(2);
    } else {
      body_.write(claimed);
    }
    for (size_t bit = 0; bit < fields.size(); ++bit) {
      // The protocol wants the values in order of their bits, each in 32 bits even where its type
      // is narrower. A mask of 101 in binary sends the first and third fields.
      if (mask >> bit & 1) body_.write(value(fields[bit]));
    }
  }

  uint32_t value(std::string_view field) {
    switch (field[0]) {
      case '+':
        // One new id in 64 is one already in use, or a wild one. The id is recorded here, before
        // the server has seen the request that creates it.
        return choices_.oneIn(64) ? value("R") : resources_.add(field[1], client_);
      case '?':
        // Half the time the field is None, or now and then 1, which has a meaning of its own in
        // several requests, such as ParentRelative for a background.
        return choices_.oneIn(2) ? value(field.substr(1)) : choices_.oneIn(16);
      case 'x':
      case 'O':
        return 0;
      case 'y':
        return choices_.byte();
      case 'u':
        return choices_.word();
      case 'z':
        return choices_.oneIn(8) ? choices_.below(600) : (16 + choices_.byte()) % 64;
      case 'p':
        return choices_.oneIn(4) ? choices_.below(100) : choices_.below(12);
      default:
        // The cases above never come here: the padding stays zero, and the others already range
        // over what they need.
        return choices_.oneIn(64) ? choices_.wild() : plausible(field[0]);
    }
  }

  uint32_t plausible(char letter) {
    switch (letter) {
      case 'A':
        return choices_.oneIn(4) ? choices_.below(100) : MakeAtom(choices_.among(kAtomNames), true);
      case 'T':
        return choices_.oneIn(4) ? GetTimeInMillis() - choices_.byte() : CurrentTime;
      case 'V':
        return choices_.among(TheScreen().visuals).vid;
      case 'X':
        return choices_.oneIn(4) ? ~0U : choices_.byte();
      case 'K':
        return choices_.keysym();
      case 'E':
        return choices_.among({kQuietEvents, kAllEvents, kAllGcValues, 0x3FFU, 0U, 1U << choices_.below(25)});
      case 'e':
        return choices_.oneIn(2) ? choices_.word() & kPointerEvents : kPointerEvents;
      case 'Q':
        return choices_.oneIn(2) ? 1U << choices_.below(25) : 1;
      case 'J':
      case 'n':
      case 'j':
        return count_;
      case 'l':
        return static_cast<uint32_t>(text_.size());
      case 'h':
        // From one screen's width left of the origin to two right of it. The subtraction wraps
        // below zero, and cutting the result to 16 bits gives the right negative coordinate.
        return choices_.oneIn(4) ? choices_.below(3 * kScreenWidth) - kScreenWidth : choices_.below(64);
      case 'H':
        return choices_.oneIn(4) ? choices_.below(2 * kScreenWidth) : (40 + choices_.byte()) % 128;
      case 'a':
        // Angles are in 64ths of a degree, so this gives multiples of 45 degrees from 360 down to
        // -360. An exhausted input gives 45 * 64 * 8 = 23040, a full circle.
        return choices_.oneIn(2) ? choices_.word() : 45 * 64 * (8 - choices_.below(17));
      case 'm':
        return choices_.among<uint32_t>({AnyModifier, 0, ShiftMask, ControlMask});
      case 'd':
        return choices_.oneIn(3) ? 1 : TheScreen().rootDepth;
      case 'c':
        return 1 + choices_.below(12);
      case 'k':
        return choices_.oneIn(2) ? choices_.byte() : AnyKey;
      case 'g':
        return choices_.byte();
      case 'f':
        // Starting at GXcopy makes the plain copy the answer to a zero byte, and the remainder
        // keeps to the 16 functions.
        return (GXcopy + choices_.byte()) % 16;
      case 'I':
      case 's':
        return choices_.below(8);
      case 'o':
        return choices_.oneIn(8) ? InputOnly : choices_.below(2);
      default:
        return letter >= '2' && letter <= '9' ? choices_.below(letter - '0') : resource(letter);
    }
  }

  // A request's drawables, GCs and tiles mostly share the depth of the first.
  XID resource(char kind) {
    // A bitmap must have depth 1 whatever the rest of the request uses, so it neither follows
    // depth_ nor sets it.
    if (kind == 'B') return resources_.pick('P', choices_, 1);
    // Depth 0 asks for any depth, which is so until a first resource has set one, and one time in
    // eight after that to provoke mismatches.
    XID id = resources_.pick(kind, choices_, choices_.oneIn(8) ? 0 : depth_);
    // A window is seldom wanted as its own parent or sibling.
    if (kind == 'W' && std::exchange(window_, id) == id) id = resources_.pick('W', choices_);
    if (depth_ == 0) depth_ = DepthOf(id);
    return id;
  }

  XClient& client_;
  Resources& resources_;
  Choices& choices_;
  ByteWriter body_;
  uint32_t count_ = 0;
  int depth_ = 0;
  XID window_ = None;
  std::string text_;
};

}  // namespace

std::vector<XID> Resources::candidates(char kind) {
  std::vector<XID> found;
  if (kind == 'M') found.push_back(TheScreen().defColormap);
  if (kind == 'W' || kind == 'D' || kind == 'R') {
    TraverseTree(RootWindow(), [&](WindowRec& window) {
      // Index 0 is the server itself, so this finds the root and the server's other windows.
      // Clients' windows come from ids_ below, and would otherwise be listed twice.
      if (ClientIndexOf(window.id) == 0) found.push_back(window.id);
      return Walk::Children;
    });
  }
  // Some fields accept several kinds: a drawable may be a pixmap or a window, and a font may be
  // named through a GC. Windows come last, where pick() looks first.
  const std::string_view kinds = kind == 'D'   ? "PW"
                                 : kind == 'F' ? "GF"
                                 : kind == 'R' ? "GFCMPW"
                                               : std::string_view(&kind, 1);
  // An id is recorded before its request is sent, and its resource may have been refused or freed
  // since, so those that name nothing are passed over.
  for (const char each : kinds) std::ranges::copy_if(ids_[each], std::back_inserter(found), ResourceExists);
  return found;
}

XID Resources::pick(char kind, Choices& choices, int depth) {
  auto found = candidates(kind);
  // Resources without a depth pass whatever is asked for.
  std::erase_if(found, [depth](XID id) { return depth != 0 && DepthOf(id) != 0 && DepthOf(id) != depth; });
  const size_t age = choices.oneIn(2) ? choices.byte() : 0;
  // Counts back from the end: with three candidates an age of 4 gives 4 % 3 = 1, the last but one.
  // Half the time the age is 0, so that requests in a row tend to meet on the same resource.
  return found.empty() ? None : found.rbegin()[age % found.size()];
}

void Furnish(XClient& client, Resources& resources) {
  const auto body = [&] { return ByteWriter(client.order()); };
  const XID root = RootWindow().id, window = resources.add('W', client);
  // Moves neighbouring clients' windows 30 pixels apart, so that at 150 by 110 they overlap. Every
  // fourth client is back at the same place.
  const auto shift = static_cast<uint16_t>(ClientIndexOf(window) % 4 * 30);
  const std::array<uint16_t, 6> place{shift, shift, 150, 110, 1, InputOutput};
  const uint32_t backingStore = client.order() == std::endian::little ? Always : NotUseful;
  // The three values must follow the order of their mask bits: background pixel, backing store,
  // event mask.
  const std::array<uint32_t, 5> attributes{CopyFromParent, CWBackPixel | CWBackingStore | CWEventMask, shift,
                                           backingStore, kQuietEvents};
  client.request(opcode::CreateWindow, 0, body().write(window).write(root).write(place).write(attributes).bytes());
  client.request(opcode::MapWindow, 0, body().write(window).bytes());
  client.request(opcode::OpenFont, 0,
                 body().write(resources.add('F', client)).write<uint16_t>(5).zeros(2).list("fixed"sv).bytes());
  // With a pixmap and a GC in each depth, pick() can find a matching pair for a drawing request on
  // a bitmap or on the screen's depth.
  for (const uint8_t depth : {uint8_t{1}, TheScreen().rootDepth}) {
    const XID pixmap = resources.add('P', client), gc = resources.add('G', client);
    client.request(opcode::CreatePixmap, depth,
                   body().write(pixmap).write(root).write<uint16_t>(29).write<uint16_t>(19).bytes());
    client.request(opcode::CreateGC, 0, body().write(gc).write(pixmap).zeros(4).bytes());
    // A cursor's source must be a bitmap. The zeros are an absent mask, black for both colours and
    // a hotspot at the origin.
    if (depth == 1)
      client.request(opcode::CreateCursor, 0, body().write(resources.add('C', client)).write(pixmap).zeros(20).bytes());
  }
}

void SendCoreRequest(XClient& client, Resources& resources, Choices& choices) {
  std::vector<RequestShape> family;
  std::ranges::copy_if(RequestShapes(), std::back_inserter(family),
                       choices.among({IsAny, IsAny, IsAny, Draws, Draws, Arranges, Arranges, Grabs}));
  const RequestShape shape = choices.among(family);
  const auto send = [&](const RequestShape& request) { RequestMaker(client, resources, choices).send(request); };
  // The GC is changed first so that the drawing may use the new values; both pick their GC
  // separately, so it need not be the same one.
  if (Draws(shape) && choices.oneIn(2)) send(ShapeOf(opcode::ChangeGC));
  send(shape);
  // The property goes before the map, so that a hint can be in place when the window appears.
  if (shape.opcode == opcode::CreateWindow && choices.oneIn(2)) send(ShapeOf(opcode::ChangeProperty));
  if (shape.opcode == opcode::CreateWindow) send(ShapeOf(opcode::MapWindow));
}

void SendMostlyWhole(XClient& client, uint8_t opcode, uint8_t data, std::vector<uint8_t> body, Choices& choices) {
  // One request in 64 gains up to 15 zero bytes or is cut anywhere, down to nothing. The + 1 lets
  // the cut keep the whole body and keeps the limit above zero when the body is empty.
  if (choices.oneIn(64))
    body.resize(choices.oneIn(2) ? body.size() + choices.below(16) : choices.below(body.size() + 1));
  client.request(opcode, data, body);
}

}  // namespace quorix::fuzz
