/*
 * Connects the bands of a running photoflo with client requests. Incoming bytes go through an
 * import's feed Channel to its readers, while an export's strips wait in heldStrips until a fetch
 * takes them. A fetch also reports whether more is held, whether more may still come or whether
 * the band is done.
 */
#include "server/xie/engine/runtime/client_data.h"

#include <algorithm>

#include "server/xie/engine/events.h"
#include "server/xie/engine/runtime/element_runtime.h"

namespace quorix::xie {

void InputClientData(ElementDefRec& element, size_t band, StripRec data, bool final) {
  if (!Selects(element.expectedBands, band)) return;
  Channel& feed = element.runtime->feed(band);
  feed.forwardStrip(std::move(data));
  if (!final) return;
  // Clearing the band's bit makes later data for it return at the top; for band 2 the mask loses
  // the value 4.
  element.expectedBands &= ~(1 << band);
  feed.end();
}

ClientData OutputClientData(ElementDefRec& element, size_t band, size_t maxBytes, bool terminate) {
  StripList& held = element.heldStrips[band];
  OutputBand& output = element.runtime->output(band);
  std::vector<StripRec> taken;
  // A strip without lines is the mark left by OutputBand::finish(), and it is removed even when
  // there is no room. With units of 4 and a limit of 102 the room is 100: strips of 60 and 32 are
  // taken, and one of 20 stays because only 8 are left.
  for (size_t room = WholeUnits(element, band, maxBytes); !held.empty() && (room > 0 || held.front().lineCount == 0);) {
    StripRec& first = held.front();
    // Strips hold whole lines, so the client gets whole lines where its limit allows that.
    if (!taken.empty() && first.lineCount > room) break;
    const size_t count = std::min(room, first.lineCount);
    if (count > 0) {
      taken.push_back(first);
      // Only the data are cut, while lineCount keeps the whole strip's value, so
      // ClientData::size() adds up the data.
      taken.back().data = first.data.first(count);
      room -= count;
    }
    first.dropLines(count, 1);
    if (first.lineCount > 0) break;
    held.pop_front();
  }
  if (terminate) {
    held.clear();
    output.disable();
    // If this closed the last open band, run() now drops the element's inputs.
    element.runtime->wake();
  }
  if (!held.empty()) return {std::move(taken), ExportState::More};
  return {std::move(taken), output.isOpen() ? ExportState::Empty : ExportState::Done};
}

size_t WholeUnits(const ElementDefRec& element, size_t band, size_t maxBytes) {
  const size_t unit = std::max<size_t>(element.unitSize[band], 1);
  return maxBytes - maxBytes % unit;
}

size_t ClientData::size() const {
  size_t bytes = 0;
  for (const StripRec& piece : pieces) bytes += piece.data.size();
  return bytes;
}

void HoldExportData(ElementDefRec& element, size_t band, StripRec strip) {
  const auto notify = ExportNotify{element.notify};
  // This is tested before the strip is added, so under NewData a client hears again only after it
  // has emptied the band.
  const bool tells = element.heldStrips[band].empty() &&
                     (notify == ExportNotify::NewData || (notify == ExportNotify::FirstData && strip.firstLine == 0));
  // Tables, rectangles and histograms come in one strip, and the event counts their entries.
  const uint32_t count = element.unitSize[band] ? strip.lineCount / element.unitSize[band] : 0;
  element.heldStrips[band].push_back(std::move(strip));
  if (tells) SendFloEvent(element, wire::ExportAvailable{{count}}, band);
}

FloDataQuery QueryFloData(const PhotofloRec& flo) {
  FloDataQuery query;
  for (const ElementDefRec* element : flo.elementList) {
    if (element->expectedBands) query.expected.push_back(element->phototag);
    if (element->holdsClientData()) query.available.push_back(element->phototag);
  }
  std::ranges::reverse(query.available);
  return query;
}

}  // namespace quorix::xie
