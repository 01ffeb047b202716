#pragma once

// The machine's local time of day, in seconds since midnight, with the fraction of a second.
double localSecondsSinceMidnight();
