/*
 * Turns the program's arguments into a LaunchOptions and writes the help and version texts. One
 * table, Options, serves both: parseCommandLine looks an argument up in it and calls the row's
 * setter, while helpText walks the same rows in order. Setters return nothing and report a fault
 * by filling options.Error, which the parser checks after each option and stops on. A caller must
 * therefore test Error before it uses the other fields, which may be half set.
 */
#include "launch/command_line.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

// --record and --replay: one file, and not both.
void setReplayFile(LaunchOptions& options, std::string_view file, bool record) {
    // The file is checked against the other option's field, not its own: --record a --record b is
    // accepted and b stands, while --record a --replay b is an error and leaves ReplayFile empty.
    if (file.empty())
        options.Error = record ? "--record needs FILE" : "--replay needs FILE";
    else if (!(record ? options.ReplayFile : options.RecordFile).empty())
        options.Error = "--record and --replay cannot be given together";
    else
        (record ? options.RecordFile : options.ReplayFile) = file;
}

// One option: its name, the name of its value (empty when it takes none), what it does, and
// how it sets the options. A new option is one more row.
struct OptionRow {
    std::string_view Name;
    // A leading '[' is more than help text: parseCommandLine reads it as leave to omit the value.
    // Other text that is not empty makes the value required, so rewording this column can change
    // how an option is read.
    std::string_view Value;
    std::string_view Help;
    // A plain function pointer, so a row's lambda must capture nothing.
    void (*Set)(LaunchOptions& options, std::string_view value);
    std::string (*Choices)() = nullptr; // said after Help, where the choices come from a list
    // Called when no value was given at all. Where it is null, Set gets an empty value instead, as
    // --host does.
    void (*SetWithout)(LaunchOptions& options) = nullptr; // a value in brackets left out
};

void setPartner(LaunchOptions& options, std::string_view value) {
    // Both flags are assigned each time, so a later --partner replaces an earlier one: red and
    // then purple leaves only purple. An unknown word leaves both false, which is how the fault is
    // noticed.
    options.PartnerRed = value == "red" || value == "both";
    options.PartnerPurple = value == "purple" || value == "both";
    if (!options.PartnerRed && !options.PartnerPurple)
        options.Error = "--partner takes red, purple or both, not '" + std::string(value) + "'";
}

void setStrength(LaunchOptions& options, std::string_view value) {
    if (const std::optional<Strength> strength = strengthNamed(value))
        options.PartnerStrength = *strength;
    else
        options.Error =
            "--strength takes " + strengthChoices(false) + ", not '" + std::string(value) + "'";
}

// A number of frames from 0 to `most` for the option `name`.
int framesOf(LaunchOptions& options, std::string_view name, std::string_view value, int most) {
    // Stays -1 when from_chars finds no number or one too large for an int.
    int frames = -1;
    const auto [end, failure] = std::from_chars(value.begin(), value.end(), frames);
    // The whole text must be the number: "15" passes, "15x" stops before its end, and "+15" is not
    // read at all, since from_chars takes no plus sign. "-3" is read and then fails the range. The
    // number is returned even on a fault, so Error is what counts.
    if (failure != std::errc() || end != value.end() || frames < 0 || frames > most)
        options.Error = std::string(name) + " takes a number of frames from 0 to " +
                        std::to_string(most) + ", not '" + std::string(value) + "'";
    return frames;
}

// "PORT", "ADDRESS:PORT" or "[IPV6]:PORT".
void setHost(LaunchOptions& options, std::string_view value) {
    options.HostGame = true;
    std::string_view portText = value;
    // Splits at the last colon, because an IPv6 address has colons of its own: "[::1]:7420" gives
    // "[::1]" and "7420", and the brackets then come off. A bare "::1" splits into ":" and "1";
    // the colon left in the address betrays the missing brackets, and emptying it makes the check
    // below refuse it, as it does ":7420".
    if (const std::size_t colon = value.rfind(':'); colon != std::string_view::npos) {
        std::string_view address = value.substr(0, colon);
        portText = value.substr(colon + 1);
        if (address.starts_with('[') && address.ends_with(']'))
            address = address.substr(1, address.size() - 2);
        else if (address.find(':') != std::string_view::npos)
            address = {}; // an IPv6 address goes in brackets
        options.HostAddress = address;
        if (address.empty()) {
            options.Error = "--host takes PORT or ADDRESS:PORT (an IPv6 address in brackets, "
                            "[::1]:7420), not '" +
                            std::string(value) + "'";
            return;
        }
    }
    // Wider than HostPort, so that 70000 is refused by the range check rather than narrowed to
    // 4464 unseen.
    unsigned port = 0;
    const auto [end, failure] = std::from_chars(portText.begin(), portText.end(), port);
    // An empty value is a plain --host: it skips this check and leaves port 0, the mark for the
    // usual port. A typed 0 is refused.
    if (!value.empty() &&
        (failure != std::errc() || end != portText.end() || port < 1 || port > 65535))
        options.Error = "--host takes a port from 1 to 65535, not '" + std::string(value) + "'";
    options.HostPort = static_cast<unsigned short>(port);
    // Tested here and in setJoin, since either option may come first and only the second one can
    // see the clash.
    if (options.JoinGame)
        options.Error = "--host and --join cannot go together";
}

void setJoin(LaunchOptions& options, std::string_view address) {
    options.JoinGame = true;
    options.JoinAddress = address;
    if (options.HostGame)
        options.Error = "--host and --join cannot go together";
}

// The order of the rows is the order of the help text.
constexpr OptionRow Options[] = {
    {"--help", "", "show this text and end",
     [](LaunchOptions& options, std::string_view) { options.ShowHelp = true; }},
    {"--version", "", "show the version and end",
     [](LaunchOptions& options, std::string_view) { options.ShowVersion = true; }},
    {"--dir", "DIRECTORY", "keep the scores, keys and pictures in DIRECTORY",
     [](LaunchOptions& options, std::string_view value) {
         if (value.empty())
             options.Error = "--dir needs a DIRECTORY that is not empty";
         options.Directory = value;
     }},
    {"--record", "FILE", "play as usual and save the run as a replay in FILE",
     [](LaunchOptions& options, std::string_view file) { setReplayFile(options, file, true); }},
    {"--replay", "FILE", "play back the replay in FILE (Space pauses, Escape ends)",
     [](LaunchOptions& options, std::string_view file) { setReplayFile(options, file, false); }},
    {"--partner", "COLOUR", "the computer plays red, purple or both", setPartner},
    {"--strength", "NAME", "the computer partner: ", setStrength,
     [] { return strengthChoices(true); }},
    {"--host", "[[ADDRESS:]PORT]",
     "wait for a friend to join over the network, listening on every address of this machine "
     "(IPv4 and IPv6) or on ADDRESS only; the friend needs the code it shows",
     setHost},
    {"--join", "[ADDRESS]",
     "play in a friend's game at ADDRESS (HOST:PORT/CODE, as the host gave it); without "
     "ADDRESS the window asks for it",
     [](LaunchOptions& options, std::string_view value) {
         // "--join=" or an empty argument comes here and ends in an error, while a bare --join
         // goes through SetWithout and leaves the address empty.
         setJoin(options, value);
         if (value.empty())
             options.Error = "--join needs an address";
     },
     nullptr, [](LaunchOptions& options) { setJoin(options, {}); }},
    {"--submit", "URL FILE", "send the replay FILE to the world table at URL, show its ranks",
     [](LaunchOptions& options, std::string_view value) {
         // Only the URL arrives as this option's value, though the help names two; a filled
         // SubmitUrl makes parseCommandLine look for the file.
         options.SubmitUrl = value;
         if (value.empty())
             options.Error = "--submit needs a URL";
     }},
    {"--today", "URL", "play the day's game of the world table at URL (same pieces for all)",
     [](LaunchOptions& options, std::string_view value) {
         options.TodayUrl = value;
         if (value.empty())
             options.Error = "--today needs a URL";
     }},
    {"--relay", "ADDRESS", "with --host: meet through the relay at ADDRESS (HOST:PORT)",
     [](LaunchOptions& options, std::string_view value) {
         options.RelayAddress = value;
         if (value.empty())
             options.Error = "--relay needs an address";
     }},
    {"--rollback-frames", "N", "play up to N frames ahead of the friend's keys (15)",
     [](LaunchOptions& options, std::string_view value) {
         options.RollbackFrames = framesOf(options, "--rollback-frames", value, 60);
     }},
    {"--input-delay", "N", "your own keys in play after N frames (1)",
     [](LaunchOptions& options, std::string_view value) {
         options.InputDelayFrames = framesOf(options, "--input-delay", value, 8);
     }},
};

// Names must match in full. The pointer leads into the static table, so it stays valid.
const OptionRow* findOption(std::string_view name) {
    for (const OptionRow& row : Options)
        if (row.Name == name)
            return &row;
    return nullptr;
}

} // namespace

LaunchOptions parseCommandLine(std::span<const char* const> arguments) {
    LaunchOptions options;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        std::string_view argument = arguments[at];
        std::string_view value;
        // --submit's second value, the replay file.
        if (!options.SubmitUrl.empty() && options.SubmitFile.empty() &&
            !argument.starts_with('-')) {
            // The file need not follow the URL directly: in "--submit URL --dir D FILE", D is
            // taken as the value of --dir and FILE ends up here. Once it is set, a further bare
            // word is looked up as an option and refused as unknown.
            options.SubmitFile = argument;
            continue;
        }
        bool valueGiven = false;
        // --name=value as well as --name value.
        if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
            // Split at the first '=', so the value may hold others: "--dir=a=b" gives "--dir" and
            // "a=b". The value is cut out first, since the next line shortens the argument.
            value = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
            valueGiven = true;
        }
        const OptionRow* row = findOption(argument);
        if (!row) {
            options.Error = "unknown option '" + std::string(argument) + "'; try --help";
            return options;
        }
        if (row->Value.empty() && valueGiven) {
            options.Error = std::string(argument) + " takes no value";
            return options;
        }
        // A value in brackets may be left out.
        const bool mayGoWithout = row->Value.starts_with('[');
        // "--host 7420" takes the next argument as its value; "--host --partner red" leaves
        // --partner for the next round.
        if (mayGoWithout && !valueGiven && at + 1 < arguments.size() &&
            !std::string_view(arguments[at + 1]).starts_with('-')) {
            value = arguments[++at];
            valueGiven = true;
        }
        if (!row->Value.empty() && !valueGiven && !mayGoWithout) {
            if (at + 1 >= arguments.size()) {
                options.Error = std::string(argument) + " needs " + std::string(row->Value);
                return options;
            }
            // A required value is taken whatever it starts with, so after --dir even "--help"
            // names a directory. Stepping `at` keeps it from being read again as an option.
            value = arguments[++at];
        }
        if (mayGoWithout && !valueGiven && row->SetWithout)
            row->SetWithout(options);
        else
            row->Set(options, value);
        // The first fault ends the reading, so its message is not overwritten by a later one.
        if (!options.Error.empty())
            return options;
    }
    // Can only be told at the end, since the file may come after other options.
    if (!options.SubmitUrl.empty() && options.SubmitFile.empty())
        options.Error = "--submit needs a URL and a FILE";
    return options;
}

std::string helpText(std::string_view directory) {
    std::string text = "Usage: tamborel [OPTION]...\n"
                       "A one-screen action puzzle game for one or two players.\n";
    text += directory.empty()
                ? "Without options it starts in a window, its files in the current directory.\n\n"
                : "It starts in a window, its files in " + std::string(directory) + ".\n\n";
    for (const OptionRow& row : Options) {
        std::string left = "  " + std::string(row.Name);
        if (!row.Value.empty())
            left += " " + std::string(row.Value);
        // Pads to column 24, but leaves at least two spaces: "  --dir DIRECTORY" is 17 long and
        // becomes 24, while the --host row is 25 long and becomes 27, its help starting further
        // right.
        left.resize(std::max<std::size_t>(left.size() + 2, 24), ' ');
        text += left + std::string(row.Help) + (row.Choices ? row.Choices() : "") + "\n";
    }
    return text;
}

std::string versionText() {
    // TAMBOREL_VERSION has to be a string literal, as it is joined to its neighbours at compile
    // time.
    return "tamborel " TAMBOREL_VERSION "\n";
}
