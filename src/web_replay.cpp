#include "web_replay.hpp"

#include <emscripten.h>

#include <algorithm>
#include <optional>
#include <string>

#include "flow/start_up.hpp"
#include "hosts/network/rollback_host.hpp"
#include "hosts/replay/playback_host.hpp"
#include "hosts/replay/recording_host.hpp"
#include "hosts/replay/replay_files.hpp"
#include "hosts/web/web_host.hpp"
#include "partner/partner_host.hpp"
#include "play/game.hpp"
#include "web_network.hpp"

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

// The page's control gives a colour to the computer or back to the person, at any time.
void followPartnerControl(WebHost& page, PartnerHost& partners, const Game& game) {
    page.PartnersWanted = [&partners, &game](int colours) {
        for (const Player colour : {Red, Purple}) {
            const bool wanted = (colours & (1 << colour)) != 0;
            const bool playing =
                std::any_of(partners.Partners.begin(), partners.Partners.end(),
                            [colour](const auto& partner) { return partner->Colour == colour; });
            if (wanted && !playing)
                addPartner(partners, colour, Steady, bindingTexts(game.Bindings));
            else if (!wanted && playing)
                removePartner(partners, colour);
        }
    };
}

// `partners`, when there are any, stand between the page and `host`.
void runGame(Host& host, WebHost& page, PartnerHost* partners, const std::filesystem::path& files) {
    Game game{host};
    page.Pads.Keys.Bindings = bindingTexts(game.Bindings); // gamepads type the bindings
    page.QuitKey = &game.Bindings.quitKey;                 // the keys line shows it too
    if (partners)
        followPartnerControl(page, *partners, game);
    game.File.Directory = files;
    runProgram(game);
}

// The page, under the partners, under the other player's keys when there is one, under the
// recording: as on the desktop.
void record(WebHost& page, const std::filesystem::path& files, net::NetworkStart& together) {
    RecordingStart start = startRecording(files);
    PartnerHost partners(page); // the recording keeps the keys the computer typed
    std::optional<net::RollbackHost> withFriend;
    if (together.Link)
        withFriend.emplace(partners, std::move(together.Link), together.Agreed, net::PlayAhead{},
                           pageNotice());
    RecordingHost host(withFriend ? static_cast<Host&>(*withFriend) : partners);
    host.Run = std::move(start.Run);
    if (start.Error.empty())
        page.ReplaySoFar = [&host] { return replayText(host.Run); };
    else
        tellReplayRefused(("No replay can be saved: " + start.Error + ".").c_str());
    runGame(host, page, &partners, files);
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
        record(page, together.GuestDirectory.empty() ? files : together.GuestDirectory, together);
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
        record(page, files, alone);
        return;
    }
    PlaybackHost host(page, std::move(reading.Run));
    tellReplayPlaying();
    runGame(host, page, nullptr, copies.Path);
}
