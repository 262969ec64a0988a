/*
 * Turns the command line into an Options value by way of one static table, which also supplies the
 * help text. ParseOptions finds the row for an argument, works out whether its value is inline or
 * in the next argument, and hands it to the row's callback, which checks it and sets a field. A
 * callback reports bad input without the flag's name; ParseOptions adds the name and stops at the
 * first failure. The server address is resolved only after the loop, because the outcome depends
 * on two flags. UsageText walks the same rows, so a new row is both accepted and listed.
 */
#include "app/options.h"

#include "engine/platform/application.h"
#include "src/support/text_table.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace lg {
namespace {

// Both bounds are inclusive. *out is written only on success, so the caller's earlier value
// survives bad input.
Status ParseInt(std::string_view text, int min, int max, int* out) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // from_chars stops at the first character it cannot use and still reports success, so p != end
    // is what refuses "30fps". It skips no leading spaces and takes no '+'; an empty text or a
    // number too large for int shows up in ec.
    if (ec != std::errc() || p != end || v < min || v > max)
        return Status::Fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                            ", got '" + std::string(text) + "'");
    *out = v;
    return Status::Ok();
}

// Refuses "" because an empty string in these Options fields means the flag was not given.
// "--data-dir=" therefore fails instead of quietly selecting the default.
Status NonEmpty(std::string_view text, std::string* out) {
    if (text.empty()) return Status::Fail("expected a value");
    *out = std::string(text);
    return Status::Ok();
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Reads one dotted part per turn and keeps the first number for the final test. Short forms fail
// on the count: "127.1" leaves the loop with parts at 2.
bool IsLoopbackIpv4(std::string_view host) {
    int parts = 0;
    int first = -1;
    while (parts < 4) {
        const std::size_t dot = host.find('.');
        const std::string_view part = host.substr(0, dot);
        int v = -1;
        auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // A host name such as "localhost" ends here, since from_chars finds no digits in it. An
        // empty part, as in "127..0.1", is refused as well.
        if (part.empty() || part.size() > 3 || ec != std::errc() || p != part.data() + part.size() || v > 255)
            return false;
        if (parts == 0) first = v;
        ++parts;
        // Without this break, npos + 1 would wrap to 0 and remove_prefix would take nothing off,
        // so a lone "127" would be read four times and pass as four parts.
        if (dot == std::string_view::npos) break;
        host.remove_prefix(dot + 1);
    }
    return parts == 4 && host.find('.') == std::string_view::npos && first == 127;
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
    // Host names do not depend on case, so "LocalHost" has to match too.
    const std::string h = Lower(host);
    return h == "localhost" || h == "::1" || IsLoopbackIpv4(h);
}

Result<ServerAddress> ResolveServerAddress(std::string_view given, bool allowInsecureHttp) {
    using R = Result<ServerAddress>;
    std::string url(given);
    std::string scheme = "https";
    if (const std::size_t sep = url.find("://"); sep != std::string::npos) {
        scheme = Lower(url.substr(0, sep));
        url = url.substr(sep + 3);
    }
    if (scheme != "http" && scheme != "https")
        return R::Fail("expected an http or https address, got '" + std::string(given) + "'");
    // The authority ends at the path; a user part before '@' is not part of the host.
    std::string authority = url.substr(0, url.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    std::string host;
    // An IPv6 address contains colons, so it must be taken from its brackets before any split at
    // ':'. "[::1]:8080" gives "::1", the form IsLoopbackHost compares with.
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos) return R::Fail("unclosed '[' in '" + std::string(given) + "'");
        host = authority.substr(1, close - 1);
    } else {
        // Drops the port. With no ':' find returns npos and substr keeps the whole authority.
        host = authority.substr(0, authority.find(':'));
    }
    if (host.empty()) return R::Fail("no host in '" + std::string(given) + "'");
    ServerAddress out;
    out.url = scheme + "://" + url;
    // The order decides the transport text: https never consults the flag, and a loopback host is
    // reported as such even when allowInsecureHttp is set.
    if (scheme == "https") {
        out.transport = "https";
    } else if (IsLoopbackHost(host)) {
        out.transport = "plain http on loopback";
    } else if (allowInsecureHttp) {
        out.transport = "plain http (--allow-insecure-http)";
    } else {
        return R::Fail("plain http is only for loopback addresses; use https://" + url +
                       " or add --allow-insecure-http");
    }
    return out;
}

// Built on the first call and kept until the program ends, so ParseOptions can hold pointers to
// its rows. The names and help are string_views and must refer to text that lives as long, as the
// literals here do.
const std::vector<OptionSpec>& OptionTable() {
    static const std::vector<OptionSpec> table = {
        {"--help", "", "Print this help and exit.", [](Options& o, std::string_view) {
             o.help = true;
             return Status::Ok();
         }},
        {"--window", "WxH", "Window size in pixels (default 540x960).", [](Options& o, std::string_view v) {
             const auto x = v.find('x');
             if (x == std::string_view::npos) return Status::Fail("expected WIDTHxHEIGHT, got '" + std::string(v) + "'");
             // Both sides go into locals first, so a bad height does not leave a new width behind
             // in the options. The split is at the first 'x', so in "540x960x2" the height text is
             // "960x2", which ParseInt refuses.
             int w = 0, h = 0;
             if (auto s = ParseInt(v.substr(0, x), 64, Application::kMaxWindowSide, &w); !s.ok()) return s;
             if (auto s = ParseInt(v.substr(x + 1), 64, Application::kMaxWindowSide, &h); !s.ok()) return s;
             o.windowWidth = w;
             o.windowHeight = h;
             return Status::Ok();
         }},
        {"--data-dir", "DIR", "Folder for the save file and preferences (default: XDG data home/lumigrid).",
         [](Options& o, std::string_view v) { return NonEmpty(v, &o.dataDir); }},
        {"--content-dir", "DIR", "Folder of game.json, words, levels, images and sounds.",
         [](Options& o, std::string_view v) { return NonEmpty(v, &o.contentDir); }},
        {"--screenshot", "FILE.png", "Render offscreen (or in the window when there is a display), write the "
                                     "last frame as a PNG and exit.",
         [](Options& o, std::string_view v) { return NonEmpty(v, &o.screenshotPath); }},
        {"--frames", "N", "Frames to run (fixed 1/60 s steps with --screenshot; default 30 there). Without "
                          "--screenshot the game quits after N frames.",
         [](Options& o, std::string_view v) { return ParseInt(v, 1, 1000000, &o.frames); }},
        {"--fixed-step", "", "Step the game 1/60 s per frame whatever the clock says, so a run plays the same on a slow "
                             "machine (the window still shows at most 60 frames a second).",
         [](Options& o, std::string_view) {
             o.fixedStep = true;
             return Status::Ok();
         }},
        {"--server", "URL", "Game server address (default: the embedded local server). A bare host is reached "
                            "over https; plain http:// only on loopback or with --allow-insecure-http.",
         [](Options& o, std::string_view v) { return NonEmpty(v, &o.serverUrl); }},
        {"--allow-insecure-http", "", "Let --server use plain http:// to a host other than this machine (the "
                                      "player's record then crosses the network unprotected).",
         [](Options& o, std::string_view) {
             o.allowInsecureHttp = true;
             return Status::Ok();
         }},
        {"--ads-local", "", "Serve reward ads from a local test ad network (for development and tests): an ad "
                            "loads after a moment and plays as a placeholder card for a few seconds.",
         [](Options& o, std::string_view) {
             o.adsLocal = true;
             return Status::Ok();
         }},
        {"--ads-region-host", "URL", "Address of the ad network's region lookup, asked whether the player is in the "
                                     "EEA before ads are consented to (default: the ads settings' host, none shipped).",
         [](Options& o, std::string_view v) {
             // The reply decides whether consent is asked, so it is not taken over plain http from
             // anywhere but this machine.
             // The host itself must be this machine: "http://127.0.0.1.example.com" is not.
             const auto address = ResolveServerAddress(v, false);
             // Passing false keeps --allow-insecure-http from loosening this check. The prefix
             // test is needed besides ok(), because a bare "example.com" resolves to https and yet
             // is refused here: the value is stored as typed and must carry its own scheme.
             const bool loopback = v.starts_with("http://") && address.ok();
             if (!v.starts_with("https://") && !loopback)
                 return Status::Fail("expected an https:// address (http:// only on this machine), got '" +
                                     std::string(v) + "'");
             o.adsRegionHost = std::string(v);
             return Status::Ok();
         }},
        {"--scene", "NAME", "Scene to start with: game (the default) or game_screen (the level preview of --level).",
         [](Options& o, std::string_view v) { return NonEmpty(v, &o.scene); }},
        {"--offscreen", "", "Never open a window; draw with the software renderer.", [](Options& o, std::string_view) {
             o.offscreen = true;
             return Status::Ok();
         }},
        {"--mute", "", "Do not open the sound device.", [](Options& o, std::string_view) {
             o.mute = true;
             return Status::Ok();
         }},
        {"--log-debug", "", "Also write debug lines to the log, such as each sound the game plays (so a tester can "
                            "see that sound works without hearing it).",
         [](Options& o, std::string_view) {
             o.logDebug = true;
             return Status::Ok();
         }},
        {"--level", "FILE", "Open a level file (a board record) straight on the game screen.",
         [](Options& o, std::string_view v) { return NonEmpty(v, &o.levelFile); }},
        {"--play", "CODE", "Open the board of a code (or of a link with #play=CODE) once the game has started; a "
                           "refused code is reported and the home screen shows.",
         [](Options& o, std::string_view v) {
             // Counts bytes, and exactly 4096 still passes.
             if (v.size() > 4096) return Status::Fail("the code is too long");
             return NonEmpty(v, &o.playCode);
         }},
        {"--language", "CODE",
         "Play in this language and keep it, as the settings popup does: en, de, es, fr, pl or ru (default: the one "
         "chosen before, else the system's).",
         [](Options& o, std::string_view v) {
             // The codes are written out by hand in this message and in the help above, so both
             // need an edit when TextTable gains a language.
             if (!TextTable::Find(v)) return Status::Fail("expected one of en, de, es, fr, pl, ru, got '" + std::string(v) + "'");
             o.language = std::string(v);
             return Status::Ok();
         }},
        {"--autoplay", "", "Play by itself: tap the category to play, its level in the list, find every word by dragging across it (about one a second) and tap Next on the level completed popup, level after level; with --level, find the words of that board.",
         [](Options& o, std::string_view) {
             o.autoplay = true;
             return Status::Ok();
         }},
        {"--guide", "", "Show the first-level guide (the hand along the first word, the line on the hints) even with --autoplay, which leaves it out.",
         [](Options& o, std::string_view) {
             o.guide = true;
             return Status::Ok();
         }},
        {"--social-local", "NAME[,PICTURE_URL]",
         "For development and tests: offer a social login through a local test provider that logs in as NAME with the "
         "profile picture at PICTURE_URL (https, or http on a loopback host; a path starting with / is on the game "
         "server). Without it no social network is set up and no login is offered.",
         [](Options& o, std::string_view v) {
             // A leading ',' means a picture address with no name before it.
             if (v.empty() || v.front() == ',') return Status::Fail("expected a name");
             o.socialLocal = std::string(v);
             return Status::Ok();
         }},
    };
    return table;
}

Result<Options> ParseOptions(int argc, const char* const* argv) {
    Options o;
    // Starts at 1 because argv[0] is the program's name. A value flag given twice keeps the last
    // value, and --help does not end the loop, so a bad flag after it still fails.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view value;
        bool inlineValue = false;
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const OptionSpec* option = nullptr;
        for (const OptionSpec& s : OptionTable()) {
            if (s.name == arg) option = &s;
        }
        if (!option) return Result<Options>::Fail("unknown option '" + std::string(argv[i]) + "'");
        // inlineValue is tracked apart from value because an inline value can be empty: "--mute="
        // must be refused as a switch with a value, and "--data-dir=" must not take the next
        // argument instead.
        if (option->valueName.empty()) {
            if (inlineValue) return Result<Options>::Fail(std::string(option->name) + " takes no value");
        } else if (!inlineValue) {
            if (i + 1 >= argc) return Result<Options>::Fail(std::string(option->name) + " needs " + std::string(option->valueName));
            // Moves i past the value, so the loop does not read it as a flag.
            value = argv[++i];
        }
        if (auto st = option->apply(o, value); !st.ok()) return Result<Options>::Fail(std::string(option->name) + ": " + st.error());
    }
    // ParseInt refuses 0 for --frames, so 0 here can only mean that the flag was not given. An
    // explicit "--frames 5" is kept.
    if (!o.screenshotPath.empty() && o.frames == 0) o.frames = 30;
    // Checked after every flag is read: --allow-insecure-http may come after --server.
    if (!o.serverUrl.empty()) {
        auto address = ResolveServerAddress(o.serverUrl, o.allowInsecureHttp);
        if (!address.ok()) return Result<Options>::Fail("--server: " + address.error());
        // From here on serverUrl has a scheme even when a bare host was typed.
        o.serverUrl = address->url;
        o.serverTransport = address->transport;
    }
    return o;
}

std::string UsageText() {
    std::string out = "Usage: lumigrid [options]\n\nLumigrid, a word-search puzzle game.\n\nOptions:\n";
    for (const OptionSpec& s : OptionTable()) {
        std::string left = "  " + std::string(s.name);
        if (!s.valueName.empty()) left += " " + std::string(s.valueName);
        // Help starts at column 26. "  --window WxH" is 14 characters and gets 12 spaces; "
        // --social-local NAME[,PICTURE_URL]" is 35, so its help moves to a padded line below. The
        // length test must come first, since resize would cut a longer text.
        if (left.size() < 26) left.resize(26, ' ');
        else left += "\n" + std::string(26, ' ');
        out += left + std::string(s.help) + "\n";
    }
    return out;
}

}  // namespace lg
