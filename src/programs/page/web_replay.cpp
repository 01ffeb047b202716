#include "programs/page/web_replay.hpp"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "around/network/going_alone.hpp"
#include "around/network/rollback_host.hpp"
#include "around/partner/partner_host.hpp"
#include "around/replay/day_clock_host.hpp"
#include "around/replay/playback_host.hpp"
#include "around/replay/recording_host.hpp"
#include "around/replay/replay_files.hpp"
#include "flow/start_up.hpp"
#include "hosts/web/web_host.hpp"
#include "programs/page/web_network.hpp"
#include "programs/page/web_scores.hpp"
#include "rules/game.hpp"

namespace {

// The replay the page was loaded to play (replay_page.js), one byte a character; -1: none.
EM_JS(double, replayToPlayLength, (), {
    const text = Module['tamborelReplayToPlay'];
    return typeof text == 'string' ? text.length : -1;
});
EM_JS(void, takeReplayToPlay, (char* into), {
    const text = Module['tamborelReplayToPlay'];
    Module['tamborelReplayToPlay'] = null;
    for (let at = 0; at < text.length; ++at)
        HEAPU8[into + at] = text.charCodeAt(at) & 255;
});
EM_JS(void, tellMostReplayBytes, (double bytes), { Module['tamborelMostReplayBytes'] = bytes; });
EM_JS(void, tellReplayRefused, (const char* reason),
      { Module['tamborelReplayRefused'](UTF8ToString(reason)); });
EM_JS(void, tellReplayPlaying, (), { Module['tamborelReplayPlaying'](); });
// The guest plays on alone: the page's storage is the game's again (network_page.js).
EM_JS(void, tellPlayingAlone, (), { Module['tamborelNetworkAlone'](); });

// The page's ?strength=NAME, one of the partner's strengths; the default otherwise. A name
// longer than any strength's is cut short, and then none.
EM_JS(void, takeAskedStrength, (char* into, int size),
      { stringToUTF8(new URLSearchParams(location.search).get('strength') || "", into, size); });

Strength pageStrength() {
    std::array<char, 16> asked{};
    takeAskedStrength(asked.data(), static_cast<int>(asked.size()));
    return strengthNamed(asked.data()).value_or(DefaultStrength);
}

// The page's control gives a colour to the computer or back to the person, at any time; the
// colours it ever gave are noted in `played`, when there is one.
void followPartnerControl(WebHost& page, PartnerHost& partners, const Game& game, int* played) {
    page.PartnersWanted = [&partners, &game, played, strength = pageStrength()](int colours) {
        for (const Player colour : {Red, Purple}) {
            const bool wanted = (colours & (1 << colour)) != 0;
            const bool playing =
                std::any_of(partners.Partners.begin(), partners.Partners.end(),
                            [colour](const auto& partner) { return partner->Colour == colour; });
            if (wanted && !playing) {
                addPartner(partners, colour, strength, bindingTexts(game.Bindings));
                if (played)
                    *played |= colour == Red ? ComputerRed : ComputerPurple;
            } else if (!wanted && playing)
                removePartner(partners, colour);
        }
    };
}

// `partners`, when there are any, stand between the page and `host`; `prepare` sees the game
// before it begins; `sharing` stands for the page's storage when given.
void runGame(Host& host, WebHost& page, PartnerHost* partners, const std::filesystem::path& files,
             int* played = nullptr, const std::function<void(Game&)>& prepare = {},
             FileSharing* sharing = nullptr) {
    Game game{host};
    if (prepare)
        prepare(game);
    page.Pads.Keys.Bindings = bindingTexts(game.Bindings); // gamepads type the bindings
    page.QuitKey = &game.Bindings.quitKey;                 // the keys line shows it too
    if (partners)
        followPartnerControl(page, *partners, game, played);
    game.File.Directory = files;
    game.File.Sharing = sharing ? sharing : &page.Storage;
    runProgram(game);
}

// A guest going on alone keeps the rest of the game's score in the page's own storage, in `own`.
void keepScoresOnPageWhenAlone(net::RollbackHost& lockstep, Game& game,
                               const std::filesystem::path& own) {
    net::keepScoresAtHomeWhenAlone(
        lockstep, game.File, own,
        "The rest of this game is yours: its score is kept on this page.");
    lockstep.WentAlone = [storeAgain = std::move(lockstep.WentAlone)] {
        tellPlayingAlone();
        return storeAgain();
    };
}

// The page, under the partners, under the other player's keys when there is one, under the
// day's clock for today's game, under the recording: as on the desktop. `own` is where the
// page's own files are. With a world table, a game of the page alone may be sent to it.
void record(WebHost& page, const std::filesystem::path& files, const std::filesystem::path& own,
            net::NetworkStart& together) {
    RecordingStart start = startRecording(files);
    PartnerHost partners(page); // the recording keeps the keys the computer typed
    std::optional<net::RollbackHost> withFriend;
    if (together.Link)
        withFriend.emplace(partners, std::move(together.Link), together.Agreed, net::PlayAhead{},
                           pageNotice());
    if (withFriend)
        withFriend->Again = std::move(together.Again);
    Host& shared = withFriend ? static_cast<Host&>(*withFriend) : partners;
    const bool table = !withFriend && start.Error.empty() && worldTableWanted();
    std::optional<DayClockHost> day;
    if (table)
        if (const std::optional<long long> clockMs = todaysClockOnPage())
            day.emplace(shared, *clockMs);
    ScoreLineNotes notes(page.Storage);
    RecordingHost host(day ? static_cast<Host&>(*day) : shared);
    host.Run = std::move(start.Run);
    if (start.Error.empty())
        page.ReplaySoFar = [&host] { return replayText(host.Run); };
    else
        tellReplayRefused(("No replay can be saved: " + start.Error + ".").c_str());
    runGame(
        host, page, &partners, files, &host.Run.ComputerColours,
        [&](Game& game) {
            if (withFriend && !together.GuestDirectory.empty())
                keepScoresOnPageWhenAlone(*withFriend, game, own);
        },
        table ? &notes : nullptr);
    page.ReplaySoFar = {};
    if (table)
        keepRunForTable(replayText(host.Run));
    if (withFriend) {
        withFriend->WentAlone = {};
        net::partWell(*withFriend);
    }
}

std::string replayToPlay() {
    const double length = replayToPlayLength();
    if (length < 0 || length > static_cast<double>(MostReplayBytes))
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    takeReplayToPlay(text.data());
    return text;
}

} // namespace

void runOnPage(WebHost& page, const std::filesystem::path& files) {
    tellMostReplayBytes(static_cast<double>(MostReplayBytes));
    const std::string text = replayToPlay();
    if (text.empty()) {
        // A guest plays on the host's files, copied into memory, and never on the page's own.
        net::NetworkStart together = meetOnPage(gameVersion(), files);
        record(page, together.GuestDirectory.empty() ? files : together.GuestDirectory, files,
               together);
        net::forgetGuestFiles(together);
        return;
    }
    ReplayReading reading = readReplayText(text, gameVersion());
    const PlaybackDirectory copies(reading.Run);
    if (reading.Error.empty() && copies.Path.empty())
        reading.Error = "no directory in memory could be made for its files";
    if (!reading.Error.empty()) {
        tellReplayRefused(("The replay cannot be played: " + reading.Error + ".").c_str());
        net::NetworkStart alone;
        record(page, files, files, alone);
        return;
    }
    PlaybackHost host(page, std::move(reading.Run));
    tellReplayPlaying();
    runGame(host, page, nullptr, copies.Path);
}
