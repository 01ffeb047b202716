#include "hosts/web/canvas_view.hpp"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/screen/palette.hpp"
#include "platform/screen/screen.hpp"

namespace {

// The page sizes the canvas to its box in device pixels; this reads that size.
EM_JS(int, canvasWidth, (), { return Module['canvas'].width; });
EM_JS(int, canvasHeight, (), { return Module['canvas'].height; });

EM_JS(void, paintPicture,
      (const std::uint32_t* pixels, int x, int y, int width, int height, bool whole), {
          const canvas = Module['canvas'];
          const context = canvas.getContext('2d', {alpha : false});
          if (whole) {
              context.fillStyle = '#000';
              context.fillRect(0, 0, canvas.width, canvas.height);
          }
          const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
          context.putImageData(new ImageData(bytes, width, height), x, y);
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

} // namespace

bool showScreen(CanvasView& view, const Screen& screen) {
    const int width = canvasWidth(), height = canvasHeight();
    if (width <= 0 || height <= 0)
        return false;
    static_assert(sizeof(std::uint32_t) == 4);
    const PictureRect target = letterbox(screen, width, height);
    view.Picture.resize(std::size_t(target.Width) * std::size_t(target.Height));
    scaleScreen(view.Scaler, screen.Width, screen.Height, screen.Pixels.data(), canvasColours(),
                target.Width, target.Height, view.Picture.data(), target.Width);
    paintPicture(view.Picture.data(), target.X, target.Y, target.Width, target.Height,
                 view.NeedsShowing);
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
