// PutImage and GetImage. Image data is in the screen's own layout for clients of both byte orders.

#include <algorithm>
#include <vector>

#include "include/screen.h"
#include "server/dix/lookups.h"
#include "server/dix/replies.h"
#include "server/dix/request_handlers.h"

namespace quorix {
namespace {

constexpr size_t kBandBytes = 8192;

size_t RowBytes(uint8_t format, size_t width, int depth) {
  return PaddedRowBytes(width, format == ZPixmap ? screenInfo.bitsPerPixel(depth) : 1);
}

bool SuitsDrawable(const wire::PutImage& image, const DrawableRec& drawable) {
  if (image.depth != (image.format == XYBitmap ? 1 : drawable.depth)) return false;
  return image.format == ZPixmap ? image.leftPad == 0 : image.leftPad < screenInfo.bitmapScanlinePad;
}

uint64_t ImageBytes(const wire::PutImage& image) {
  const uint64_t planes = image.format == XYPixmap ? image.depth : 1;
  return planes * image.height * RowBytes(image.format, size_t{image.width} + image.leftPad, image.depth);
}

bool LiesWithin(const wire::GetImage& area, int left, int top, int right, int bottom) {
  return area.x >= left && area.y >= top && area.x + area.width <= right && area.y + area.height <= bottom;
}

// A window's area must be on the screen, and may take in its border.
bool CanBeRead(const wire::GetImage& area, DrawableRec& drawable) {
  const WindowRec* window = AsWindow(drawable);
  if (!window) return LiesWithin(area, 0, 0, drawable.width, drawable.height);
  const ScreenRec& screen = TheScreen();
  const int border = window->borderWidth;
  return window->realized && LiesWithin(area, -border, -border, window->width + border, window->height + border) &&
         LiesWithin(area, -window->x, -window->y, screen.width - window->x, screen.height - window->y);
}

// The plane mask of each pass over the area: XYPixmap sends one plane after another, the highest first.
std::vector<Mask> PassesOf(const wire::GetImage& request, int depth) {
  if (request.format == ZPixmap) return {request.planeMask};
  std::vector<Mask> passes;
  for (Mask plane = Mask{1} << (depth - 1); plane != 0; plane >>= 1) {
    if (request.planeMask & plane) passes.push_back(plane);
  }
  return passes;
}

}  // namespace

int ProcPutImage(ClientRec& client) {
  const auto request = client.listRequest<wire::PutImage>();
  if (!request) return BadLength;
  const auto target = PrepareDrawing(client, request->drawable, request->gc);
  if (!target) return target.error();
  if (request->format > ZPixmap) return client.fail(BadValue, request->format);
  if (!SuitsDrawable(*request, target->drawable)) return BadMatch;
  const auto bits = request.exactly(ImageBytes(*request));
  if (!bits) return BadLength;

  if (request->width != 0 && request->height != 0) {
    target->gc.ops->PutImage(target->drawable, target->gc,
                             {request->depth, request->x, request->y, request->width, request->height, request->leftPad,
                              request->format, *bits});
  }
  return client.noClientException;
}

int ProcGetImage(ClientRec& client) {
  const auto request = client.request<wire::GetImage>();
  if (!request) return BadLength;
  if (request->format != XYPixmap && request->format != ZPixmap) return client.fail(BadValue, request->format);
  DrawableRec* drawable = LookupDrawable(request->drawable, client);
  if (!drawable) return client.fail(BadDrawable, request->drawable);
  if (!CanBeRead(*request, *drawable)) return BadMatch;

  const WindowRec* window = AsWindow(*drawable);
  const wire::GetImageReply reply{.depth = drawable->depth, .visual = window ? window->visual : None};
  const size_t rowBytes = RowBytes(request->format, request->width, drawable->depth);
  if (rowBytes == 0) return WriteReply(client, reply);

  // Allocated before the header goes out, after which the reply must be finished.
  const std::vector<Mask> passes = PassesOf(*request, drawable->depth);
  const int bandRows = static_cast<int>(std::max<size_t>(kBandBytes / rowBytes, 1));
  std::vector<uint8_t> buffer(rowBytes * std::min<int>(bandRows, request->height));
  WriteReplyHeader(client, reply, rowBytes * request->height * passes.size());
  for (const Mask planes : passes) {
    for (int done = 0; done < request->height && client.noClientException == Success; done += bandRows) {
      const int rows = std::min(bandRows, request->height - done);
      const std::span<uint8_t> band = std::span(buffer).first(rowBytes * rows);
      std::ranges::fill(band, 0);
      TheScreen().GetImage(*drawable, request->x, request->y + done, request->width, rows, request->format, planes,
                           band);
      WriteReplyData(client, band);
    }
  }
  return client.noClientException;
}

}  // namespace quorix
