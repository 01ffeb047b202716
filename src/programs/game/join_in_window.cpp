/*
 * Lets the player type the address of a network game in the window and joins it. joinInWindow
 * loops: it shows the entry as a band of text, keeps the window alive and feeds the keys taken to
 * the entry, until that asks to join or to give up. A join goes through tryJoining, whose callback
 * keeps the window answering while the link is made. A failed try leaves its problem in the entry
 * and typing goes on.
 */
#include "programs/game/join_in_window.hpp"

#include <deque>
#include <string>

#include "around/network/join_entry.hpp"
#include "hosts/sdl/stop_signals.hpp"
#include "links/websocket/meeting_place.hpp"
#include "platform/input/keys.hpp"
#include "platform/screen/screen.hpp"

namespace {

constexpr double LookSeconds = 0.02; // between two looks at the window's keys

// Thrown by the callback to leave joinGame midway; joinInWindow catches it and gives no start.
struct GaveUp {};

void show(SdlHost& window, const net::JoinEntry& entry) {
    const net::EntryLines shown = net::entryLines(entry);
    TextBand band{shown.Lines, shown.CursorLine, shown.CursorColumn, shown.CursorShown};
    // The loop comes here about every 0.02 s; an unchanged band asks for no new showing.
    if (band == window.View.Entry)
        return;
    window.View.Entry = std::move(band);
    window.View.NeedsShowing = true;
}

// The keys the window took since the last look, kept from the game's first frame.
std::deque<std::string> keysTaken(SdlHost& window) {
    std::deque<std::string> keys = std::move(window.KeptKeys);
    // A deque moved from may hold anything, so it is emptied explicitly.
    window.KeptKeys.clear();
    return keys;
}

// The band and the paste go with the entry, whichever way it ends.
struct EntryShown {
    SdlHost& Window;
    explicit EntryShown(SdlHost& window) : Window(window) { Window.TakesPaste = true; }
    ~EntryShown() {
        Window.TakesPaste = false;
        Window.View.Entry = {};
        Window.View.NeedsShowing = true;
        // Keys still waiting were typed for the entry and must not reach the game as play.
        Window.KeptKeys.clear();
    }
    EntryShown(const EntryShown&) = delete;
    EntryShown& operator=(const EntryShown&) = delete;
};

// One try at the address typed; the window answers meanwhile, Escape ends the try and the entry.
net::NetworkStart tryJoining(SdlHost& window, net::JoinEntry& entry, std::string_view version,
                             const Screen& blank) {
    entry.Joining = true;
    entry.Problem.clear();
    // Shown before joinGame starts, since the callback keeps the window alive but does not renew
    // the band.
    show(window, entry);
    const auto meanwhile = [&] {
        window.keepAlive(blank, 0, net::entryTitle(entry));
        for (const std::string& key : keysTaken(window))
            if (key == keys::Escape)
                throw GaveUp{};
    };
    net::NetworkStart start = net::joinGame(net::enteredAddress(entry), version, meanwhile);
    entry.Joining = false;
    entry.Problem = start.Problem;
    return start;
}

} // namespace

std::optional<net::NetworkStart> joinInWindow(SdlHost& window, std::string_view version,
                                              const net::Notice& say) {
    const Screen blank;
    const EntryShown shown(window);
    net::JoinEntry entry;
    try {
        for (;;) {
            show(window, entry);
            window.keepAlive(blank, 0, net::entryTitle(entry));
            net::EntryStep step = net::EntryStep::Typing;
            // Keys behind the one that ends the typing are dropped: keysTaken has already emptied
            // the window's store.
            for (const std::string& key : keysTaken(window))
                if ((step = net::typeInEntry(entry, key)) != net::EntryStep::Typing)
                    break;
            if (step == net::EntryStep::GiveUp)
                return std::nullopt;
            if (step == net::EntryStep::Join) {
                net::NetworkStart start = tryJoining(window, entry, version, blank);
                if (start.Link)
                    return start;
                // The next pass follows without a sleep, with the entry open for another try.
                say(start.Problem);
            } else if (sleepUnlessStopped(window.Signals, LookSeconds)) {
                throw QuitRequested{};
            }
        }
    } catch (const GaveUp&) {
        return std::nullopt;
    }
}
