/*
 * Sets up a new connection by treating the client's opening bytes as a request that is read twice.
 * BeginConnectionSetup puts a header before them that covers only the fixed prefix. The first pass
 * learns the byte order and the lengths from it, rewrites the header and puts the bytes back. The
 * second pass has the authorisation data too, and sends either a refusal or the description of the
 * server and its screen.
 */
#include "server/dix/connection_setup.h"

#include "include/screen.h"
#include "server/dix/events/devices.h"
#include "server/os/client_output.h"
#include "server/os/connections.h"
#include "server/os/setup_protocol.h"
#include "server/os/trace.h"
#include "server/os/version.h"

namespace quorix {
namespace {

// These serve as opcodes in the made-up headers, and ProcConnectionSetup chooses the pass by them.
enum SetupStep : uint8_t { kInitialConnection = 1, kEstablishConnection = 2 };

struct SetupRequest {
  wire::RequestHeader header;
  wire::ClientPrefix prefix;
};
// Lengths are worked out from sizeof, and the struct is copied over the raw request, so padding
// would spoil both.
static_assert(wire::kExactLayout<SetupRequest, 16>);

// `vendorLength` is the size of the name without its padding, while `maxRequestLength` is in units
// of four bytes.
wire::Setup DescribeServer(const ClientRec& client) {
  const KeySymsRec& keys = inputInfo.keyboard.key.curKeySyms;
  return {.release = kReleaseNumber,
          .resourceIdBase = client.clientAsMask,
          .resourceIdMask = RESOURCE_ID_MASK,
          .vendorLength = kVendor.size(),
          .maxRequestLength = kLargestRequest / 4,
          .screenCount = 1,
          .formatCount = static_cast<uint8_t>(screenInfo.formats.size()),
          .imageByteOrder = screenInfo.imageByteOrder,
          .bitmapBitOrder = screenInfo.bitmapBitOrder,
          .bitmapScanlineUnit = screenInfo.bitmapScanlineUnit,
          .bitmapScanlinePad = screenInfo.bitmapScanlinePad,
          .minKeyCode = keys.minKeyCode,
          .maxKeyCode = keys.maxKeyCode};
}

wire::ScreenSetup DescribeScreen(const ScreenRec& screen) {
  return {.root = screen.root->id,
          .defaultColormap = screen.defColormap,
          .whitePixel = screen.whitePixel,
          .blackPixel = screen.blackPixel,
          .currentInputMask = screen.root->allEventMasks(),
          .width = screen.width,
          .height = screen.height,
          .mmWidth = screen.mmWidth,
          .mmHeight = screen.mmHeight,
          .minInstalledMaps = screen.minInstalledCmaps,
          .maxInstalledMaps = screen.maxInstalledCmaps,
          .rootVisual = screen.rootVisual,
          .backingStore = screen.backingStoreSupport,
          .saveUnders = screen.saveUnderSupport,
          .rootDepth = screen.rootDepth,
          .depthCount = static_cast<uint8_t>(screen.allowedDepths.size())};
}

wire::VisualSetup DescribeVisual(const VisualRec& visual) {
  return {.id = visual.vid,
          .visualClass = visual.visualClass,
          .bitsPerRGB = static_cast<uint8_t>(visual.bitsPerRGBValue),
          .colormapEntries = static_cast<uint16_t>(visual.ColormapEntries),
          .redMask = visual.redMask,
          .greenMask = visual.greenMask,
          .blueMask = visual.blueMask};
}

std::vector<uint8_t> CreateConnectionBlock(const ClientRec& client, std::endian order) {
  const ScreenRec& screen = TheScreen();
  ByteWriter block(order);
  // The client finds its way through the block by the counts given earlier in it, so the order of
  // the writes is fixed.
  block.write(DescribeServer(client)).list(kVendor).pad().list(screenInfo.formats).write(DescribeScreen(screen));
  for (const DepthRec& depth : screen.allowedDepths) {
    // Each id under a depth must name one of the screen's visuals, as the search result is used
    // directly.
    block.write(wire::DepthSetup{.depth = depth.depth, .visualCount = static_cast<uint16_t>(depth.vids.size())});
    for (const VisualID id : depth.vids)
      block.write(DescribeVisual(*std::ranges::find(screen.visuals, id, &VisualRec::vid)));
  }
  return block.take();
}

// The trace gets the server's byte order. All that needs memory is made before anything is sent.
void WriteSetupReply(ClientRec& client, const wire::SetupPrefix& prefix, Bytes body, Bytes tracedBody) {
  const auto reply = ByteWriter(client.byteOrder()).write(prefix).list(body).take();
  CaptureConnectionSetup(client, prefix);
  CaptureData(client, tracedBody);
  WriteToClient(client, reply);
}

// Leaves `setupDone` unset, so the error returned closes the client and puts nothing after the
// refusal.
int Refuse(ClientRec& client, std::string_view reason) {
  WriteSetupReply(client, RefusalPrefix(reason), AsBytes(reason), AsBytes(reason));
  return BadAccess;
}

// A client that memory running out leaves without its reply is closed as one that never finished its set-up.
int Accept(ClientRec& client) {
  // The block is built twice because each copy has one byte order: the client's for sending, the
  // server's for the trace.
  const auto block = CreateConnectionBlock(client, client.byteOrder());
  const auto traced = CreateConnectionBlock(client, std::endian::native);
  const wire::SetupPrefix prefix{.success = 1,
                                 .majorVersion = kProtocolMajor,
                                 .minorVersion = kProtocolMinor,
                                 .length = static_cast<uint16_t>(block.size() / 4)};
  const auto reply = ByteWriter(client.byteOrder()).write(prefix).list(block).take();
  CaptureConnectionSetup(client, prefix);
  CaptureData(client, traced);
  // Only now, as the trace may have run out of memory, and a client whose set-up is not done is closed rather than
  // sent an error where its reply belongs.
  client.setupDone = true;
  // The set-up passes are not requests in the client's eyes, and it numbers its first real one 1.
  client.sequence = 0;
  WriteToClient(client, reply);
  return client.noClientException;
}

// Leaves the prefix in the server's byte order, and the header, which now covers the authorisation, in the client's.
int ProcInitialConnection(ClientRec& client) {
  SetupRequest request = *client.request<SetupRequest>();
  const auto order = ByteOrderNamed(request.prefix.byteOrder);
  if (!order) return BadValue;
  client.swapped = *order != std::endian::native;
  if (client.swapped) SwapBytes(request.prefix);

  // An 18-byte name and 16 bytes of data give 16 + 20 + 16 = 52 bytes, so the header says 13. Two
  // 16-bit lengths at their largest give 131088 bytes, or 32772 units, which still fits the field.
  const size_t length = sizeof request + Padded(request.prefix.authNameLength) + Padded(request.prefix.authDataLength);
  request.header = {.opcode = kEstablishConnection, .length = static_cast<uint16_t>(length / 4)};
  if (client.swapped) SwapBytes(request.header);
  std::ranges::copy(BytesOf(request), client.requestBuffer.begin());
  client.osPrivate->input.putBack(client.requestBuffer);
  return Success;
}

int ProcEstablishConnection(ClientRec& client) {
  ByteReader reader(client.requestBuffer);
  const wire::ClientPrefix prefix = reader.read<SetupRequest>()->prefix;
  const auto protocol = reader.text(prefix.authNameLength);
  reader.skipPadding();
  const auto data = reader.bytes(prefix.authDataLength);
  // Tested before `protocol` and `data` are dereferenced, as a request that is too short leaves
  // them without a value.
  if (reader.failed()) return BadLength;

  if (prefix.majorVersion != kProtocolMajor || prefix.minorVersion != kProtocolMinor) {
    return Refuse(client, "Protocol version mismatch");
  }
  // A value here is the reason for a refusal; none means that the client is admitted.
  if (const auto reason = ClientAuthorized(client, *protocol, *data)) return Refuse(client, *reason);
  return Accept(client);
}

}  // namespace

// Must run before any of the client's input is taken as a request. The header is in the server's
// byte order, as the client's is not yet known, and its length of 4 units covers itself and the
// prefix.
void BeginConnectionSetup(ClientRec& client) {
  const wire::RequestHeader header{.opcode = kInitialConnection, .length = sizeof(SetupRequest) / 4};
  client.osPrivate->input.prepend(BytesOf(header));
}

int ProcConnectionSetup(ClientRec& client) {
  return client.requestBuffer[0] == kInitialConnection ? ProcInitialConnection(client)
                                                       : ProcEstablishConnection(client);
}

}  // namespace quorix
