#pragma once
// The messages two games exchange: small, versioned, each read whole or refused.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

inline constexpr std::uint8_t ProtocolVersion = 2; // 2: the start carries the secret a resume shows
inline constexpr std::size_t MaxMessageBytes = 16 * 1024 + 64; // a file part and its header
inline constexpr std::size_t MaxFilePartBytes = 16 * 1024;
inline constexpr std::size_t MaxKeysPerFrame = 32;
inline constexpr std::size_t MaxKeyBytes = 16;
inline constexpr std::size_t MaxTextBytes = 200;

enum class MessageKind : std::uint8_t {
    Hello = 1, // guest -> host: the game's version (Text)
    Refuse,    // host -> guest: why not (Text)
    Ping,      // host -> guest: Number, answered by Pong with the same Number
    Pong,
    Welcome,  // host -> guest: Number = input delay in frames, StartOfDay, FileSizes, RoundTripMs
    FilePart, // host -> guest: Which file, its next bytes (Text)
    Start,    // host -> guest: the files are sent; frame 0 begins; the game's secret (Text)
    Frame,    // either way: keys taken locally, entering at frame Number
    Check,    // either way: Value = hash of the screen and game time at frame Number
    Bye,      // either way: leaving, and why (Text)
    Resume,   // either way, first on a link that replaces a broken one: the game's secret (Text),
              // the last entry heard from the other (Number)
};

// The two files the guest plays on; a size of -1 says the host has no such file.
enum SharedFile : std::uint8_t { ScoresFile = 0, KeyboardFile = 1 };

struct Message {
    MessageKind Kind = MessageKind::Bye;
    std::uint32_t Number = 0; // frame, ping or delay
    std::uint64_t Value = 0;  // a check's hash
    double StartOfDay = 0;    // seconds since midnight at game time 0
    std::int64_t FileSizes[2] = {-1, -1};
    std::uint16_t RoundTripMs = 0; // the longest round trip the host measured
    std::uint8_t Which = 0;        // the file a part belongs to
    std::string Text;              // version, reason or file bytes
    std::vector<std::string> Keys; // a frame's keys, in the order taken
};

enum class ReadProblem { None, OtherProtocol, Malformed, TooLong };

struct ReadResult {
    std::optional<Message> Read;
    ReadProblem Problem = ReadProblem::None;
};

// A message of this kind with nothing in it.
Message messageOf(MessageKind kind, std::uint32_t number = 0);

std::string encodeMessage(const Message& message);
// Reads one whole message; anything short, long, unknown or with bytes left over is refused.
ReadResult decodeMessage(std::string_view bytes);

} // namespace net
