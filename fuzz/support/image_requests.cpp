#include "fuzz/support/image_requests.h"

namespace quorix::fuzz {
namespace {

using xie::wire::FloName;

// It is the first extension, and the only one.
constexpr uint8_t kOpcode = 128;
constexpr size_t kLargestPiece = 32000;

enum Minor : uint8_t {
  QueryImageExtension = 1,
  QueryTechniques,
  CreateColorList,
  DestroyColorList,
  PurgeColorList,
  QueryColorList,
  CreateLUT,
  DestroyLUT,
  CreatePhotomap,
  DestroyPhotomap,
  QueryPhotomap,
  CreateROI,
  DestroyROI,
  CreatePhotospace,
  DestroyPhotospace,
  ExecuteImmediate,
  CreatePhotoflo,
  DestroyPhotoflo,
  ExecutePhotoflo,
  ModifyPhotoflo,
  RedefinePhotoflo,
  PutClientData,
  GetClientData,
  QueryPhotoflo,
  Await,
  Abort,
};

struct ResourceRequest {
  Minor minor;
  char kind;
};
constexpr ResourceRequest kCreations[] = {
    {CreateColorList, 'c'}, {CreateLUT, 'l'}, {CreatePhotomap, 'p'}, {CreateROI, 'r'}, {CreatePhotospace, 's'}};
constexpr ResourceRequest kUses[] = {{QueryPhotomap, 'p'},    {QueryColorList, 'c'},   {PurgeColorList, 'c'},
                                     {DestroyColorList, 'c'}, {DestroyLUT, 'l'},       {DestroyPhotomap, 'p'},
                                     {DestroyROI, 'r'},       {DestroyPhotospace, 's'}};

ByteWriter Body(const XClient& client) { return ByteWriter(client.order()); }

void SendAbout(XClient& client, Minor minor, XID id) { client.request(kOpcode, minor, Body(client).write(id).bytes()); }

std::vector<uint8_t> MakeData(const XClient& client, const FloPort& port, Choices& choices) {
  if (choices.oneIn(4)) {
    const Bytes own = choices.bytes(choices.below(1024));
    return {own.begin(), own.end()};
  }
  if (!port.rectangles) return choices.filler(port.bytes);
  ByteWriter out = Body(client);
  while (out.size() < port.bytes) out.write(choices.oneIn(32) ? choices.wild() : choices.below(24));
  return out.take();
}

void Put(XClient& client, FloName name, const FloPort& port, uint8_t band, bool final, Choices& choices) {
  const auto data = MakeData(client, port, choices);
  const size_t pieceSize = choices.oneIn(4) ? 1 + choices.byte() + data.size() / 16 : kLargestPiece;
  Choices rest(data);
  do {
    const Bytes piece = rest.bytes(std::min(pieceSize, kLargestPiece));
    ByteWriter body = Body(client);
    body.write(name).write(port.tag).write<uint8_t>(final && rest.exhausted()).write(band);
    client.request(kOpcode, PutClientData, body.write(static_cast<uint32_t>(piece.size())).list(piece).bytes());
  } while (!rest.exhausted());
}

void Get(XClient& client, FloName name, const FloPort& port, uint8_t band, Choices& choices) {
  const uint32_t limit = choices.oneIn(4) ? choices.wild() : 1 << 20;
  const uint8_t terminate = choices.oneIn(8);
  client.request(kOpcode, GetClientData,
                 Body(client).write(name).write(limit).write(port.tag).write(terminate).write(band).bytes());
}

void RunThrough(XClient& client, FloName name, const MadeFlo& flo, Choices& choices) {
  for (const FloPort& port : flo.imports) {
    for (uint8_t band = 0; band < port.bands; ++band) Put(client, name, port, band, true, choices);
  }
  for (const FloPort& port : flo.exports) {
    for (uint8_t band = 0; band < port.bands; ++band) Get(client, name, port, band, choices);
  }
}

void Execute(XClient& client, XID flo, Choices& choices) {
  client.request(kOpcode, ExecutePhotoflo, Body(client).write(flo).write<uint8_t>(choices.below(2)).bytes());
}

}  // namespace

void ImageRequests::send(XClient& client, Choices& choices) {
  if (!std::exchange(furnished_, true)) {
    for (const auto& creation : kCreations) SendAbout(client, creation.minor, resources_.add(creation.kind, client));
    return;
  }
  const uint32_t action = choices.below(8);
  if (action == 7) return touchResource(client, choices);
  if (action < 4 || flos_.empty()) return start(client, choices);
  change(client, flos_.rbegin()[choices.below(flos_.size())], choices);
}

void ImageRequests::start(XClient& client, Choices& choices) {
  const bool stored = choices.oneIn(2);
  const FloName name{stored ? 0 : resources_.pick('s', choices), client.newId()};
  const MadeFlo& made = flos_.emplace_back(Flo{name, MakeFlo(client.order(), resources_, choices)}).made;
  ByteWriter body = Body(client);
  if (!stored) body.write(name.photospace);
  body.write(name.flo).write(made.count).write<uint8_t>(choices.below(2)).zeros(1).list(made.elements);
  SendMostlyWhole(client, kOpcode, stored ? CreatePhotoflo : ExecuteImmediate, body.take(), choices);
  if (stored) Execute(client, name.flo, choices);
  if (!choices.oneIn(4)) RunThrough(client, name, made, choices);
}

void ImageRequests::change(XClient& client, Flo& flo, Choices& choices) {
  const auto anyOf = [&](const std::vector<FloPort>& ports) {
    return ports.empty() || choices.oneIn(16) ? FloPort{choices.byte()} : choices.among(ports);
  };
  const auto minor = choices.among({PutClientData, GetClientData, ExecutePhotoflo, QueryPhotoflo, Abort, Await,
                                    DestroyPhotoflo, ModifyPhotoflo, RedefinePhotoflo});
  const auto band = static_cast<uint8_t>(choices.below(4));
  switch (minor) {
    case PutClientData: {
      const FloPort port = anyOf(flo.made.imports);
      return Put(client, flo.name, port, band, !choices.oneIn(2), choices);
    }
    case GetClientData:
      return Get(client, flo.name, anyOf(flo.made.exports), band, choices);
    case ExecutePhotoflo:
      Execute(client, flo.name.flo, choices);
      return RunThrough(client, flo.name, flo.made, choices);
    case DestroyPhotoflo:
      return SendAbout(client, minor, flo.name.flo);
    case ModifyPhotoflo:
    case RedefinePhotoflo: {
      flo.made = MakeFlo(client.order(), resources_, choices);
      ByteWriter body = Body(client).write(flo.name.flo);
      if (minor == ModifyPhotoflo) body.write(static_cast<xie::Phototag>((1 + band) % 4));
      return SendMostlyWhole(client, kOpcode, minor, body.write(flo.made.count).pad().list(flo.made.elements).take(),
                             choices);
    }
    default:
      return SendMostlyWhole(client, kOpcode, minor, Body(client).write(flo.name).take(), choices);
  }
}

void ImageRequests::touchResource(XClient& client, Choices& choices) {
  if (choices.oneIn(8)) return client.request(kOpcode, QueryTechniques, BytesOf(choices.byte()));
  if (choices.oneIn(8)) {
    const uint8_t minor = choices.below(32);
    return client.request(kOpcode, minor, choices.bytes(choices.below(24)));
  }
  const bool creates = choices.oneIn(2);
  const ResourceRequest request = creates ? choices.among(kCreations) : choices.among(kUses);
  SendAbout(client, request.minor,
            creates ? resources_.add(request.kind, client) : resources_.pick(request.kind, choices));
}

}  // namespace quorix::fuzz
