/*
 * Turns a field into one number, higher being better, by which tried placements can be compared.
 * evaluate weighs the separate measures; raggedness and reach both rest on edgeColumn, and
 * crowding on reach, so the values edgeColumn gives for an empty row matter to all of them.
 */
#include "around/partner/evaluation.hpp"

#include <algorithm>
#include <cstdlib>

int holes(const Field& field) {
    int count = 0;
    for (const auto& row : field.Filled) {
        int first = FieldColumns;
        int last = -1;
        int filled = 0;
        for (int column = 0; column < FieldColumns; ++column)
            if (row[column]) {
                first = first == FieldColumns ? column : first;
                last = column;
                ++filled;
            }
        // Blocks at columns 2, 5 and 6 span five cells, three of them filled: two holes. An empty
        // row keeps last at -1 and is skipped.
        if (last > first)
            count += last - first + 1 - filled;
    }
    return count;
}

int edgeColumn(const Field& field, int fieldRow, Player player) {
    const auto& row = field.Filled[fieldRow];
    if (player == Red) {
        for (int column = 0; column < FieldColumns; ++column)
            if (row[column])
                return column;
        return FieldColumns;
    }
    for (int column = FieldColumns - 1; column >= 0; --column)
        if (row[column])
            return column;
    return -1;
}

int raggedness(const Field& field, Player player) {
    const int farEdge = player == Red ? FieldColumns : -1;
    int steps = 0;
    for (int row = 1; row < FieldRows; ++row) {
        const int edge = edgeColumn(field, row, player);
        const int above = edgeColumn(field, row - 1, player);
        // A step to or from an empty row would count the whole way to the far edge, so such pairs
        // are left out.
        if (edge != farEdge && above != farEdge)
            steps += std::abs(edge - above);
    }
    return steps;
}

int reach(const Field& field, Player player) {
    int farthest = 0;
    // An empty row adds 0 for either colour, as its edge lies just past the far side.
    for (int row = 0; row < FieldRows; ++row)
        farthest = std::max(farthest, player == Red ? FieldColumns - edgeColumn(field, row, player)
                                                    : edgeColumn(field, row, player) + 1);
    return farthest;
}

int crowding(const Field& field, Player player) {
    return std::max(0, reach(field, player) - (FieldColumns - CrowdColumns));
}

int emptyRows(const Field& field) {
    int empty = 0;
    for (const auto& row : field.Filled)
        empty += std::none_of(row.begin(), row.end(), [](bool filled) { return filled; }) ? 1 : 0;
    // An empty field has no row lagging behind the others, so it costs nothing.
    return empty == FieldRows ? 0 : empty;
}

double columnFill(const Field& field) {
    double fill = 0;
    for (int column = 0; column < FieldColumns; ++column) {
        int filled = 0;
        for (const auto& row : field.Filled)
            filled += row[column] ? 1 : 0;
        const double part = static_cast<double>(filled) / FieldRows;
        // Two half-full columns give 0.25 each, 0.5 together, while one full column gives 1.
        fill += part * part;
    }
    return fill;
}

double evaluate(const Field& field, const Outcome& outcome, Player player) {
    // The other measures no longer matter once the game is over.
    if (outcome.Blocked)
        return -BlockedWeight;
    // One crowded column costs 20 and two cost 80, already more than the 60 of a crossing.
    const int crowded = crowding(field, player);
    return ColumnWeight * outcome.ColumnsRemoved - (outcome.Crossed ? CrossingWeight : 0) -
           HoleWeight * holes(field) - RaggedWeight * raggedness(field, player) -
           ReachWeight * reach(field, player) - CrowdWeight * crowded * crowded -
           EmptyRowWeight * emptyRows(field) + FillWeight * columnFill(field);
}
