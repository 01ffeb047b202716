#include <gtest/gtest.h>

#include <vector>

#include "launch/command_line.hpp"

namespace {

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
    EXPECT_EQ(versionText().rfind("tamborel ", 0), 0U);
}

TEST(CommandLine, AWrongCommandLineIsOneLine) {
    struct Case {
        std::vector<const char*> Arguments;
        const char* Error;
    };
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
        EXPECT_EQ(options.Error, c.Error) << c.Arguments.front();
        EXPECT_EQ(options.Error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, DirectoryGivenEitherWayTheLastOneCounts) {
    struct Case {
        std::vector<const char*> Arguments;
        const char* Directory;
    };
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
        EXPECT_EQ(options.PartnerStrength, c.Strength);
    }
    EXPECT_NE(helpText().find("--partner COLOUR"), std::string::npos);
}

} // namespace
