/*
 * Saves a screen as a numbered PNG in the current directory. writeScreenshot claims a name by
 * creating the file, turns the palette indexes into RGB bytes, has them written, and removes the
 * file if a later step fails. The caller owns the counter, so the next search starts after the
 * last name claimed.
 */
#include "hosts/sdl/screenshot.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "hosts/sdl/png_writer.hpp"
#include "platform/screen/palette.hpp"
#include "platform/screen/screen.hpp"

namespace {

RgbPicture pictureOf(const Screen& screen) {
    RgbPicture picture{screen.Width, screen.Height, {}};
    picture.Bytes.reserve(screen.Pixels.size() * 3);
    const auto& palette = vgaPalette();
    for (const std::uint8_t index : screen.Pixels) {
        const Rgb colour = palette[index];
        picture.Bytes.insert(picture.Bytes.end(), {colour.R, colour.G, colour.B});
    }
    return picture;
}

// Pads to four digits: 7 gives tamborel-0007.png, while 12345 just makes a longer name.
std::string nameFor(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "tamborel-%04d.png", number);
    return name;
}

} // namespace

ScreenshotResult writeScreenshot(const Screen& screen, int& nextNumber) {
    ScreenshotResult result;
    int descriptor = -1;
    for (;; ++nextNumber) {
        result.FileName = nameFor(nextNumber);
        // O_EXCL checks and creates in one step, so no other process can slip a file in between. A
        // taken name moves on to the next number; any other error ends the search.
        descriptor = open(result.FileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            break;
    }
    if (descriptor < 0) {
        result.Error = std::strerror(errno);
        return result;
    }
    ++nextNumber;
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        result.Error = std::strerror(errno);
        close(descriptor);
    } else {
        result.Error = writePng(file, pictureOf(screen));
        // fclose writes out what is still buffered, so a full disk may show only here; an earlier
        // error is kept.
        if (std::fclose(file) != 0 && result.Error.empty())
            result.Error = std::strerror(errno);
    }
    if (!result.Error.empty())
        unlink(result.FileName.c_str()); // no half-written picture left behind
    return result;
}
