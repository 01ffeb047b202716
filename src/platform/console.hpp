#pragma once
#include <deque>
#include <random>
#include <string>

#include "platform/files/text_file.hpp"
#include "platform/host.hpp"
#include "platform/input/page_answers.hpp"
#include "platform/screen/screen.hpp"
#include "platform/time/pacing.hpp"

// Everything the game runs on: screen, keyboard, game time, random numbers and its file.
struct Console {
    explicit Console(Host& host);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    Host& TheHost;                // the machine underneath
    Screen TheScreen;             // the one screen, also the board
    FillScratch Fill;             // kept between the flood fills of the screen
    std::deque<std::string> Keys; // keys typed and not yet polled, oldest first
    Pacing Time;                  // game time, advanced by polls and drawing, and the frames
    std::mt19937 Generator;       // the random generator
    TextFiles File;               // the game's files, and the places that share them
    PageAnswers Answers;          // what the page waiting now answers to
};

// Spends game time; at every 1/60 s of it the host takes in keys and shows the screen.
void spendGameTime(Console& console, double seconds);

// The page waits for these answers from now on; the host is told.
void answerTo(Console& console, PageAnswers answers);
// Until that game time the game's polls that find no key draw nothing (Screen::StillUntil).
void promiseStillUntil(Console& console, double gameSeconds);

// The oldest waiting key, or the empty text when none waits. Never waits.
std::string pollKey(Console& console);

std::string clockTime(Console& console); // "HH:MM:SS", local time
double secondsSinceMidnight(Console& console);
float randomUnit(Console& console); // in [0, 1), never 1
void seedRandom(Console& console, double value);
