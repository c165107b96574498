// A reference to a client that outlives the client. Photoflos and colour lists are open to every client, so they can
// easily last longer than the one that runs them, waits for them or owns their cells.

#ifndef QUORIX_SERVER_XIE_ENGINE_CLIENT_REF_H
#define QUORIX_SERVER_XIE_ENGINE_CLIENT_REF_H

#include <memory>

namespace quorix {
struct ClientRec;
}

namespace quorix::xie {

// The extension's entry for one client; it is owned by the client's resources.
struct XieClientRec {
  ClientRec* client;
};

class ClientRef {
 public:
  ClientRef() = default;
  explicit ClientRef(std::weak_ptr<XieClientRec> entry) : entry_(std::move(entry)) {}

  // Null once the client has gone.
  ClientRec* get() const;

 private:
  std::weak_ptr<XieClientRec> entry_;
};

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_CLIENT_REF_H
