#pragma once
#include <array>
#include <cstdint>
#include <vector>

// Sharp scaling of the screen to any size, as if enlarged by a whole multiple with nearest
// neighbour (the multiple just at or above the target) and then brought to the target with
// linear filtering: pixels stay sharp and all of one size, only their edges are blended.

// Where the pixels of one axis of the target take their colour from.
struct AxisSamples {
    std::vector<int> First;            // the source pixel of each target pixel
    std::vector<int> Second;           // the source pixel it is blended with
    std::vector<std::uint32_t> Weight; // the share of Second, 0 to 255 of 256
};

AxisSamples sampleAxis(int sourceSize, int targetSize);

// A target column that blends two screen columns.
struct BlendedColumn {
    int X = 0;
    int First = 0;
    int Second = 0;
    std::uint32_t Weight = 0;
};

struct SharpScaler {
    int SourceWidth = 0; // the screen
    int SourceHeight = 0;
    int TargetWidth = 0; // the picture in the window
    int TargetHeight = 0;
    AxisSamples Columns;
    AxisSamples Rows;
    std::vector<BlendedColumn> Blended;  // the Columns whose Weight is not 0
    std::vector<std::uint32_t> Colours;  // every screen pixel's colour
    std::vector<std::uint32_t> WideRows; // every screen row brought to the target width
    std::vector<std::uint32_t> MixedRow; // two screen rows blended, at the screen's width
};

// Draws the screen's palette indices as 32-bit pixels of the target size into `out`, rows
// `pitch` pixels apart. Each colour channel is 8 bits; their order is the colour table's.
void scaleScreen(SharpScaler& scaler, int sourceWidth, int sourceHeight,
                 const std::uint8_t* indices, const std::array<std::uint32_t, 256>& colours,
                 int targetWidth, int targetHeight, std::uint32_t* out, int pitch);

// Target rows [First, End).
struct RowSpan {
    int First = 0;
    int End = 0;
};

// As scaleScreen, but only the target rows that take colour from the screen's rows firstRow to
// lastRow are drawn, in their places in `out`; gives back which rows those are.
RowSpan scaleScreenRows(SharpScaler& scaler, int sourceWidth, int sourceHeight,
                        const std::uint8_t* indices, const std::array<std::uint32_t, 256>& colours,
                        int targetWidth, int targetHeight, std::uint32_t* out, int pitch,
                        int firstRow, int lastRow);
