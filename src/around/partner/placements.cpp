#include "around/partner/placements.hpp"

#include <algorithm>
#include <vector>

#include "rules/pieces.hpp"
#include "rules/shapes.hpp"

namespace {

constexpr float CellSize = 8;
constexpr float TrialScore = 1000; // high enough that a crossing shows as 40 points lost
constexpr float CrossingPoints = 40;
constexpr std::size_t PreviewCandidates = 4; // the best few looked at with the preview

// On level 0 at the slowest speed a column is worth one point and a landing none.
void startTrial(Game& trial, const Screen& seen, const Piece& piece, Player player) {
    trial.TheScreen.Pixels = seen.Pixels;
    trial.TheScreen.Mode = seen.Mode;
    trial.Pieces = {};
    trial.Pieces[player] = piece;
    trial.Score = TrialScore;
    trial.Level = 0;
    trial.Delay = 7200;
    trial.DelayMax = 7200;
}

Outcome finish(Game& trial, Player player) {
    Outcome outcome;
    outcome.Blocked = walkPiece(trial, player) || slidePiece(trial, player);
    if (outcome.Blocked)
        return outcome;
    const float gained = trial.Score - TrialScore;
    outcome.Crossed = gained <= -CrossingPoints;
    outcome.ColumnsRemoved = outcome.Crossed ? 0 : static_cast<int>(gained);
    erasePiece(trial, player); // the next piece, just entered
    return outcome;
}

std::vector<Placement> allPlacements(Rehearsal& rehearsal, const Screen& seen, const Piece& piece,
                                     Player player, const Strength& strength) {
    std::vector<Placement> tried;
    for (int turns = 0; turns < 4; ++turns)
        for (int rows = -strength.ReachRows; rows <= strength.ReachRows; ++rows) {
            Placement placement = tryPlacement(rehearsal, seen, piece, player, turns, rows);
            const bool again = std::any_of(tried.begin(), tried.end(), [&](const Placement& p) {
                return p.Target == placement.Target;
            });
            if (!again)
                tried.push_back(placement);
        }
    return tried;
}

// The best value the shape can reach from its entry on the field the trial left.
double bestAfter(Planner& planner, Player player, int shape, const Strength& strength) {
    const Screen& after = planner.First.Trial.TheScreen; // the Next trial leaves it alone
    Game& next = planner.Next.Trial;
    next.TheScreen.Pixels = after.Pixels;
    next.TheScreen.Mode = after.Mode;
    next.Pieces = {};
    enterAgain(next.Pieces[player], player);
    buildShape(next, player, shape);
    testFit(next, player);
    if (next.Pieces[player].fits == 0)
        return -BlockedWeight;
    const Piece entering = next.Pieces[player];
    double best = -BlockedWeight;
    for (const Placement& p : allPlacements(planner.Next, after, entering, player, strength))
        best = std::max(best, p.Value);
    return best;
}

bool landsNowhere(const Placement& placement) {
    return placement.Result.Crossed || placement.Result.Blocked;
}

} // namespace

Placement tryPlacement(Rehearsal& rehearsal, const Screen& seen, const Piece& piece, Player player,
                       int turns, int rows) {
    Game& trial = rehearsal.Trial;
    startTrial(trial, seen, piece, player);
    Placement placement;
    placement.Turns = turns;
    placement.Rows = rows;
    for (int turn = 0; turn < turns; ++turn)
        rotatePiece(trial, player);
    for (int row = 0; row < std::abs(rows); ++row)
        movePiece(trial, player, rows < 0 ? -CellSize : CellSize);
    placement.Target = cellsOf(trial.Pieces[player]);
    placement.Result = finish(trial, player);
    placement.Value = evaluate(fieldOf(trial.TheScreen), placement.Result, player);
    return placement;
}

Placement bestPlacement(Planner& planner, const Screen& seen, const Piece& piece, Player player,
                        const Strength& strength, std::optional<int> previewShape) {
    std::vector<Placement> tried = allPlacements(planner.First, seen, piece, player, strength);
    std::stable_sort(tried.begin(), tried.end(),
                     [](const Placement& a, const Placement& b) { return a.Value > b.Value; });
    if (tried.empty())
        return Placement{};
    // A crossing is planned as waiting: the piece walks on by itself and lands where it meets the
    // walls, often near its entry, so the preview only chooses among landings.
    if (!strength.LooksAtPreview || !previewShape || landsNowhere(tried.front()))
        return tried.front();
    Placement best = tried.front();
    double bestValue = -std::numeric_limits<double>::infinity();
    std::size_t looked = 0;
    for (std::size_t at = 0; at < tried.size() && looked < PreviewCandidates; ++at) {
        const Placement& candidate = tried[at];
        if (landsNowhere(candidate))
            continue;
        ++looked;
        tryPlacement(planner.First, seen, piece, player, candidate.Turns, candidate.Rows);
        const double value = candidate.Value + bestAfter(planner, player, *previewShape, strength);
        if (value > bestValue) {
            bestValue = value;
            best = candidate;
        }
    }
    return best;
}
