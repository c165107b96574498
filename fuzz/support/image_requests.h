// Makes up the image extension's requests: photoflos that are defined, fed, drained, changed and torn down.

#ifndef QUORIX_FUZZ_SUPPORT_IMAGE_REQUESTS_H
#define QUORIX_FUZZ_SUPPORT_IMAGE_REQUESTS_H

#include "fuzz/support/flo_maker.h"
#include "include/wire/xie_requests.h"

namespace quorix::fuzz {

class ImageRequests {
 public:
  explicit ImageRequests(Resources& resources) : resources_(resources) {}

  // The first step only creates one resource of each kind.
  void send(XClient& client, Choices& choices);

 private:
  struct Flo {
    xie::wire::FloName name;
    MadeFlo made;
  };

  void start(XClient& client, Choices& choices);
  void change(XClient& client, Flo& flo, Choices& choices);
  void touchResource(XClient& client, Choices& choices);

  Resources& resources_;
  bool furnished_ = false;
  std::vector<Flo> flos_;
};

}  // namespace quorix::fuzz

#endif  // QUORIX_FUZZ_SUPPORT_IMAGE_REQUESTS_H
