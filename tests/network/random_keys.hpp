#pragma once
#include <string>
#include <vector>

// The keys a monkey might type on either side of a network game, menus and play alike.
inline const std::vector<std::string> SomeKeys = {"1",
                                                  "2",
                                                  "3",
                                                  "4",
                                                  "5",
                                                  "9",
                                                  "\r",
                                                  "\x1b",
                                                  "x",
                                                  "c",
                                                  "s",
                                                  "l",
                                                  "a",
                                                  "z",
                                                  "q",
                                                  "p",
                                                  "m",
                                                  " ",
                                                  std::string("\0H", 2),
                                                  std::string("\0P", 2),
                                                  std::string("\0K", 2),
                                                  std::string("\0M", 2)};

// Keys that lead to play and play it, both colours, with the boss and quit keys now and then;
// never "n", which would end the program at "Play again?".
inline const std::vector<std::string> PlayingKeys = {"3", "\r", "\r", "y", "a", "t", "v",
                                                     "d", "f",  "c",  "r", "i", "m", "j",
                                                     "k", "u",  "9",  "b", "q"};

// Keys that lead to play and play it, both colours, and nothing that leaves it.
inline const std::vector<std::string> MovingKeys = {"3", "\r", "\r", "y", "t", "v", "d", "f",
                                                    "c", "r",  "i",  "m", "j", "k", "u"};
