/*
 * Runs the meeting of two games over a Transport, welcomeGuest on the host's side and joinHost on
 * the guest's. The guest says hello; the host times the link with pings, then sends Welcome, the
 * parts of its files and Start, in that order. The guest keeps no script of its own: it reacts to
 * each message through takeFromHost, which gathers in Joining what has come and refuses what is
 * out of place. A side that cannot go on closes the link through failed.
 */
#include "around/network/handshake.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "around/network/message.hpp"
#include "around/network/room_code.hpp"

namespace net {

namespace {

constexpr int RoundTrips = 4;
// delayForRoundTrip gives no more than this and takeWelcome refuses more; at 60 frames a second it
// is four seconds.
constexpr long LongestDelayFrames = 240;
// score.txt is read up to 16 MiB; the keyboard file is a few lines.
constexpr std::int64_t LongestFileBytes = 16 * 1024 * 1024 + 1024;

// The next message within `seconds`, read; no value when none came or it could not be read.
std::optional<Message> nextMessage(Transport& link, double seconds, std::string& problem) {
    std::string bytes;
    switch (link.receive(bytes, seconds)) {
    case Received::Nothing:
        problem = "The other game did not answer.";
        return std::nullopt;
    case Received::Closed:
        problem = "The other game closed the link.";
        return std::nullopt;
    case Received::Message:
        break;
    }
    ReadResult read = decodeMessage(bytes);
    if (read.Problem == ReadProblem::OtherProtocol)
        problem = "The other game speaks another version of the network messages.";
    else if (!read.Read)
        problem = "The other game sent a message that could not be read.";
    return std::move(read.Read);
}

Meeting failed(Transport& link, std::string problem) {
    link.close();
    return {false, std::move(problem), {}};
}

void sendKind(Transport& link, MessageKind kind, std::uint32_t number = 0) {
    link.send(encodeMessage(messageOf(kind, number)));
}

// False when the link went, or the meeting's time ran out, before the whole file was sent.
bool sendFile(Transport& link, SharedFile which, const std::optional<std::string>& bytes,
              const std::function<bool()>& inTime) {
    if (!bytes)
        return true;
    // An empty file sends no part at all: its size of 0 in the Welcome is enough. The time is
    // checked before each part, so a slow link is given up between parts and not only after the
    // whole file.
    for (std::size_t at = 0; at < bytes->size(); at += MaxFilePartBytes) {
        Message part;
        part.Kind = MessageKind::FilePart;
        part.Which = which;
        part.Text = bytes->substr(at, MaxFilePartBytes);
        if (!inTime() || !link.send(encodeMessage(part)))
            return false;
    }
    return true;
}

// Two room codes: 100 bits; empty when the system gives no random bytes.
std::string drawSecret() {
    const std::optional<std::string> first = newRoomCode(), second = newRoomCode();
    return first && second ? *first + *second : std::string();
}

// A negative size stands for a file the host does not have; 0 is an empty file, which is there.
std::optional<std::string> emptyIfPresent(std::int64_t size) {
    if (size < 0)
        return std::nullopt;
    return std::string();
}

} // namespace

long delayForRoundTrip(double seconds) {
    // One frame is added to the round trip rounded up: 0.12 s is 7.2 frames, so 8 and then 9. The
    // cut at 1e6 keeps the cast to long in range before the clamp: 10 s gives 601 and ends as 240.
    const double frames = std::ceil(std::max(0.0, seconds) * 60) + 1;
    return std::clamp(static_cast<long>(std::min(frames, 1e6)), 1L, LongestDelayFrames);
}

Meeting welcomeGuest(Transport& link, const HostTerms& terms) {
    std::string problem;
    const std::optional<Message> hello = nextMessage(link, terms.HelloPatienceSeconds, problem);
    if (!hello)
        return failed(link, problem);
    if (hello->Kind != MessageKind::Hello)
        return failed(link, "The other game did not say hello.");
    if (hello->Text != terms.Version) {
        Message refuse;
        refuse.Kind = MessageKind::Refuse;
        refuse.Text = "The host plays Tamborel " + std::string(terms.Version) +
                      " and the guest Tamborel " + hello->Text + "; both need the same version.";
        // The guest ends with the same sentence, as takeFromHost hands on the text of a Refuse as
        // its problem.
        link.send(encodeMessage(refuse));
        return failed(link, refuse.Text);
    }
    // The time starts after the hello, so waiting for a guest to come does not use it up.
    const double until = terms.Now() + terms.MeetingSeconds;
    const auto patience = [&] {
        // The wait for one answer shrinks as the end nears: with 30 s in all and 10 s for an
        // answer, a ping sent after 25 s is given 5.
        return std::clamp(until - terms.Now(), 0.0, terms.PatienceSeconds);
    };
    double longest = 0;
    for (int trip = 0; trip < RoundTrips; ++trip) {
        const double sent = terms.Now();
        sendKind(link, MessageKind::Ping, static_cast<std::uint32_t>(trip));
        const std::optional<Message> pong = nextMessage(link, patience(), problem);
        if (!pong)
            return failed(link, problem);
        if (pong->Kind != MessageKind::Pong || pong->Number != static_cast<std::uint32_t>(trip))
            return failed(link, "The other game answered out of turn.");
        // The slowest trip counts, since the delay has to cover the link at its worst and not on
        // average.
        longest = std::max(longest, terms.Now() - sent);
    }
    Meeting meeting{true, {}, {}};
    Session& session = meeting.Agreed;
    session.IsHost = true;
    // takeWelcome refuses a delay above LongestDelayFrames, so MinimumDelayFrames has to stay
    // within it too.
    session.DelayFrames = std::max(terms.MinimumDelayFrames, delayForRoundTrip(longest));
    session.StartOfDay = terms.StartOfDay;
    session.RoundTripSeconds = longest;
    session.Files = terms.Files;
    Message welcome;
    welcome.Kind = MessageKind::Welcome;
    welcome.Number = static_cast<std::uint32_t>(session.DelayFrames);
    welcome.StartOfDay = session.StartOfDay;
    // Cut to 65535 so that it fits the 16 bits of the field. The guest gets whole milliseconds,
    // while the host's session keeps the exact time.
    welcome.RoundTripMs = static_cast<std::uint16_t>(std::min(longest * 1000, 65535.0));
    welcome.FileSizes[ScoresFile] =
        terms.Files.Scores ? static_cast<std::int64_t>(terms.Files.Scores->size()) : -1;
    welcome.FileSizes[KeyboardFile] =
        terms.Files.Keyboard ? static_cast<std::int64_t>(terms.Files.Keyboard->size()) : -1;
    session.Secret = drawSecret();
    Message start = messageOf(MessageKind::Start);
    start.Text = session.Secret;
    const auto inTime = [&] { return terms.Now() < until; };
    // The order matters: takeFilePart needs the sizes from the Welcome, and the guest refuses
    // Start until both files are whole.
    if (!link.send(encodeMessage(welcome)) ||
        !sendFile(link, ScoresFile, terms.Files.Scores, inTime) ||
        !sendFile(link, KeyboardFile, terms.Files.Keyboard, inTime) ||
        !link.send(encodeMessage(start)))
        return failed(link, inTime() ? "The other game stopped taking the host's files."
                                     : "The other game did not take the host's files within " +
                                           std::to_string(static_cast<int>(terms.MeetingSeconds)) +
                                           " seconds.");
    return meeting;
}

namespace {

// What the guest has heard from the host so far.
struct Joining {
    Meeting Result{false, {}, {}};
    // Kept for its file sizes; once it is set, a Ping or a second Welcome is out of place.
    std::optional<Message> Welcome;
};

// A problem when the welcome asks for what this game cannot do.
std::string takeWelcome(Joining& joining, Message& message) {
    if (joining.Welcome)
        return "The host sent a message out of place.";
    if (message.Number < 1 || message.Number > LongestDelayFrames ||
        message.FileSizes[ScoresFile] > LongestFileBytes ||
        message.FileSizes[KeyboardFile] > LongestFileBytes)
        return "The host asked for what this game cannot do.";
    Session& agreed = joining.Result.Agreed;
    agreed.DelayFrames = message.Number;
    agreed.StartOfDay = message.StartOfDay;
    agreed.RoundTripSeconds = message.RoundTripMs / 1000.0;
    agreed.Files.Scores = emptyIfPresent(message.FileSizes[ScoresFile]);
    agreed.Files.Keyboard = emptyIfPresent(message.FileSizes[KeyboardFile]);
    joining.Welcome = std::move(message);
    return {};
}

std::string takeFilePart(Joining& joining, const Message& message) {
    SharedFiles& files = joining.Result.Agreed.Files;
    std::optional<std::string>& file = message.Which == ScoresFile ? files.Scores : files.Keyboard;
    // The sum is tested before the part is added, so a file cannot outgrow its announced size:
    // with 10 bytes announced and 6 held, a part of 5 is refused. So is a part of a file announced
    // as missing.
    if (!joining.Welcome || !file ||
        static_cast<std::int64_t>(file->size() + message.Text.size()) >
            joining.Welcome->FileSizes[message.Which])
        return "The host sent more of a file than it said.";
    *file += message.Text;
    return {};
}

bool filesWhole(const Joining& joining) {
    const auto whole = [&](const std::optional<std::string>& file, SharedFile which) {
        // Apart: with a 32-bit size (the page), -1 would be taken for a size.
        return (file ? static_cast<std::int64_t>(file->size()) : std::int64_t{-1}) ==
               joining.Welcome->FileSizes[which];
    };
    const SharedFiles& files = joining.Result.Agreed.Files;
    // Welcome is tested first because `whole` reads through it.
    return joining.Welcome && whole(files.Scores, ScoresFile) &&
           whole(files.Keyboard, KeyboardFile);
}

// A problem when the message ends the meeting badly; sets Met when it ends it well.
std::string takeFromHost(Transport& link, Joining& joining, Message& message) {
    switch (message.Kind) {
    case MessageKind::Refuse:
        return message.Text;
    case MessageKind::Ping:
        if (joining.Welcome)
            return "The host sent a message out of place.";
        // The number goes back unchanged, as the host compares it with the trip it is timing.
        sendKind(link, MessageKind::Pong, message.Number);
        return {};
    case MessageKind::Welcome:
        return takeWelcome(joining, message);
    case MessageKind::FilePart:
        return takeFilePart(joining, message);
    case MessageKind::Start:
        if (!filesWhole(joining))
            return "The host started before its files had come.";
        joining.Result.Agreed.Secret = message.Text;
        joining.Result.Met = true;
        return {};
    default:
        return "The host sent a message out of place.";
    }
}

} // namespace

Meeting joinHost(Transport& link, std::string_view version, double patienceSeconds) {
    Message hello;
    hello.Kind = MessageKind::Hello;
    hello.Text = std::string(version);
    if (!link.send(encodeMessage(hello)))
        return failed(link, "The host closed the link.");
    Joining joining;
    std::string problem;
    while (!joining.Result.Met) {
        // The patience is for each message, not for the whole meeting: it starts anew after every
        // message taken.
        std::optional<Message> message = nextMessage(link, patienceSeconds, problem);
        if (!message)
            return failed(link, problem);
        problem = takeFromHost(link, joining, *message);
        if (!problem.empty())
            return failed(link, problem);
    }
    return joining.Result;
}

} // namespace net
