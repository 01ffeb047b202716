#include "platform/screen/sharp_scaling.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The four 8-bit channels of a and b mixed, b having `weight` 256ths.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t oddBytes =
        (((a & 0xff00ff) * keep + (b & 0xff00ff) * weight) >> 8) & 0xff00ff;
    const std::uint32_t evenBytes =
        (((a >> 8) & 0xff00ff) * keep + ((b >> 8) & 0xff00ff) * weight) & 0xff00ff00;
    return oddBytes | evenBytes;
}

void prepare(SharpScaler& scaler, int sourceWidth, int sourceHeight, int targetWidth,
             int targetHeight) {
    if (scaler.SourceWidth == sourceWidth && scaler.SourceHeight == sourceHeight &&
        scaler.TargetWidth == targetWidth && scaler.TargetHeight == targetHeight)
        return;
    scaler = {sourceWidth,
              sourceHeight,
              targetWidth,
              targetHeight,
              sampleAxis(sourceWidth, targetWidth),
              sampleAxis(sourceHeight, targetHeight),
              std::vector<std::uint32_t>(std::size_t(sourceHeight) * std::size_t(targetWidth))};
}

void widenRows(SharpScaler& scaler, const std::uint8_t* indices,
               const std::array<std::uint32_t, 256>& colours, int firstRow, int lastRow) {
    const AxisSamples& columns = scaler.Columns;
    for (int row = firstRow; row <= lastRow; ++row) {
        const std::uint8_t* source = indices + std::size_t(row) * std::size_t(scaler.SourceWidth);
        std::uint32_t* wide = &scaler.WideRows[std::size_t(row) * std::size_t(scaler.TargetWidth)];
        for (int x = 0; x < scaler.TargetWidth; ++x) {
            const std::uint32_t first = colours[source[columns.First[x]]];
            wide[x] = columns.Weight[x] == 0
                          ? first
                          : blend(first, colours[source[columns.Second[x]]], columns.Weight[x]);
        }
    }
}

} // namespace

AxisSamples sampleAxis(int sourceSize, int targetSize) {
    const int factor = std::max(1, (targetSize + sourceSize - 1) / sourceSize);
    const int enlarged = sourceSize * factor;
    AxisSamples samples;
    for (int i = 0; i < targetSize; ++i) {
        // The centre of target pixel i on the enlarged axis, between two enlarged pixels.
        const double at = std::max(0.0, (i + 0.5) * enlarged / targetSize - 0.5);
        const int before = std::min(static_cast<int>(at), enlarged - 1);
        const int after = std::min(before + 1, enlarged - 1);
        int first = before / factor;
        const int second = after / factor;
        auto weight = static_cast<std::uint32_t>(std::lround((at - before) * 256));
        if (first == second || weight == 0) {
            weight = 0;
        } else if (weight == 256) {
            first = second;
            weight = 0;
        }
        samples.First.push_back(first);
        samples.Second.push_back(weight == 0 ? first : second);
        samples.Weight.push_back(weight);
    }
    return samples;
}

void scaleScreen(SharpScaler& scaler, int sourceWidth, int sourceHeight,
                 const std::uint8_t* indices, const std::array<std::uint32_t, 256>& colours,
                 int targetWidth, int targetHeight, std::uint32_t* out, int pitch) {
    scaleScreenRows(scaler, sourceWidth, sourceHeight, indices, colours, targetWidth, targetHeight,
                    out, pitch, 0, sourceHeight - 1);
}

RowSpan scaleScreenRows(SharpScaler& scaler, int sourceWidth, int sourceHeight,
                        const std::uint8_t* indices, const std::array<std::uint32_t, 256>& colours,
                        int targetWidth, int targetHeight, std::uint32_t* out, int pitch,
                        int firstRow, int lastRow) {
    prepare(scaler, sourceWidth, sourceHeight, targetWidth, targetHeight);
    const AxisSamples& rows = scaler.Rows;
    // Both samples of a target row grow with it: the rows touched are one run.
    const auto first = std::lower_bound(rows.Second.begin(), rows.Second.end(), firstRow);
    const auto end = std::upper_bound(rows.First.begin(), rows.First.end(), lastRow);
    const RowSpan span{static_cast<int>(first - rows.Second.begin()),
                       static_cast<int>(end - rows.First.begin())};
    if (span.First >= span.End)
        return {span.First, span.First};
    widenRows(scaler, indices, colours, rows.First[std::size_t(span.First)],
              rows.Second[std::size_t(span.End - 1)]);
    const std::size_t width = std::size_t(targetWidth);
    for (int y = span.First; y < span.End; ++y) {
        const std::uint32_t* first = &scaler.WideRows[std::size_t(rows.First[y]) * width];
        std::uint32_t* line = out + std::size_t(y) * std::size_t(pitch);
        if (rows.Weight[y] == 0) {
            std::memcpy(line, first, width * sizeof(std::uint32_t));
            continue;
        }
        const std::uint32_t* second = &scaler.WideRows[std::size_t(rows.Second[y]) * width];
        for (std::size_t x = 0; x < width; ++x)
            line[x] = blend(first[x], second[x], rows.Weight[y]);
    }
    return span;
}
