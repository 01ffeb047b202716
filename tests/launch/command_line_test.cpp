/*
 * Checks how command line arguments become LaunchOptions and what the help and version texts
 * contain. Most of the work is done by tables of argument lists: each row goes through parse(),
 * and the options, or the exact text of Error, are compared with the row. A refused command line
 * is reported in Error and an accepted one leaves it empty. The tables also settle how a value may
 * be given, after an equals sign or as the next argument, and which options can stand without one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "launch/command_line.hpp"

namespace {

// Takes a vector so that tests can write a braced list. The program's own name is not part of it:
// an empty list is a command line without arguments.
LaunchOptions parse(std::vector<const char*> arguments) {
    return parseCommandLine(arguments);
}

TEST(CommandLine, NoArgumentsAskForNothing) {
    const LaunchOptions options = parse({});
    EXPECT_FALSE(options.ShowHelp);
    EXPECT_FALSE(options.ShowVersion);
    EXPECT_EQ(options.Error, "");
}

TEST(CommandLine, HelpAndVersion) {
    EXPECT_TRUE(parse({"--help"}).ShowHelp);
    EXPECT_TRUE(parse({"--version"}).ShowVersion);
    EXPECT_NE(helpText().find("--version"), std::string::npos);
    // rfind from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(versionText().rfind("tamborel ", 0), 0U);
}

TEST(CommandLine, AWrongCommandLineIsOneLine) {
    struct Case {
        std::vector<const char*> Arguments;
        const char* Error;
    };
    // An unknown option is reported up to its equals sign: --fly=1 gives '--fly'. Plain words and
    // -h count as unknown options too, colours are case-sensitive, and an empty directory gets a
    // different message from one left out.
    const Case cases[] = {
        {{"--fly"}, "unknown option '--fly'; try --help"},
        {{"-h"}, "unknown option '-h'; try --help"},
        {{"score.txt"}, "unknown option 'score.txt'; try --help"},
        {{"--help=yes"}, "--help takes no value"},
        {{"--version", "--fly=1"}, "unknown option '--fly'; try --help"},
        {{"--partner"}, "--partner needs COLOUR"},
        {{"--partner", "green"}, "--partner takes red, purple or both, not 'green'"},
        {{"--partner=Red"}, "--partner takes red, purple or both, not 'Red'"},
        {{"--strength=strong"}, "--strength takes gentle, steady or sharp, not 'strong'"},
        {{"--dir"}, "--dir needs DIRECTORY"},
        {{"--dir="}, "--dir needs a DIRECTORY that is not empty"},
        {{"--dir", ""}, "--dir needs a DIRECTORY that is not empty"},
    };
    for (const Case& c : cases) {
        const LaunchOptions options = parse(c.Arguments);
        // front() needs at least one argument in each row.
        EXPECT_EQ(options.Error, c.Error) << c.Arguments.front();
        EXPECT_EQ(options.Error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, DirectoryGivenEitherWayTheLastOneCounts) {
    struct Case {
        std::vector<const char*> Arguments;
        const char* Directory;
    };
    // Only the first equals sign splits, so --dir=/x=y gives /x=y. --dir takes the next argument
    // even when it looks like an option, so --help is a directory here and ShowHelp stays false.
    const Case cases[] = {
        {{}, ""},
        {{"--dir", "a b/c"}, "a b/c"},
        {{"--dir=/x=y"}, "/x=y"},
        {{"--dir", "/first", "--dir", "second"}, "second"},
        {{"--dir", "--help"}, "--help"},
    };
    for (const Case& c : cases) {
        const LaunchOptions options = parse(c.Arguments);
        EXPECT_EQ(options.Error, "");
        EXPECT_EQ(options.Directory, c.Directory);
        EXPECT_FALSE(options.ShowHelp);
    }
    EXPECT_NE(helpText().find("--dir DIRECTORY"), std::string::npos);
}

// The help names where the files go: the current directory, or the one a --dir gave (as the
// installed command gives the data directory).
TEST(CommandLine, HelpNamesWhereTheFilesAreKept) {
    EXPECT_NE(helpText().find("its files in the current directory."), std::string::npos);
    const std::string given = helpText("/home/a b/.local/share/tamborel");
    EXPECT_NE(given.find("its files in /home/a b/.local/share/tamborel."), std::string::npos);
    EXPECT_EQ(given.find("current directory"), std::string::npos);
    // From the first blank line on, both texts must be the same; the directory may change only
    // what stands before it.
    EXPECT_EQ(given.substr(given.find("\n\n")), helpText().substr(helpText().find("\n\n")));
}

TEST(CommandLine, ARecordingOrAReplayNamesItsFile) {
    EXPECT_EQ(parse({"--record", "run.replay"}).RecordFile, "run.replay");
    EXPECT_EQ(parse({"--replay=run.replay"}).ReplayFile, "run.replay");
    EXPECT_EQ(parse({}).RecordFile, "");
    EXPECT_EQ(parse({}).ReplayFile, "");
    EXPECT_NE(helpText().find("--record FILE"), std::string::npos);
    EXPECT_NE(helpText().find("--replay FILE"), std::string::npos);
    struct Case {
        std::vector<const char*> Arguments;
        const char* Error;
    };
    // An empty value counts as none here, while --dir has a message of its own for it. The clash
    // of --record and --replay is found in either order.
    const Case cases[] = {
        {{"--record"}, "--record needs FILE"},
        {{"--replay="}, "--replay needs FILE"},
        {{"--record", "a", "--replay", "b"}, "--record and --replay cannot be given together"},
        {{"--replay", "b", "--record=a"}, "--record and --replay cannot be given together"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.Arguments).Error, c.Error) << c.Arguments.front();
}

TEST(CommandLine, ThePartnersColoursAndStrength) {
    struct Case {
        std::vector<const char*> Arguments;
        bool Red, Purple;
        const char* Strength;
    };
    // "both" sets the two flags at once. The strength is steady when not given, even without a
    // partner, and the two options may come in either order.
    const Case cases[] = {
        {{}, false, false, "steady"},
        {{"--partner", "red"}, true, false, "steady"},
        {{"--partner=purple", "--strength", "sharp"}, false, true, "sharp"},
        {{"--strength=gentle", "--partner", "both"}, true, true, "gentle"},
    };
    for (const Case& c : cases) {
        const LaunchOptions options = parse(c.Arguments);
        EXPECT_EQ(options.Error, "");
        EXPECT_EQ(options.PartnerRed, c.Red);
        EXPECT_EQ(options.PartnerPurple, c.Purple);
        EXPECT_EQ(options.PartnerStrength.Name, c.Strength);
    }
    EXPECT_NE(helpText().find("--partner COLOUR"), std::string::npos);
}

TEST(CommandLine, HostWithOrWithoutAPortAndJoin) {
    struct Case {
        std::vector<const char*> Arguments;
        bool Host;
        unsigned short Port;
        const char* Join;
        // The default lets rows without an address leave this out and still check that HostAddress
        // is empty.
        const char* Address = "";
    };
    // --host can stand without a value, so it leaves a following option alone: "--host --version"
    // gives port 0, which means that no port was named. An IPv6 address loses its brackets in
    // HostAddress. The --join address is kept as typed, with its port and the part after the
    // slash, and HostPort stays 0.
    const Case cases[] = {
        {{"--host"}, true, 0, ""},
        {{"--host", "7000"}, true, 7000, ""},
        {{"--host=65535"}, true, 65535, ""},
        {{"--host", "--version"}, true, 0, ""},
        {{"--host", "127.0.0.1:7000"}, true, 7000, "", "127.0.0.1"},
        {{"--host=[::1]:7420"}, true, 7420, "", "::1"},
        {{"--host", "[fd00::2]:1"}, true, 1, "", "fd00::2"},
        {{"--join", "192.168.1.5:7420"}, false, 0, "192.168.1.5:7420"},
        {{"--join", "192.168.1.5:7420/ABCDEFGH12"}, false, 0, "192.168.1.5:7420/ABCDEFGH12"},
        {{"--join=localhost:9"}, false, 0, "localhost:9"},
        {{"--host", "--relay", "relay.example:7421"}, true, 0, ""},
    };
    for (const Case& c : cases) {
        const LaunchOptions options = parse(c.Arguments);
        EXPECT_EQ(options.Error, "") << c.Arguments.back();
        EXPECT_EQ(options.HostGame, c.Host) << c.Arguments.back();
        EXPECT_EQ(options.HostPort, c.Port) << c.Arguments.back();
        EXPECT_EQ(options.JoinAddress, c.Join) << c.Arguments.back();
        EXPECT_EQ(options.HostAddress, c.Address) << c.Arguments.back();
    }
    EXPECT_NE(helpText().find("--host [[ADDRESS:]PORT]"), std::string::npos);
    EXPECT_NE(helpText().find("--join [ADDRESS]"), std::string::npos);
    // The relay row above shows just that --relay is not taken as the port; the relay's own
    // address is checked here.
    EXPECT_EQ(parse({"--host", "--relay", "r:1"}).RelayAddress, "r:1");
}

TEST(CommandLine, JoinWithoutAnAddressAsksForItInTheWindow) {
    // JoinGame is what tells --join without an address from no --join, since JoinAddress is empty
    // for both. It is set in the refused rows as well, so by itself it does not mean that the
    // command line was accepted.
    const struct {
        std::vector<const char*> Arguments;
        bool Join;
        const char* Address;
        const char* Error;
    } cases[] = {
        {{}, false, "", ""},
        {{"--join"}, true, "", ""},
        {{"--join", "--partner", "red"}, true, "", ""},
        {{"--join", "h:1/CODE"}, true, "h:1/CODE", ""},
        {{"--join="}, true, "", "--join needs an address"},
        {{"--join", "--host"}, true, "", "--host and --join cannot go together"},
        {{"--host", "--join"}, true, "", "--host and --join cannot go together"},
    };
    for (const auto& c : cases) {
        const LaunchOptions options = parse(c.Arguments);
        // The first row has no arguments, and back() on an empty vector is undefined.
        const char* last = c.Arguments.empty() ? "" : c.Arguments.back();
        EXPECT_EQ(options.JoinGame, c.Join) << last;
        EXPECT_EQ(options.JoinAddress, c.Address) << last;
        EXPECT_EQ(options.Error, c.Error) << last;
    }
    // The option after --join must be read as an option and not swallowed as its address.
    EXPECT_TRUE(parse({"--join", "--partner", "red"}).PartnerRed);
}

TEST(CommandLine, PlayingAheadInANetworkGameTakesFramesWithinBounds) {
    // -1 stands for not given, which leaves 0 free as a real choice.
    EXPECT_EQ(parse({"--host"}).RollbackFrames, -1);
    EXPECT_EQ(parse({"--host"}).InputDelayFrames, -1);
    EXPECT_EQ(parse({"--host", "--rollback-frames", "0"}).RollbackFrames, 0);
    EXPECT_EQ(parse({"--join", "a:1", "--rollback-frames=60"}).RollbackFrames, 60);
    EXPECT_EQ(parse({"--join", "a:1", "--input-delay", "2"}).InputDelayFrames, 2);
    // 61 and 9 are one past the limits of 60 and 8. A typed -1 is refused, so it cannot pass for
    // the value that means not given, and 1x is refused because the whole value must be a number.
    const struct {
        std::vector<const char*> Arguments;
        const char* Error;
    } wrong[] = {
        {{"--rollback-frames", "61"},
         "--rollback-frames takes a number of frames from 0 to 60, "
         "not '61'"},
        {{"--rollback-frames", "-1"},
         "--rollback-frames takes a number of frames from 0 to 60, "
         "not '-1'"},
        {{"--input-delay=9"}, "--input-delay takes a number of frames from 0 to 8, not '9'"},
        {{"--input-delay", "1x"}, "--input-delay takes a number of frames from 0 to 8, not '1x'"},
        {{"--input-delay"}, "--input-delay needs N"},
    };
    for (const auto& c : wrong)
        EXPECT_EQ(parse(c.Arguments).Error, c.Error) << c.Arguments.back();
    EXPECT_NE(helpText().find("--rollback-frames N"), std::string::npos);
    EXPECT_NE(helpText().find("--input-delay N"), std::string::npos);
}

TEST(CommandLine, AWrongPortOrAddressIsOneLine) {
    struct Case {
        std::vector<const char*> Arguments;
        const char* Error;
    };
    // Port 0 is refused when typed, although HostPort is 0 when none is given. 65536 is one more
    // than a 16-bit port can hold and would wrap to 0 if stored unchecked. ::1:7420 has no
    // brackets to show where the address ends, and :7420 has an empty address.
    const Case cases[] = {
        {{"--host", "0"}, "--host takes a port from 1 to 65535, not '0'"},
        {{"--host=65536"}, "--host takes a port from 1 to 65535, not '65536'"},
        {{"--host", "80x"}, "--host takes a port from 1 to 65535, not '80x'"},
        {{"--host", "127.0.0.1:0"}, "--host takes a port from 1 to 65535, not '127.0.0.1:0'"},
        {{"--host", "::1:7420"},
         "--host takes PORT or ADDRESS:PORT (an IPv6 address in brackets, [::1]:7420), not "
         "'::1:7420'"},
        {{"--host=:7420"},
         "--host takes PORT or ADDRESS:PORT (an IPv6 address in brackets, [::1]:7420), not "
         "':7420'"},
        {{"--join="}, "--join needs an address"},
        {{"--host", "--join", "a:1"}, "--host and --join cannot go together"},
        {{"--join", "a:1", "--host"}, "--host and --join cannot go together"},
        {{"--host", "--relay="}, "--relay needs an address"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.Arguments).Error, c.Error) << c.Arguments.back();
}

} // namespace

namespace {

// --submit takes two values, a URL and then a file. An option in the file's place does not count
// as one, and a word after the file is an unknown option. --today can be given together with
// --record.
TEST(CommandLine, AWorldTableTakesARunToSendOrGivesTheDaysGame) {
    const LaunchOptions sent = parse({"--submit", "http://scores.example:7422", "run.replay"});
    EXPECT_EQ(sent.Error, "");
    EXPECT_EQ(sent.SubmitUrl, "http://scores.example:7422");
    EXPECT_EQ(sent.SubmitFile, "run.replay");
    const LaunchOptions today = parse({"--today", "scores.example", "--record", "day.replay"});
    EXPECT_EQ(today.Error, "");
    EXPECT_EQ(today.TodayUrl, "scores.example");
    EXPECT_EQ(today.RecordFile, "day.replay");
    EXPECT_TRUE(parse({}).SubmitUrl.empty() && parse({}).TodayUrl.empty());
    const struct {
        std::vector<const char*> Arguments;
        const char* Error;
    } wrong[] = {
        {{"--submit", "http://scores.example"}, "--submit needs a URL and a FILE"},
        {{"--submit", "http://s", "--version"}, "--submit needs a URL and a FILE"},
        {{"--submit="}, "--submit needs a URL"},
        {{"--today"}, "--today needs URL"},
        {{"--submit", "u", "a.replay", "b.replay"}, "unknown option 'b.replay'; try --help"},
    };
    for (const auto& c : wrong)
        EXPECT_EQ(parse(c.Arguments).Error, c.Error) << c.Arguments.back();
    EXPECT_NE(helpText().find("--submit URL FILE"), std::string::npos);
    EXPECT_NE(helpText().find("--today URL"), std::string::npos);
}

} // namespace
