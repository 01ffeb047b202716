#pragma once
// How good a field is for one colour after its piece came to rest: columns removed count most,
// then the holes left, the ragged edge of the walls and how far they reach toward its entry.
#include "around/partner/seen_field.hpp"

// What became of a tried placement.
struct Outcome {
    int ColumnsRemoved = 0;
    bool Crossed = false; // walked past the far side: points lost, nothing built
    bool Blocked = false; // the next piece could not enter: the game is over
};

inline constexpr double ColumnWeight = 100;  // per column removed
inline constexpr double CrossingWeight = 60; // a piece that crossed
inline constexpr double BlockedWeight = 100000;
inline constexpr double HoleWeight = 8;   // per hole
inline constexpr double RaggedWeight = 2; // per column of step between neighbouring rows
inline constexpr double ReachWeight = 1;  // per column the walls reach toward the entry
inline constexpr double FillWeight = 10;  // per column filled, by the square of its part filled
// Walls reaching into the last columns before the entry end the game soon: each such column
// counts by its square, so that near the entry a crossing costs less than a landing.
inline constexpr int CrowdColumns = 10;
inline constexpr double CrowdWeight = 20;
// A colour playing beside a partner who builds little can reach a row only from a block in the
// row beside it, each row starting a little farther toward its entry: rows taken late start so
// far back that no column is ever full. Every row still empty while others hold blocks costs.
inline constexpr double EmptyRowWeight = 5;

// Empty cells that a piece walking along their row cannot reach from either side: those with
// a filled cell to their left and one to their right.
int holes(const Field& field);
// The colour's edge of the walls, row by row: the first filled column met walking from its entry
// (red from the left, purple from the right); the far edge where a row is empty.
int edgeColumn(const Field& field, int fieldRow, Player player);
// The steps of that edge between neighbouring rows that both hold blocks, in columns.
int raggedness(const Field& field, Player player);
// How far the walls reach toward the colour's entry: the columns from the far side to its edge
// in the row where that edge comes nearest the entry.
int reach(const Field& field, Player player);

// The columns the walls reach into the last CrowdColumns before the colour's entry.
int crowding(const Field& field, Player player);

// The rows holding no block while another row holds one.
int emptyRows(const Field& field);

// Columns nearly full count more: the sum over the columns of the square of the part filled.
double columnFill(const Field& field);

double evaluate(const Field& field, const Outcome& outcome, Player player);
