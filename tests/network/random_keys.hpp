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
