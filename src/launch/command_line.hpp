#pragma once
// The program's command line. Without options the game starts as it always has; each option
// is opt-in, and asks for a little more of the program around the game.
#include <span>
#include <string>

// What the command line asked for.
struct LaunchOptions {
    bool ShowHelp = false;      // --help: print what the program takes, then end
    bool ShowVersion = false;   // --version: print the version, then end
    std::string RecordFile;     // --record FILE: play, and write the run's replay there
    std::string ReplayFile;     // --replay FILE: play that replay back instead of a game
    bool PartnerRed = false;    // --partner red or both: the computer plays red
    bool PartnerPurple = false; // --partner purple or both: the computer plays purple
    std::string PartnerStrength = "steady"; // --strength: gentle, steady or sharp
    std::string Error;                      // one line saying what is wrong; empty when all is well
    std::string Directory;       // --dir: where the game keeps its files; empty: where it started
    bool HostGame = false;       // --host [[ADDRESS:]PORT]: wait for a friend to join
    unsigned short HostPort = 0; // the port asked for; 0 for the usual one
    std::string HostAddress;     // the one address to listen on; empty: every IPv4 and IPv6 one
    std::string JoinAddress;     // --join ADDRESS: play in a friend's game
    std::string RelayAddress;    // --relay ADDRESS: with --host, meet through a relay
};

// Reads the arguments after the program's name.
LaunchOptions parseCommandLine(std::span<const char* const> arguments);
// What --help prints.
std::string helpText();
// What --version prints.
std::string versionText();
