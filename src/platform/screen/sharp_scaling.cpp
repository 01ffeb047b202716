/*
 * Scales a picture of palette indices to 32-bit pixels, first across and then down. sampleAxis
 * works out for each axis which one or two source pixels a target pixel takes, and prepare keeps
 * those tables in the SharpScaler until a size changes. scaleScreenRows finds the target rows
 * concerned, has widenRows look up the colours and widen the screen rows they need, then copies a
 * widened row or lets blendRows mix two. The row buffers are filled anew by each call for just
 * those rows, so widenRows must run before anything reads them. All sizes must be above zero.
 */
#include "platform/screen/sharp_scaling.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// The four 8-bit channels of a and b mixed, b having `weight` 256ths.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    // Two channels share each multiplication, with 8 free bits above each. The weights add up to
    // 256, so a channel reaches at most 255 * 256 = 65280, which fits in 16 bits and never carries
    // into its neighbour. Mixing 0 and 200 at weight 64 gives 200 * 64 / 256 = 50.
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t oddBytes =
        (((a & 0xff00ff) * keep + (b & 0xff00ff) * weight) >> 8) & 0xff00ff;
    // These channels are shifted down before the multiplication, which brings the result back up
    // to their own place, so the mask is enough.
    const std::uint32_t evenBytes =
        (((a >> 8) & 0xff00ff) * keep + ((b >> 8) & 0xff00ff) * weight) & 0xff00ff00;
    return oddBytes | evenBytes;
}

// The same for two pixels side by side at once, their eight channels 16 bits apart.
std::uint64_t blendPair(std::uint64_t a, std::uint64_t b, std::uint64_t weight) {
    constexpr std::uint64_t Lanes = 0x00ff00ff00ff00ff;
    // The arithmetic matches blend channel for channel, so a pixel gets the same colour whether it
    // is mixed in a pair or alone.
    const std::uint64_t keep = 256 - weight;
    const std::uint64_t oddBytes = (((a & Lanes) * keep + (b & Lanes) * weight) >> 8) & Lanes;
    const std::uint64_t evenBytes =
        (((a >> 8) & Lanes) * keep + ((b >> 8) & Lanes) * weight) & (Lanes << 8);
    return oddBytes | evenBytes;
}

void blendRow(const std::uint32_t* first, const std::uint32_t* second, std::uint32_t weight,
              std::uint32_t* line, std::size_t width) {
    std::size_t x = 0;
    for (; x + 2 <= width; x += 2) {
        std::uint64_t a = 0, b = 0;
        // memcpy, because a row of 32-bit pixels need not be aligned for a 64-bit read. The byte
        // order does not matter: the pair is written back the way it was read.
        std::memcpy(&a, first + x, sizeof a);
        std::memcpy(&b, second + x, sizeof b);
        const std::uint64_t mixed = blendPair(a, b, weight);
        std::memcpy(line + x, &mixed, sizeof mixed);
    }
    // An odd width leaves one pixel over.
    if (x < width)
        line[x] = blend(first[x], second[x], weight);
}

std::vector<BlendedColumn> blendedOf(const AxisSamples& columns) {
    std::vector<BlendedColumn> blended;
    for (std::size_t x = 0; x < columns.Weight.size(); ++x)
        if (columns.Weight[x] != 0)
            blended.push_back(
                {static_cast<int>(x), columns.First[x], columns.Second[x], columns.Weight[x]});
    return blended;
}

std::uint64_t pairOf(std::uint32_t low, std::uint32_t high) {
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined. Callers take the
    // low pixel back with a cast and the high one with a shift.
    return std::uint64_t(high) << 32 | low;
}

// Each target column takes the colour of its first sample; the blended ones are mixed after.
void gather(const std::vector<int>& first, const std::uint32_t* colours, std::uint32_t* line) {
    const int* source = first.data();
    for (std::size_t x = 0; x < first.size(); ++x)
        line[x] = colours[source[x]];
}

void prepare(SharpScaler& scaler, int sourceWidth, int sourceHeight, int targetWidth,
             int targetHeight) {
    // The tables depend on these four sizes alone, so drawing again at the same size costs no new
    // tables or buffers.
    if (scaler.SourceWidth == sourceWidth && scaler.SourceHeight == sourceHeight &&
        scaler.TargetWidth == targetWidth && scaler.TargetHeight == targetHeight)
        return;
    AxisSamples columns = sampleAxis(sourceWidth, targetWidth);
    // Has to be done before columns is moved into the scaler below, where the values stand in the
    // order of SharpScaler's members.
    std::vector<BlendedColumn> blended = blendedOf(columns);
    const auto pixels = std::size_t(sourceWidth) * std::size_t(sourceHeight);
    scaler = {sourceWidth,
              sourceHeight,
              targetWidth,
              targetHeight,
              std::move(columns),
              sampleAxis(sourceHeight, targetHeight),
              std::move(blended),
              std::vector<std::uint32_t>(pixels),
              std::vector<std::uint32_t>(std::size_t(sourceHeight) * std::size_t(targetWidth)),
              std::vector<std::uint32_t>(std::size_t(sourceWidth))};
}

// Takes the rows firstRow to lastRow, both included, and leaves each in two forms: Colours at the
// screen's width and WideRows at the target's.
void widenRows(SharpScaler& scaler, const std::uint8_t* indices,
               const std::array<std::uint32_t, 256>& colours, int firstRow, int lastRow) {
    const auto sourceWidth = std::size_t(scaler.SourceWidth);
    const auto width = std::size_t(scaler.TargetWidth);
    for (int row = firstRow; row <= lastRow; ++row) {
        const std::uint8_t* source = indices + std::size_t(row) * sourceWidth;
        std::uint32_t* rowColours = &scaler.Colours[std::size_t(row) * sourceWidth];
        for (std::size_t x = 0; x < sourceWidth; ++x)
            rowColours[x] = colours[source[x]];
        gather(scaler.Columns.First, rowColours, &scaler.WideRows[std::size_t(row) * width]);
    }
    // The blended columns two rows at a time: both rows' pixels of a column mix by its weight.
    for (int row = firstRow; row <= lastRow; row += 2) {
        // With an odd number of rows the last is paired with itself; both halves of the mix are
        // then equal and go to the same place.
        const int other = std::min(row + 1, lastRow);
        const std::uint32_t* upper = &scaler.Colours[std::size_t(row) * sourceWidth];
        const std::uint32_t* lower = &scaler.Colours[std::size_t(other) * sourceWidth];
        std::uint32_t* wide = &scaler.WideRows[std::size_t(row) * width];
        std::uint32_t* wideLower = &scaler.WideRows[std::size_t(other) * width];
        for (const BlendedColumn& column : scaler.Blended) {
            const std::uint64_t mixed =
                blendPair(pairOf(upper[column.First], lower[column.First]),
                          pairOf(upper[column.Second], lower[column.Second]), column.Weight);
            wide[column.X] = static_cast<std::uint32_t>(mixed);
            wideLower[column.X] = static_cast<std::uint32_t>(mixed >> 32);
        }
    }
}

// A target row between two screen rows: where a column copies a screen pixel, the two rows'
// pixels are blended once at the screen's width and the blend copied; the blended columns are
// mixed from the widened rows, so that every pixel is mixed across, then down.
void blendRows(SharpScaler& scaler, int firstRow, int secondRow, std::uint32_t weight,
               std::uint32_t* line) {
    const auto sourceWidth = std::size_t(scaler.SourceWidth);
    const auto width = std::size_t(scaler.TargetWidth);
    // Mixing before the pixels are spread out means each screen pixel is mixed once, however many
    // target columns show it.
    blendRow(&scaler.Colours[std::size_t(firstRow) * sourceWidth],
             &scaler.Colours[std::size_t(secondRow) * sourceWidth], weight, scaler.MixedRow.data(),
             sourceWidth);
    const std::uint32_t* first = &scaler.WideRows[std::size_t(firstRow) * width];
    const std::uint32_t* second = &scaler.WideRows[std::size_t(secondRow) * width];
    gather(scaler.Columns.First, scaler.MixedRow.data(), line);
    // The blended columns two at a time: the row's weight is theirs.
    const std::vector<BlendedColumn>& blended = scaler.Blended;
    std::size_t i = 0;
    for (; i + 2 <= blended.size(); i += 2) {
        const int x = blended[i].X, next = blended[i + 1].X;
        const std::uint64_t mixed =
            blendPair(pairOf(first[x], first[next]), pairOf(second[x], second[next]), weight);
        // Replaces what gather put there, which was the first sample's colour alone.
        line[x] = static_cast<std::uint32_t>(mixed);
        line[next] = static_cast<std::uint32_t>(mixed >> 32);
    }
    if (i < blended.size())
        line[blended[i].X] = blend(first[blended[i].X], second[blended[i].X], weight);
}

} // namespace

AxisSamples sampleAxis(int sourceSize, int targetSize) {
    // Rounded up, so the enlarged axis is never shorter than the target. From 320 to 800 the
    // factor is 3 and the enlarged axis 960; target pixel 2 then lies at 2.5 * 960 / 800 - 0.5 =
    // 2.5, between enlarged pixels 2 and 3. Those belong to source pixels 0 and 1, so it blends
    // them with weight 128. When shrinking the factor is 1.
    const int factor = std::max(1, (targetSize + sourceSize - 1) / sourceSize);
    const int enlarged = sourceSize * factor;
    AxisSamples samples;
    for (int i = 0; i < targetSize; ++i) {
        // The centre of target pixel i on the enlarged axis, between two enlarged pixels.
        const double at = std::max(0.0, (i + 0.5) * enlarged / targetSize - 0.5);
        const int before = std::min(static_cast<int>(at), enlarged - 1);
        // At a whole multiple the last target pixel falls on the last enlarged one; without the
        // bound, second would be sourceSize, one past the end.
        const int after = std::min(before + 1, enlarged - 1);
        int first = before / factor;
        const int second = after / factor;
        auto weight = static_cast<std::uint32_t>(std::lround((at - before) * 256));
        // Two enlarged pixels cut from the same source pixel have one colour, so nothing is
        // blended and the pixel stays sharp.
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
    // When shrinking, a screen row may be used by no target row. The empty span has to return
    // here, before its End - 1 serves as an index.
    if (span.First >= span.End)
        return {span.First, span.First};
    // The range comes from the tables, not from firstRow and lastRow, since an edge row may blend
    // with a neighbour outside them: target row 2 above also needs screen row 0.
    widenRows(scaler, indices, colours, rows.First[std::size_t(span.First)],
              rows.Second[std::size_t(span.End - 1)]);
    const std::size_t width = std::size_t(targetWidth);
    for (int y = span.First; y < span.End; ++y) {
        const std::uint32_t* first = &scaler.WideRows[std::size_t(rows.First[y]) * width];
        // Counted from the top of the whole picture, so rows outside the span keep what `out`
        // held.
        std::uint32_t* line = out + std::size_t(y) * std::size_t(pitch);
        if (rows.Weight[y] == 0) {
            std::memcpy(line, first, width * sizeof(std::uint32_t));
            continue;
        }
        blendRows(scaler, rows.First[y], rows.Second[y], rows.Weight[y], line);
    }
    return span;
}
