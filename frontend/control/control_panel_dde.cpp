/*
 * Runs a DDE server that turns each poke into a call of the function paired with the item's name.
 * The names become string handles once, at construction, and a poke is then looked up by handle.
 * DDEML calls a plain function, which forwards to the one server object that lives from
 * InitControlPanelDDE to EndControlPanelDDE.
 */
#include "frontend/control/control_panel_dde.h"

#include <array>
#include <map>
#include <optional>

#include "frontend/panner/panner.h"
#include "frontend/window_manager/local_wm.h"
#include "platform/dde/ddeml.h"
#include "server/ddx/win/window_settings.h"
#include "server/ddx/win/windows/root_timer.h"

namespace quorix {

using namespace win16;

namespace {

void SetClickInterval(uint16_t milliseconds) {
  // Zero switches the emulation off and leaves chordTicks as it was; any other value switches it
  // on and is converted to whole timer ticks, the remainder being dropped.
  windowSettings.chordEmulation = milliseconds != 0;
  if (milliseconds != 0) windowSettings.chordTicks = milliseconds / kTimerTickMs;
}

void SetRootWinMode(uint16_t mode) {
  windowSettings.rootWinMode = static_cast<RootWinMode>(mode);
  SetRootWindowMode();
}

using ApplyItem = void (*)(uint16_t value);

// BigWinRestrict is stored inverted: a poke of 1 clears bigWindowsAllowed. The sizes and counts
// cast to int16_t can be negative, so 0xFFFF arrives as -1.
constexpr struct {
  std::string_view name;
  ApplyItem apply;
} kDdeItems[] = {
    {"ClickInterval", SetClickInterval},
    {"ManageMode", [](uint16_t value) { SetManageMode(static_cast<ManageMode>(value)); }},
    {"BigWinRestrict", [](uint16_t value) { windowSettings.bigWindowsAllowed = value == 0; }},
    {"AutoDragEnable", [](uint16_t value) { windowSettings.autoDragEnable = value != 0; }},
    {"AutoDragSize", [](uint16_t value) { windowSettings.autoDragSize = static_cast<int16_t>(value); }},
    {"RootWinMode", SetRootWinMode},
    {"ExtScrEnable", [](uint16_t value) { SetPannerOpen(value != 0); }},
    {"ColorPreallocate", [](uint16_t value) { windowSettings.colorPreallocate = static_cast<int16_t>(value); }},
};

// Serves one conversation at a time: a new one takes over.
class CSetDeskServer {
 public:
  // The instance must be initialised first, since the string handles are made from it; the
  // members' declaration order ensures that. The service is registered last, when the items can
  // already be looked up.
  explicit CSetDeskServer(PFNCALLBACK callback)
      : instance_(DdeInitialize(callback, APPCMD_FILTERINITS)),
        service_(DdeCreateStringHandle(instance_, "QuorixCtrl")),
        topic_(DdeCreateStringHandle(instance_, "SetDesk")) {
    for (const auto& item : kDdeItems) items_[DdeCreateStringHandle(instance_, item.name)] = item.apply;
    DdeNameService(instance_, service_, DNS_REGISTER);
  }

  // A copy would free the same handles and end the same DDE instance a second time.
  CSetDeskServer(const CSetDeskServer&) = delete;
  CSetDeskServer& operator=(const CSetDeskServer&) = delete;

  // The instance goes last, because every call before it still needs it.
  ~CSetDeskServer() {
    if (conversation_) DdeDisconnect(conversation_);
    DdeNameService(instance_, service_, DNS_UNREGISTER);
    for (const auto& item : items_) DdeFreeStringHandle(instance_, item.first);
    for (const HSZ name : {service_, topic_}) DdeFreeStringHandle(instance_, name);
    DdeUninitialize(instance_);
  }

  uint32_t serve(const DdeTransaction& transaction) {
    const bool ourTopic = transaction.service == service_ && transaction.topic == topic_;
    const bool ourConversation = transaction.conversation == conversation_;
    switch (transaction.type) {
      case XTYP_CONNECT:
        return ourTopic;
      case XTYP_WILD_CONNECT:
        return offerTopic().value;
      // The conversation's handle is taken from the confirmation; XTYP_CONNECT only answers
      // whether the service and topic are ours. A later confirmation overwrites the handle, and
      // pokes from the earlier conversation are then refused.
      case XTYP_CONNECT_CONFIRM:
        if (ourTopic) conversation_ = transaction.conversation;
        return 0;
      case XTYP_DISCONNECT:
        if (ourConversation) conversation_ = {};
        return 0;
      case XTYP_POKE:
        return ourConversation && poke(transaction.item, transaction.data) ? DDE_FACK : DDE_FNOTPROCESSED;
      default:
        return 0;
    }
  }

 private:
  HDDEDATA offerTopic() const {
    // DDEML reads the pairs up to an empty one, so the second element ends the list.
    const std::array<HSZPAIR, 2> pairs{{{service_, topic_}, {}}};
    return DdeCreateDataHandle(instance_, BytesOf(pairs));
  }

  bool poke(HSZ name, HDDEDATA data) const {
    const auto item = items_.find(name);
    std::array<uint8_t, 2> word{};
    // An unknown item or fewer than two bytes of data changes nothing and is reported as not
    // processed.
    if (item == items_.end() || DdeGetData(data, word) < word.size()) return false;
    // Low byte first: the bytes 0x2C, 0x01 make 0x012C, which is 300.
    item->second(static_cast<uint16_t>(word[0] | word[1] << 8));
    return true;
  }

  DdeInstanceId instance_;
  HSZ service_, topic_;
  std::map<HSZ, ApplyItem> items_;
  HCONV conversation_;
};

std::optional<CSetDeskServer> server;

// While the server is being constructed or does not exist, the optional is empty and a callback
// gets 0.
uint32_t DdeCallback(const DdeTransaction& transaction) { return server ? server->serve(transaction) : 0; }

}  // namespace

void InitControlPanelDDE() { server.emplace(DdeCallback); }

void EndControlPanelDDE() { server.reset(); }

}  // namespace quorix
