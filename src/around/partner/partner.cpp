#include "around/partner/partner.hpp"

#include <algorithm>

#include "rules/pieces.hpp"
#include "rules/shapes.hpp"

namespace {

constexpr int TableShapes = 9;
// With nowhere to land, the piece walks on as it is, looked at again this often.
constexpr double WaitSeconds = 0.3;

// The shape the preview shows, when it shows one of the table.
std::optional<int> previewShape(Game& trial, Player colour, const Screen& screen) {
    const std::uint32_t shown = previewPlaces(screen, colour);
    std::optional<int> found;
    for (int shape = 0; shape < TableShapes && !found; ++shape) {
        buildShape(trial, colour, shape);
        std::uint32_t places = 0;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 4; ++j)
                if (trial.Pieces[colour].cells[i][j] == 2)
                    places |= std::uint32_t{1} << (5 * i + j);
        if (places == shown)
            found = shape;
    }
    return found;
}

void forgetPiece(Partner& partner) {
    partner.Plan.reset();
    partner.LeftEntry = false;
    partner.TurnsTyped = 0;
    partner.MovesTyped = 0;
    partner.Rechecked = false;
    partner.WalkTyped = false;
    partner.SlideTyped = false;
}

// The field as seen without the other colour's piece in play: it walks on and is no wall yet.
Screen withoutOtherPiece(const Partner& partner, const Screen& screen) {
    Screen field = screen;
    if (const auto& other = partner.OtherWatch.Piece)
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                if ((other->Pattern & (std::uint32_t{1} << (5 * i + j))) != 0)
                    fillBox(field, 8 * (other->Left + i), 8 * (other->Top + j),
                            8 * (other->Left + i) + 7, 8 * (other->Top + j) + 7, 0);
    return field;
}

void plan(Partner& partner, const Screen& screen, double now) {
    Game& trial = partner.Plans.First.Trial;
    const Piece piece = pieceShowing(trial, partner.Colour, *partner.Watch.Piece);
    const std::optional<int> next = previewShape(trial, partner.Colour, screen);
    partner.Plan = bestPlacement(partner.Plans, withoutOtherPiece(partner, screen), piece,
                                 partner.Colour, partner.Skill, next);
    partner.PlannedAt = now;
}

// The next key toward the plan: turn until the piece shows the planned cells, move until it
// stands in the planned rows, then one walk step and the slide.
std::string nextKey(Partner& partner, const ColourKeys& own, const Screen& screen, double now) {
    const PieceCells& seen = *partner.Watch.Piece;
    if (!partner.Rechecked && seen == partner.Plan->Target) {
        partner.Rechecked = true;
        plan(partner, screen, now);
    }
    if (partner.Plan->Result.Crossed)
        return {};
    const PieceCells& target = partner.Plan->Target;
    if (seen.Pattern != target.Pattern && partner.TurnsTyped < 4) {
        ++partner.TurnsTyped;
        return own.Turn;
    }
    if (seen.Top != target.Top && partner.MovesTyped < 2 * partner.Skill.ReachRows + 4) {
        ++partner.MovesTyped;
        return seen.Top > target.Top ? own.Up : own.Down;
    }
    if (!partner.WalkTyped) {
        partner.WalkTyped = true;
        return own.Walk;
    }
    if (!partner.SlideTyped) {
        partner.SlideTyped = true;
        return own.Slide;
    }
    return {};
}

bool atEntry(Partner& partner) {
    const Piece seen =
        pieceShowing(partner.Plans.First.Trial, partner.Colour, *partner.Watch.Piece);
    return seen.x == entryX(partner.Colour);
}

// What a person takes for a new piece: the preview drawn anew, the piece back at its entry after
// it left it, or back toward the entry by more than a turn moves its cells. Looks made at any
// moment of the game's drawing may miss the piece between two places, so each sign counts alone.
// The reaction time runs from the first sign.
void noticeNewPiece(Partner& partner, double now) {
    const bool entered = atEntry(partner);
    if (partner.Watch.NewPiece || partner.Watch.PreviewChanged || (entered && partner.LeftEntry)) {
        const bool untouched = partner.TurnsTyped == 0 && partner.MovesTyped == 0 &&
                               !partner.WalkTyped && !partner.SlideTyped;
        if (!untouched || now >= partner.PieceSeenAt + partner.Skill.ReactionSeconds)
            partner.PieceSeenAt = now;
        forgetPiece(partner);
    }
    if (!entered)
        partner.LeftEntry = true;
}

} // namespace

ColourKeys colourKeys(const BindingTexts& bindings, Player colour) {
    using enum PadAction;
    const bool red = colour == Red;
    return {
        .Turn = keyOf(red ? RedRotate : PurpleRotate, bindings),
        .Up = keyOf(red ? RedUp : PurpleUp, bindings),
        .Down = keyOf(red ? RedDown : PurpleDown, bindings),
        .Walk = keyOf(red ? RedWalk : PurpleWalk, bindings),
        .Slide = keyOf(red ? RedDrop : PurpleDrop, bindings),
    };
}

void lookAndType(Partner& partner, const Screen& screen, std::deque<std::string>& keys,
                 double now) {
    if (!showsPlayfield(screen)) {
        if (!partner.Typed.empty() && !keys.empty() && keys.front() == partner.Typed)
            keys.pop_front();
        partner.Typed.clear();
        partner.Watch.Piece.reset();
        forgetPiece(partner);
        return;
    }
    const ColourKeys own = colourKeys(partner.Bindings, partner.Colour);
    if (!partner.Typed.empty() &&
        std::find(keys.begin(), keys.end(), partner.Typed) == keys.end()) {
        if (partner.Typed == own.Walk || partner.Typed == own.Slide)
            partner.LeftEntry = true;
        partner.Typed.clear();
    }
    watch(partner.Watch, screen, partner.Colour, now);
    watch(partner.OtherWatch, screen, 1 - partner.Colour, now);
    if (!partner.Watch.Piece) {
        forgetPiece(partner);
        return;
    }
    noticeNewPiece(partner, now);
    // A preview drawn this moment: a piece has just come in and the screen is still changing.
    if (partner.Watch.PreviewChanged || now < partner.PieceSeenAt + partner.Skill.ReactionSeconds ||
        now < partner.LastKeyAt + 1 / partner.Skill.KeysPerSecond)
        return;
    if (!keys.empty())
        return;
    if (!partner.Plan || (partner.Plan->Result.Crossed && now >= partner.PlannedAt + WaitSeconds))
        plan(partner, screen, now);
    std::string key = nextKey(partner, own, screen, now);
    if (key.empty())
        return;
    partner.Typed = key;
    keys.push_back(std::move(key));
    partner.LastKeyAt = now;
}
