/*
 * Makes a font server usable as an element of the font path, without holding up other clients
 * while it answers. A call from a client starts a request, which goes into pending_, and the
 * client is suspended in sleepers_. FontWakeup() polls the connections, onPacket() hands each
 * reply to its request and signals the clients waiting for it, and the repeated call then takes
 * its request back and goes on. If the connection ends, the pending requests are abandoned and
 * their clients signalled too, so that nobody is left waiting.
 */
#include "server/fonts/served/server_element.h"

#include <algorithm>
#include <map>

#include "include/screen.h"
#include "server/fonts/font_info.h"
#include "server/fonts/served/fs_requests.h"
#include "server/os/client_sleep.h"
#include "server/os/dispatch_state.h"
#include "server/os/log.h"
#include "server/os/wait_loop.h"

namespace quorix {
namespace {

using xfs::Opcode;

// Picks 100 from 88 dots per inch upwards and 75 below, in whole numbers: 1024 pixels over 270 mm
// give 260096 against 237600, hence 100. A width or height of 0 mm also gives 100, without a
// division.
xfs::Resolution GetClientResolution() {
  const auto nearest = [](int pixels, int millimetres) -> uint16_t {
    return pixels * 254 >= 88 * millimetres * 10 ? 100 : 75;
  };
  const ScreenRec& screen = TheScreen();
  return {nearest(screen.width, screen.mmWidth), nearest(screen.height, screen.mmHeight), 120};
}

// "tcp/host:7100/misc+75dpi" gives "misc" and "75dpi", while "tcp/host:7100" has a single slash
// and gives none. The views point into the name, which must outlive them.
std::vector<std::string_view> CataloguesOf(std::string_view name) {
  if (std::ranges::count(name, '/') < 2) return {};
  // The cut keeps the count and each length within a byte.
  return win16::SplitWords(name.substr(name.rfind('/') + 1, kMaxCountedText), "+");
}

class FontServerElement final : public FontPathElementRec, private FsConnection::Owner {
 public:
  FontServerElement(const std::string& name, DirectoryElement* cache) : FontPathElementRec(name), cache_(cache) {}
  // Takes the element off the list that the static handlers walk, before its connection goes.
  ~FontServerElement() override { std::erase(AllServers(), this); }

  FontLibResult init_fpe() override {
    const auto address = ParseFsAddress(name());
    if (!address) return FontLibResult::BadFontPath;
    connection_.emplace(*address, static_cast<FsConnection::Owner&>(*this));
    // Listed only after connection_ is filled, because the handlers use the connection of every
    // listed server unchecked.
    AllServers().push_back(this);
    InstallHandlers();
    return FontLibResult::Successful;
  }

  FontLibResult reset_fpe() override {
    onPath_ = true;
    // Makes the next request send the resolution and catalogues again.
    setupSent_ = false;
    return FontLibResult::Successful;
  }

  void leave_path() override { onPath_ = false; }

  void server_reset() override {
    InstallHandlers();
    connection_->restart();
  }

  // Called again with the same arguments after each suspension, when awaitedBy() finds the earlier
  // request in place of a new one.
  OpenedFont open_font(ClientRec& client, std::string_view name, bool atOnce) override {
    auto request = awaitedBy<FsOpenRequest>(client);
    if (!request && cache_ && name.size() <= kMaxCountedText)
      request = start<FsOpenRequest>(client, *cache_, *this, name);
    while (request) {
      if (atOnce) waitFor(*request);
      // With atOnce, a request can still be unfinished here only because the server is
      // terminating.
      if (!request->done) return atOnce ? OpenedFont{} : suspend(client, request, OpenedFont{FontLibResult::Suspended});
      // The server may name an id under which another request is still fetching the same font. If
      // request 6 is told of id 5, the alias for 5 is of no use until request 5 has compiled the
      // font, so the wait moves on to that one. Ids start at 1, so an otherId of 0 finds nothing.
      auto other = pendingOpen(request->otherId());
      if (!other) return request->outcome();
      request = std::move(other);
    }
    return {};
  }

  FontLibResult list_fonts(ClientRec& client, std::string_view pattern, size_t maxNames,
                           std::vector<std::string>& names) override {
    auto request = awaitedBy<FsListInfoRequest>(client);
    // Only the room left in names is asked for, as it may already hold some.
    if (!request) request = start<FsListInfoRequest>(client, pattern, maxNames - names.size());
    // A lost server adds no names but does not make the listing fail.
    if (!request) return FontLibResult::Successful;
    if (!request->done) return suspend(client, request, FontLibResult::Suspended);
    for (const ServedFontInfo& listed : request->fonts) {
      if (names.size() < maxNames) names.push_back(listed.name);
    }
    return FontLibResult::Successful;
  }

  std::unique_ptr<FontListing> start_list_fonts_with_info(ClientRec& client, std::string_view pattern, size_t maxNames,
                                                          ListPurpose) override {
    return std::make_unique<Listing>(*this, client, start<FsListInfoRequest>(client, pattern, maxNames));
  }

  void client_died(ClientRec& client) override {
    // The request itself stays in pending_ and runs to its end, since other clients may be waiting
    // for it.
    sleepers_.erase(&client);
    // currentAC_ may keep the freed id: ids are not used twice, so the next client's context will
    // differ from it and be selected.
    if (const auto context = accessContexts_.extract(&client)) {
      connection_->send(Opcode::FreeAC, 0, BytesOf(context.mapped()));
    }
  }

 private:
  class Listing : public FontListing {
   public:
    Listing(FontServerElement& element, ClientRec& client, std::shared_ptr<FsListInfoRequest> request)
        : element_(element), client_(client), request_(std::move(request)) {}

    ListedFont list_next_font_with_info() override {
      element_.sleepers_.erase(&client_);
      // Fonts are handed out while later ones are still arriving. The client is suspended only
      // when none is queued and the request is not done.
      if (!request_ || (request_->done && request_->fonts.empty())) return {};
      if (request_->fonts.empty()) return element_.suspend(client_, request_, ListedFont{FontLibResult::Suspended});
      ServedFontInfo font = std::move(request_->fonts.front());
      request_->fonts.pop_front();
      font.info.props = MakeFontProps(font.props);
      return {FontLibResult::Successful, font.name, {}, std::move(font.info), font.repliesHint};
    }

   private:
    FontServerElement& element_;
    ClientRec& client_;
    std::shared_ptr<FsListInfoRequest> request_;
  };

  static std::vector<FontServerElement*>& AllServers() {
    // Never destroyed, since the path's own static state may outlast it.
    static auto* servers = new std::vector<FontServerElement*>;
    return *servers;
  }

  // A server reset wipes the handlers.
  static void InstallHandlers() {
    // Each element that starts comes through here, so the handlers are removed first to keep them
    // from being registered twice.
    RemoveBlockAndWakeupHandlers(FsBlockHandler, FontWakeup);
    RegisterBlockAndWakeupHandlers(FsBlockHandler, FontWakeup);
  }

  static std::optional<int> FsBlockHandler() {
    std::optional<int> soonest;
    for (const FontServerElement* server : AllServers()) {
      // Waits of 300, none and 120 give 120. If no server needs a poll, there is no time limit.
      if (const auto wait = server->connection_->timeUntilPoll()) soonest = std::min(*wait, soonest.value_or(*wait));
    }
    return soonest;
  }

  static void FontWakeup() {
    for (FontServerElement* server : AllServers()) {
      // Must come before poll(), which would otherwise try again to reach a server that has left
      // the path.
      if (!server->onPath_) server->connection_->stopRetrying();
      server->connection_->poll();
    }
    // The box is modal, so the clients that were waiting get their answers first.
    for (FontServerElement* server : AllServers()) {
      if (!WorkIsQueued()) server->connection_->showWarning();
    }
  }

  // Null while the server is lost.
  template <class Request, class... Arguments>
  std::shared_ptr<Request> start(ClientRec& client, Arguments&&... arguments) {
    if (!connection_->usable()) return nullptr;
    // The order matters: a request is sent by its own constructor, so the setup and the client's
    // access context have to be queued before it is made.
    if (!std::exchange(setupSent_, true)) sendInit();
    selectAccessContext(client);
    auto request = std::make_shared<Request>(*connection_, arguments...);
    // Early enough for any reply, since the connection does not call back from inside send().
    pending_.push_back(request);
    return request;
  }

  template <class Answer>
  Answer suspend(ClientRec& client, std::shared_ptr<FsBlockRec> request, Answer answer) {
    sleepers_[&client] = std::move(request);
    return answer;
  }

  // Takes back the request over which the client was suspended.
  template <class Request>
  std::shared_ptr<Request> awaitedBy(ClientRec& client) {
    // The entry goes even if the request is of another kind, in which case the caller starts
    // afresh.
    const auto entry = sleepers_.extract(&client);
    return entry ? std::dynamic_pointer_cast<Request>(entry.mapped()) : nullptr;
  }

  std::shared_ptr<FsOpenRequest> pendingOpen(uint32_t fontId) const {
    for (const auto& request : pending_) {
      auto open = std::dynamic_pointer_cast<FsOpenRequest>(request);
      if (open && open->fontId() == fontId) return open;
    }
    return nullptr;
  }

  // The caller must hold a shared pointer to the request, because poll() can drop it from
  // pending_. A lost connection ends the loop too, as abandonAll() marks the request done.
  void waitFor(const FsBlockRec& request) {
    connection_->poll();
    while (!request.done && !(dispatchException & DE_TERMINATE)) {
      WaitForNetwork();
      connection_->poll();
    }
  }

  void sendInit() {
    connection_->send(Opcode::SetResolution, 1, BytesOf(GetClientResolution()));
    const auto catalogues = CataloguesOf(name());
    if (catalogues.empty()) return;
    ByteWriter list;
    for (const std::string_view catalogue : catalogues) list.countedText<uint8_t>(catalogue);
    connection_->send(Opcode::SetCatalogues, static_cast<uint8_t>(catalogues.size()), list.bytes());
    // No pending request has this sequence number, so onPacket() passes over the reply.
    connection_->send(Opcode::ListCatalogues, 0, BytesOf(xfs::ListRequest{}));
  }

  void selectAccessContext(ClientRec& client) {
    // A client seen for the first time gets 0 from the map, which is no valid id, and so has a
    // context created.
    uint32_t& id = accessContexts_[&client];
    if (id == 0) {
      id = NewFontServerId();
      connection_->send(Opcode::CreateAC, 0, BytesOf(id));
    }
    if (std::exchange(currentAC_, id) != id) connection_->send(Opcode::SetAuthorization, 0, BytesOf(id));
  }

  void onPacket(const xfs::Packet& packet) override {
    if (RefusesCatalogues(packet)) {
      ErrorF("Font server '%s' has no such catalogue\n", name().c_str());
      return abandonAll();
    }
    // An open request takes a new sequence number at each step, so only the answer to its latest
    // question finds it.
    const auto found = std::ranges::find(pending_, packet.header.sequence, &FsBlockRec::sequence);
    if (found == pending_.end()) return;
    // A copy, because erasing the entry may drop another owner while the request is still compared
    // below.
    const std::shared_ptr<FsBlockRec> request = *found;
    request->receive(packet);
    if (request->malformed) ErrorF("Font server '%s' sent a reply that cannot be used\n", name().c_str());
    if (request->done) pending_.erase(found);
    // Signalled after every packet and not only the last, so that a listing can pass on the fonts
    // it has so far. A client whose request is not done is simply suspended again.
    for (const auto& [client, awaited] : sleepers_) {
      if (awaited == request) ClientSignal(*client);
    }
  }

  static bool RefusesCatalogues(const xfs::Packet& packet) {
    const auto error = packet.isReply() ? std::nullopt : ByteReader(packet.body).read<xfs::ErrorBody>();
    return error && error->majorOpcode == Opcode::SetCatalogues;
  }

  void onConnectionEnd() override {
    abandonAll();
    // The server has forgotten these ids, so they are dropped without FreeAC, and each client gets
    // a new context with its next request.
    accessContexts_.clear();
    currentAC_ = 0;
  }

  bool awaitsReplies() const override { return !pending_.empty(); }

  void abandonAll() {
    setupSent_ = false;
    // pending_ is emptied first, so that pendingOpen() no longer finds these requests. The clients
    // stay in sleepers_ and collect their finished requests when they call again.
    for (const auto& request : std::exchange(pending_, {})) request->abandon();
    for (const auto& [client, awaited] : sleepers_) ClientSignal(*client);
  }

  // May be null, in which case no font can be opened from this server, though its fonts can still
  // be listed.
  DirectoryElement* cache_;
  std::optional<FsConnection> connection_;  // There once the element has started.
  bool onPath_ = true;
  bool setupSent_ = false;
  std::map<ClientRec*, uint32_t> accessContexts_;
  // The context last selected on the connection, or 0 for none. It spares a SetAuthorization when
  // the same client asks again.
  uint32_t currentAC_ = 0;
  std::vector<std::shared_ptr<FsBlockRec>> pending_;
  // One request at most for each client, which shares ownership with pending_ so that the outcome
  // outlives its removal there.
  std::map<ClientRec*, std::shared_ptr<FsBlockRec>> sleepers_;
};

}  // namespace

// The name is not checked here: a bad address shows only when init_fpe() runs, which must succeed
// before the element is asked for fonts.
std::unique_ptr<FontPathElementRec> MakeFontServerElement(const std::string& name, DirectoryElement* cache) {
  return std::make_unique<FontServerElement>(name, cache);
}

}  // namespace quorix
