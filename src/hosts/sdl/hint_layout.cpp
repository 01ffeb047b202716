/*
 * Fits the hints into the band below the picture by trying arrangements in order of preference and
 * taking the first that holds them. layOutHints lists the tries, rowsOf splits the items for each,
 * and place turns the accepted rows into pixel positions; cutToFit shortens the texts when no try
 * works. Widths are counted in bytes of text, so the items go through asciiOf before anything is
 * measured.
 */
#include "hosts/sdl/hint_layout.hpp"

#include <algorithm>
#include <optional>

namespace {

constexpr int GapCharacters = 2;

using Texts = std::vector<std::string>;

int charactersOf(const Texts& row) {
    int count = 0;
    for (const std::string& text : row)
        count += static_cast<int>(text.size());
    return count + GapCharacters * std::max(0, static_cast<int>(row.size()) - 1);
}

// The characters a row holds at the scale, a character's width kept free at each end.
int roomIn(int windowWidth, int scale) {
    // 640 pixels at scale 2 are 40 characters, of which 38 are left for the row.
    return windowWidth / (8 * scale) - 2;
}

// The items split into rows of at most `room` characters: one row, or two as even as they go.
std::optional<std::vector<Texts>> rowsOf(const Texts& items, int rows, int room) {
    if (rows == 1) {
        if (charactersOf(items) > room)
            return std::nullopt;
        return std::vector<Texts>{items};
    }
    std::optional<std::vector<Texts>> best;
    int bestLongest = 0;
    // A single item has no split, so two rows then give nullopt. On a tie the earlier split stays:
    // lengths 5, 5, 5 give a longest row of 12 either way, and the first item stands alone.
    for (std::size_t split = 1; split < items.size(); ++split) {
        const Texts first(items.begin(), items.begin() + std::ptrdiff_t(split));
        const Texts second(items.begin() + std::ptrdiff_t(split), items.end());
        const int longest = std::max(charactersOf(first), charactersOf(second));
        if (longest <= room && (!best || longest < bestLongest)) {
            best = std::vector<Texts>{first, second};
            bestLongest = longest;
        }
    }
    return best;
}

// The rows centred in the band, which is never lower than one row at the band's own scale.
HintLayout place(const std::vector<Texts>& rows, int chosen, int scale, int bandScale,
                 int windowWidth) {
    HintLayout layout;
    layout.Scale = scale;
    const int textHeight = 10 * scale * static_cast<int>(rows.size());
    layout.Height = std::max(textHeight, 10 * bandScale);
    // One row at scale 1 in a band of scale 2 takes 10 of 20 pixels, so it starts at 5.
    const int top = (layout.Height - textHeight) / 2;
    const int cell = 8 * scale;
    int index = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        int x = (windowWidth - charactersOf(rows[row]) * cell) / 2;
        for (const std::string& text : rows[row]) {
            layout.Places.push_back(
                {x, top + 10 * scale * static_cast<int>(row) + scale, text, index == chosen});
            x += (static_cast<int>(text.size()) + GapCharacters) * cell;
            ++index;
        }
    }
    return layout;
}

// One row at scale 1, each item cut to an equal share of it.
HintLayout cutToFit(Texts items, int chosen, int bandScale, int windowWidth) {
    const int count = static_cast<int>(items.size());
    // The caller has ruled out an empty list, so count is not zero. Four items in 320 pixels get
    // (38 - 6) / 4 = 8 characters each.
    const int share = std::max(0, (roomIn(windowWidth, 1) - GapCharacters * (count - 1)) / count);
    for (std::string& text : items)
        text.resize(std::min(text.size(), std::size_t(share)));
    return place({items}, chosen, 1, bandScale, windowWidth);
}

} // namespace

int hintScale(int windowWidth, int windowHeight) {
    return std::max(1, std::min(windowWidth / 320, windowHeight / 100));
}

HintLayout layOutHints(const ControllerHints& hints, int windowWidth, int windowHeight) {
    const int scale = hintScale(windowWidth, windowHeight);
    Texts items;
    for (const std::string& item : hints.Items)
        items.push_back(asciiOf(item));
    if (items.empty()) {
        HintLayout empty;
        empty.Scale = scale;
        empty.Height = 10 * scale;
        return empty;
    }
    struct Try {
        int Rows, Scale;
    };
    std::vector<Try> tries;
    // At scale 4 this tries one row at 4, 3 and 2, then two rows at 4 down to 1.
    for (int smaller = scale; smaller >= std::max(1, (scale + 1) / 2); --smaller)
        tries.push_back({1, smaller});
    for (int smaller = scale; smaller >= 1; --smaller)
        tries.push_back({2, smaller});
    // Serves a single item at scale 3 or more, which two rows cannot hold.
    tries.push_back({1, 1});
    for (const Try& t : tries) {
        // This bars two rows at scale 1 in a window under 80 pixels high; one row there always
        // passes, because the limit never drops below 10.
        if (10 * t.Scale * t.Rows > std::max(10, windowHeight / 4))
            continue;
        if (const auto rows = rowsOf(items, t.Rows, roomIn(windowWidth, t.Scale)))
            return place(*rows, hints.Chosen, t.Scale, scale, windowWidth);
    }
    return cutToFit(std::move(items), hints.Chosen, scale, windowWidth);
}
