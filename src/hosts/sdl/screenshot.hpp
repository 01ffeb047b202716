#pragma once
#include <string>

struct Screen;

struct ScreenshotResult {
    std::string FileName; // the file written, or the one that failed
    std::string Error;    // empty when the file was written
};

// Writes the screen at its own resolution as a PNG into the current directory, under the first
// free name from tamborel-<nextNumber> on (tamborel-0001.png, ...), never replacing a file.
// nextNumber moves past the name used.
ScreenshotResult writeScreenshot(const Screen& screen, int& nextNumber);
