// Addresses as players write them, the code a host gives, and the guest's private directories.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <sys/wait.h>

#include "around/network/game_address.hpp"
#include "around/network/guest_directory.hpp"
#include "around/network/room_code.hpp"

using namespace net;

TEST(GameAddress, ReadAsAPlayerWritesIt) {
    struct Case {
        const char* Text;
        const char* Host;
        const char* Port;
        const char* Path;
        bool Relay;
    };
    const Case cases[] = {
        {"192.168.1.5:7420/ABCDEFGH12", "192.168.1.5", "7420", "/ABCDEFGH12", false},
        {"192.168.1.5:7420", "192.168.1.5", "7420", "/", false},
        {"localhost:9", "localhost", "9", "/", false},
        {"[fd00::2]:7420/ABCDEFGH12", "fd00::2", "7420", "/ABCDEFGH12", false},
        {"ws://[::1]:7420/ABCDEFGH12", "::1", "7420", "/ABCDEFGH12", false},
        {"ws://relay.example:7421/join/ABCDEFGH12", "relay.example", "7421", "/join/ABCDEFGH12",
         true},
        {"ws://relay.example:7421/new", "relay.example", "7421", "/new", true},
    };
    for (const Case& c : cases) {
        const std::optional<GameAddress> read = readGameAddress(c.Text);
        ASSERT_TRUE(read) << c.Text;
        EXPECT_EQ(read->Host, c.Host) << c.Text;
        EXPECT_EQ(read->Port, c.Port) << c.Text;
        EXPECT_EQ(read->Path, c.Path) << c.Text;
        EXPECT_EQ(read->RelayRoom, c.Relay) << c.Text;
    }
    // An IPv6 host without brackets is refused, as its last colon could belong to the address or
    // start the port.
    for (const char* wrong : {"", "host", "host:", ":7420", "fd00::2:7420", "[]:7420", "host:port",
                              "host:123456", "ws://"})
        EXPECT_FALSE(readGameAddress(wrong)) << wrong;
    // The way back puts the brackets on again, but only around a host that has colons itself.
    EXPECT_EQ(hostAndPort("fd00::2", "7420"), "[fd00::2]:7420");
    EXPECT_EQ(hostAndPort("127.0.0.1", "7420"), "127.0.0.1:7420");
}

// A trailing slash or a query does not spoil the code. A path that holds none, or a target without
// its leading slash, gives an empty string rather than an error.
TEST(GameAddress, TheCodeARequestPresents) {
    const std::pair<const char*, const char*> cases[] = {
        {"/ABCDEFGH12", "ABCDEFGH12"},
        {"/join/ABCDEFGH12", "ABCDEFGH12"},
        {"/ABCDEFGH12/", "ABCDEFGH12"},
        {"/ABCDEFGH12?x=1", "ABCDEFGH12"},
        {"/", ""},
        {"/a/b", ""},
        {"", ""},
        {"ABCDEFGH12", ""},
    };
    for (const auto& [target, code] : cases)
        EXPECT_EQ(codeInPath(target), code) << target;
}

TEST(RoomCode, FiftyBitsOfReadableLettersAndOnlyItsOwnLetsIn) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::optional<std::string> code = newRoomCode();
        ASSERT_TRUE(code);
        ASSERT_EQ(code->size(), RoomCodeLength);
        // I, L, O and U are missing, which leaves 32 letters of five bits each.
        EXPECT_EQ(code->find_first_not_of("0123456789ABCDEFGHJKMNPQRSTVWXYZ"), std::string::npos);
        seen.insert(*code);
    }
    // Among 200 codes of fifty bits a repeat is practically impossible, so one here means poor
    // randomness.
    EXPECT_EQ(seen.size(), 200u);
    EXPECT_TRUE(sameRoomCode("ABCDEFGH12", "ABCDEFGH12"));
    EXPECT_TRUE(sameRoomCode("abcdefgh12", "ABCDEFGH12"));
    for (const char* other : {"ABCDEFGH13", "ABCDEFGH1", "ABCDEFGH123", "", "XBCDEFGH12"})
        EXPECT_FALSE(sameRoomCode(other, "ABCDEFGH12")) << other;
    // codeInPath gives "" for a request without a code, so two empty codes must not count as a
    // match.
    EXPECT_FALSE(sameRoomCode("", ""));
}

TEST(GuestDirectory, OnlyThoseOfEndedProcessesAreRemoved) {
    const std::filesystem::path temporary =
        std::filesystem::temp_directory_path() / ("tamborel-dirs-" + std::to_string(getpid()));
    std::filesystem::create_directories(temporary);
    // A process that has ended: its number is free.
    const pid_t ended = fork();
    // _exit skips the exit handlers and buffered output the child copied from the test runner.
    if (ended == 0)
        _exit(0);
    // Until it is waited for, an ended child stays a zombie and still holds its number.
    waitpid(ended, nullptr, 0);
    const auto named = [&](const std::string& name) {
        std::filesystem::create_directories(temporary / name / "inside");
        return temporary / name;
    };
    const std::filesystem::path gone = named("tamborel-guest-" + std::to_string(ended) + "-aaaaaa");
    const std::filesystem::path running =
        named("tamborel-guest-" + std::to_string(getpid()) + "-bbbbbb");
    // A live process other than this one, so sparing only one's own number would not pass.
    const std::filesystem::path parent =
        named("tamborel-guest-" + std::to_string(getppid()) + "-cccccc");
    const std::filesystem::path unnamed = named("tamborel-guest-XXXXXX");
    const std::filesystem::path other = named("something-" + std::to_string(ended) + "-dddddd");
    // The link bears an ended process's name, yet the count of 1 below leaves it out.
    std::filesystem::create_directory_symlink(
        gone, temporary / ("tamborel-guest-" + std::to_string(ended) + "-link"));

    EXPECT_EQ(removeLeftGuestDirectories(temporary), 1);
    EXPECT_FALSE(std::filesystem::exists(gone));
    for (const auto& kept : {running, parent, unnamed, other})
        EXPECT_TRUE(std::filesystem::exists(kept / "inside")) << kept;
    std::filesystem::remove_all(temporary);

    std::string problem;
    const std::filesystem::path made = makeGuestDirectory(problem);
    ASSERT_FALSE(made.empty()) << problem;
    // The closing dash matters: without it, process 12 would also match a directory of process
    // 123.
    EXPECT_EQ(made.filename().string().rfind("tamborel-guest-" + std::to_string(getpid()) + "-", 0),
              0u);
    std::filesystem::remove_all(made);
}
