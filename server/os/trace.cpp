#include "server/os/trace.h"

#include "platform/kernel/clock.h"
#include "platform/kernel/files.h"

namespace quorix {

bool CaptureEnabled = false;

namespace {

enum class RecordKind : uint8_t { Request = 1, Error, Event, Reply, SetupReply, SetupRequest, FileHeader };

struct RecordHeader {
  uint32_t magic;
  uint32_t time;
  uint32_t length;  // Of the body, which for a reply comes in several writes.
  uint16_t client;
  RecordKind kind;
  uint8_t swapped;
};
static_assert(wire::kExactLayout<RecordHeader, 16>);

struct FileHeader {
  std::array<uint8_t, 2> version;
  std::array<char, 30> date;
};
static_assert(wire::kExactLayout<FileHeader, 32>);

constexpr uint32_t kRecordMagic = 0xAABBCCDD;

win16::File captureFile;

// A write that fails ends the trace.
void CaptureWrite(Bytes bytes) {
  if (!captureFile || bytes.empty()) return;
  const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), captureFile.get()) == bytes.size();
  if (!whole || std::fflush(captureFile.get()) != 0) CloseCaptureFile();
}

void WriteRecord(RecordKind kind, int client, Bytes body, size_t furtherBytes = 0, bool swapped = false) {
  if (!captureFile) return;
  const RecordHeader header{kRecordMagic,
                            win16::GetTickCount(),
                            static_cast<uint32_t>(body.size() + furtherBytes),
                            static_cast<uint16_t>(client),
                            kind,
                            swapped};
  CaptureWrite(ByteWriter().write(header).list(body).bytes());
}

}  // namespace

CaptureStart OpenCaptureFile(std::string_view name) {
  if (CaptureEnabled) return CaptureStart::AlreadyRunning;
  captureFile = win16::CreatePrivateFile(win16::ResolvePath(name));
  if (!captureFile) return CaptureStart::CannotOpen;
  CaptureEnabled = true;

  FileHeader header{.version{1, 1}};
  (win16::LocalTimeText() + '\n').copy(header.date.data(), header.date.size());
  WriteRecord(RecordKind::FileHeader, 0, BytesOf(header));
  return CaptureEnabled ? CaptureStart::Started : CaptureStart::CannotWrite;
}

void CloseCaptureFile() {
  captureFile.reset();
  CaptureEnabled = false;
}

void CaptureRequest(ClientRec& client) {
  const RecordKind kind = client.setupDone ? RecordKind::Request : RecordKind::SetupRequest;
  const size_t length = client.requestReader().read<wire::RequestHeader>()->length * size_t{4};
  WriteRecord(kind, client.index, client.requestBuffer.first(length), 0, client.swapped);
}

void CaptureConnectionSetup(ClientRec& client, const wire::SetupPrefix& prefix) {
  WriteRecord(RecordKind::SetupReply, client.index, BytesOf(prefix), prefix.length * size_t{4});
}

void CaptureEvents(ClientRec& client, std::span<const wire::Event> events) {
  for (const wire::Event& event : events) {
    WriteRecord(event.type == 0 ? RecordKind::Error : RecordKind::Event, client.index, BytesOf(event));
  }
}

void CaptureReply(ClientRec& client, Bytes header, size_t furtherBytes) {
  WriteRecord(RecordKind::Reply, client.index, header, furtherBytes);
}

void CaptureData(ClientRec& /*client*/, Bytes data) {
  constexpr std::array<uint8_t, 3> kZeros{};
  CaptureWrite(data);
  CaptureWrite(Bytes(kZeros).first(PadBytes(data.size())));
}

}  // namespace quorix
