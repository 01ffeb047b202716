/*
 * Writes an RGB picture to an open file through libpng's simplified interface and returns libpng's
 * message when that fails.
 */
#include "hosts/sdl/png_writer.hpp"

#include <png.h>

std::string writePng(std::FILE* file, const RgbPicture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.Width);
    image.height = static_cast<png_uint_32>(picture.Height);
    image.format = PNG_FORMAT_RGB;
    const bool written = png_image_write_to_stdio(&image, file, 0, picture.Bytes.data(),
                                                  picture.Width * 3, nullptr) != 0;
    // Copied out before png_image_free is given the image.
    const std::string error = written ? "" : image.message;
    png_image_free(&image);
    return error;
}
