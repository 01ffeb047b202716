#pragma once
// The program's command line. Without options the game starts as it always has; each option
// is opt-in, and asks for a little more of the program around the game.
#include <span>
#include <string>
#include <string_view>

#include "around/partner/strength.hpp"

// What the command line asked for.
struct LaunchOptions {
    bool ShowHelp = false;      // --help: print what the program takes, then end
    bool ShowVersion = false;   // --version: print the version, then end
    std::string RecordFile;     // --record FILE: play, and write the run's replay there
    std::string ReplayFile;     // --replay FILE: play that replay back instead of a game
    bool PartnerRed = false;    // --partner red or both: the computer plays red
    bool PartnerPurple = false; // --partner purple or both: the computer plays purple
    Strength PartnerStrength = DefaultStrength; // --strength NAME: how well the computer plays
    std::string Error;           // one line saying what is wrong; empty when all is well
    std::string Directory;       // --dir: where the game keeps its files; empty: where it started
    bool HostGame = false;       // --host [[ADDRESS:]PORT]: wait for a friend to join
    unsigned short HostPort = 0; // the port asked for; 0 for the usual one
    std::string HostAddress;     // the one address to listen on; empty: every IPv4 and IPv6 one
    bool JoinGame = false;       // --join [ADDRESS]: play in a friend's game
    std::string JoinAddress;     // the game's address; empty: the window asks for it
    std::string RelayAddress;    // --relay ADDRESS: with --host, meet through a relay
    std::string SubmitUrl;       // --submit URL FILE: send a replay to a world table, then end
    std::string SubmitFile;
    std::string TodayUrl;      // --today URL: play the day's game of that world table
    int RollbackFrames = -1;   // --rollback-frames N: how far play runs ahead; -1 the default
    int InputDelayFrames = -1; // --input-delay N: own keys in play after N frames; -1 the default
};

// Reads the arguments after the program's name.
LaunchOptions parseCommandLine(std::span<const char* const> arguments);
// What --help prints: the files kept in the directory a --dir named (the installed command
// names the data directory so), or else in the current one.
std::string helpText(std::string_view directory = {});
// What --version prints.
std::string versionText();
