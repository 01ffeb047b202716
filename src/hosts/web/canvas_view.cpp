#include "hosts/web/canvas_view.hpp"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/screen/palette.hpp"
#include "platform/screen/screen.hpp"

namespace {

// The page sizes the canvas to its box in device pixels; this reads that size.
EM_JS(int, canvasWidth, (), { return Module['canvas'].width; });
EM_JS(int, canvasHeight, (), { return Module['canvas'].height; });

// Puts rows [first, end) of the picture at (x, y) on the canvas.
EM_JS(void, paintPicture,
      (const std::uint32_t* pixels, int x, int y, int width, int height, int first, int end,
       bool whole),
      {
          const canvas = Module['canvas'];
          const context = Module['tamborelContext'] ||
                          (Module['tamborelContext'] = canvas.getContext('2d', {alpha : false}));
          if (whole) {
              context.fillStyle = '#000';
              context.fillRect(0, 0, canvas.width, canvas.height);
          }
          const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels + first * width * 4,
                                              (end - first) * width * 4);
          if (end > first)
              context.putImageData(new ImageData(bytes, width, end - first), x, y + first);
          // For the page's tests and benchmarks: how many pictures, when the first and the last
          // came.
          Module['tamborelPaints']++;
          Module['tamborelLastPaintAt'] = performance.now();
          if (Module['tamborelFirstPaintAt'] == null)
              Module['tamborelFirstPaintAt'] = Module['tamborelLastPaintAt'];
      });

EM_JS(void, savePicture, (const std::uint32_t* pixels, int width, int height), {
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4).slice();
    Module['tamborelSavePicture'](new ImageData(bytes, width, height));
});

// The palette as the canvas's RGBA bytes, read as little-endian 32-bit words.
std::array<std::uint32_t, 256> canvasColours() {
    std::array<std::uint32_t, 256> colours{};
    const auto& palette = vgaPalette();
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = 0xff000000u | std::uint32_t(palette[i].B) << 16 |
                     std::uint32_t(palette[i].G) << 8 | palette[i].R;
    return colours;
}

// The first and last rows in which the screen differs from what was shown; [0, -1] for none.
std::pair<int, int> changedRows(const CanvasView& view, const Screen& screen) {
    const auto width = std::size_t(screen.Width);
    const auto same = [&](int row) {
        const auto at = std::ptrdiff_t(std::size_t(row) * width);
        return std::equal(screen.Pixels.begin() + at,
                          screen.Pixels.begin() + at + std::ptrdiff_t(width),
                          view.Shown.begin() + at);
    };
    int first = 0, last = screen.Height - 1;
    while (first <= last && same(first))
        ++first;
    while (last >= first && same(last))
        --last;
    return first <= last ? std::pair{first, last} : std::pair{0, -1};
}

} // namespace

bool showScreen(CanvasView& view, const Screen& screen) {
    const int width = canvasWidth(), height = canvasHeight();
    if (width <= 0 || height <= 0) {
        view.NeedsShowing = true; // the picture it had is gone
        return false;
    }
    static_assert(sizeof(std::uint32_t) == 4);
    const PictureRect target = letterbox(screen, width, height);
    const bool whole = view.NeedsShowing || view.CanvasWidth != width ||
                       view.CanvasHeight != height || view.Shown.size() != screen.Pixels.size() ||
                       view.Scaler.SourceWidth != screen.Width;
    auto [first, last] = whole ? std::pair{0, screen.Height - 1} : changedRows(view, screen);
    if (last < first)
        last = first; // nothing changed: one row put again, so that a picture still comes
    view.Picture.resize(std::size_t(target.Width) * std::size_t(target.Height));
    const RowSpan rows = scaleScreenRows(
        view.Scaler, screen.Width, screen.Height, screen.Pixels.data(), canvasColours(),
        target.Width, target.Height, view.Picture.data(), target.Width, first, last);
    paintPicture(view.Picture.data(), target.X, target.Y, target.Width, target.Height, rows.First,
                 rows.End, whole);
    view.Shown = screen.Pixels;
    view.CanvasWidth = width;
    view.CanvasHeight = height;
    view.NeedsShowing = false;
    return true;
}

void offerScreenshot(const Screen& screen) {
    const auto colours = canvasColours();
    std::vector<std::uint32_t> pixels;
    pixels.reserve(screen.Pixels.size());
    for (const std::uint8_t index : screen.Pixels)
        pixels.push_back(colours[index]);
    savePicture(pixels.data(), screen.Width, screen.Height);
}
