/*
 * Turns a command line and an optional JSON config file into one ServerSettings value, and prints
 * the matching help text. A single table of options drives all three: each entry knows its name,
 * its allowed range and how to write and print its setting. Parse first collects and checks the
 * flag names, then lays the config files over the defaults, then the remaining flags over both.
 * Config values and flag values end in the same Apply step, so a setting meets the same checks
 * whichever way it arrives. Failures come back as a Status or Result with a message for the
 * operator.
 */
#include "server/server_options.h"

#include "protocol/protocol.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "server/field_rules.h"

namespace lg::server {
namespace {

// One row of the table. The views do not own their characters, so they must point at text that
// outlives the table, as the string literals in Options() do.
struct Option {
    std::string_view flag;  ///< Without the leading "--"; also the config key.
    std::string_view valueName;
    std::string_view help;
    // For a text option min and max are ignored and set gets 0 as its number; for a number option
    // set gets the parsed value and the raw text beside it.
    bool isText;            ///< Text value, else a whole number in [min, max].
    std::int64_t min;
    std::int64_t max;
    // Assigns without checking. Range and wording are checked by Apply, so a direct call would let
    // any value through.
    std::function<void(ServerSettings&, const std::string&, std::int64_t)> set;
    // Prints the setting in the form a flag would take it; HelpText uses it to show the defaults.
    std::function<std::string(const ServerSettings&)> get;
};

// Builds a row for a string field. The member pointer is copied into both lambdas, so the row
// works on whichever ServerSettings it is later handed.
Option Text(std::string_view flag, std::string_view valueName, std::string_view help,
            std::string ServerSettings::*field) {
    return {flag, valueName, help, true, 0, 0,
            [field](ServerSettings& s, const std::string& v, std::int64_t) { s.*field = v; },
            [field](const ServerSettings& s) { return s.*field; }};
}

// Builds a row for a numeric field of any type. Since set narrows the 64-bit value to T with a
// plain cast, min and max must lie within what T can hold, or a value that passed the range check
// would be changed on assignment.
template <class T>
Option Number(std::string_view flag, std::string_view help, T ServerSettings::*field, std::int64_t min,
              std::int64_t max) {
    return {flag, "N", help, false, min, max,
            [field](ServerSettings& s, const std::string&, std::int64_t v) { s.*field = static_cast<T>(v); },
            [field](const ServerSettings& s) { return std::to_string(s.*field); }};
}

// The table behind the flags, the config keys and the help text. Its order is the order in which
// HelpText lists the options, and the names must differ, because FindOption stops at the first
// match.
const std::vector<Option>& Options() {
    // Built on the first call and kept until the program ends, which is why FindOption may hand
    // out pointers into it. The rate_limits row is written out by hand because its setting is
    // switched by the words on and off, not by a string or a number.
    static const std::vector<Option> options = {
        Text("host", "ADDRESS", "address to listen on (loopback by default)", &ServerSettings::host),
        Number("port", "port to listen on; 0 picks a free one", &ServerSettings::port, 0, 65535),
        Text("database", "FILE|URL",
             "SQLite database file (created when missing), or postgresql://USER@HOST:PORT/DB for a store "
             "shared by several servers (password from ~/.pgpass or PGPASSFILE)",
             &ServerSettings::database),
        Text("images", "DIR", "folder holding the four notice pictures", &ServerSettings::imagesDir),
        Text("web", "DIR", "folder served as a web site on the same origin (make web: build/web)",
             &ServerSettings::webDir),
        Text("version", "N", "current game version handed out as \"version\"", &ServerSettings::version),
        Number("notice", "\"notice\": non-zero shows the notice picture", &ServerSettings::notice, INT32_MIN,
               INT32_MAX),
        Number("event1", "\"event1\" handed out with the system info", &ServerSettings::event1, INT32_MIN,
               INT32_MAX),
        Number("fb_server", "\"fb_server\" handed out with the system info", &ServerSettings::fbServer,
               INT32_MIN, INT32_MAX),
        Number("bonus", "\"get_bonus\": non-zero shows the bonus picture", &ServerSettings::bonus, INT32_MIN,
               INT32_MAX),
        Number("review", "\"review\" handed out with the player record", &ServerSettings::review, INT32_MIN,
               INT32_MAX),
        Number("moregame", "\"moregame\": 1 or 2 shows the more-games picture", &ServerSettings::moreGame,
               INT32_MIN, INT32_MAX),
        Text("moreurl", "URL", "\"moreurl\": where more-games mode 1 sends the player", &ServerSettings::moreUrl),
        Number("new_player_point", "coin credits a newly registered player starts with",
               &ServerSettings::newPlayerPoint, 0, INT64_MAX),
        Number("coins_per_level", "most coins one completed level awards (saves gaining more are refused)",
               &ServerSettings::coinsPerLevel, 0, INT32_MAX),
        Number("coin_allowance", "coins one save may gain beyond its levels' awards (reward ads)",
               &ServerSettings::coinAllowance, 0, INT32_MAX),
        Number("daily_min_ms_per_word", "daily puzzle: the shortest time taken for real, per word of the board",
               &ServerSettings::dailyMinMsPerWord, 0, 600000),
        Number("daily_date_slack_days", "daily puzzle: days a reported date may be away from the server's",
               &ServerSettings::dailyDateSlackDays, 0, 7),
        Number("io_threads", "I/O threads serving the connections; 0: one per core", &ServerSettings::ioThreads,
               0, 256),
        Number("threads", "database writes in flight at once (committed together)", &ServerSettings::threads, 1,
               1024),
        Number("readers", "reads in flight at once (SQLite: its reading connections)", &ServerSettings::readers, 1,
               256),
        Number("pool", "PostgreSQL connections per server", &ServerSettings::poolConnections, 1, 1024),
        Number("queue", "store requests waiting beyond which 503 is answered at once", &ServerSettings::queue, 1,
               1000000),
        Number("retry_after_s", "\"Retry-After\" seconds of a 503", &ServerSettings::retryAfterSeconds, 1, 3600),
        Number("store_deadline_ms", "every store request is answered within this (503 past it); 0: no deadline",
               &ServerSettings::storeDeadlineMs, 0, 600000),
        Number("busy_timeout_ms", "how long to wait for a database lock", &ServerSettings::busyTimeoutMs, 0,
               600000),
        Text("admin", "HOST:PORT",
             "address of /metrics, /healthz and /readyz for the operators (a port alone: loopback); "
             "unset serves none",
             &ServerSettings::admin),
        Text("log_format", "text|json",
             "log lines as text, or as JSON objects with a line per request (id, route, status, latency, client)",
             &ServerSettings::logFormat),
        Number("rank_cache_ms",
               "how long the shared rank list is served before it is rebuilt when no save here changed it "
               "(saves of other servers show within this)",
               &ServerSettings::rankCacheMs, 0, 3600000),
        Number("header_timeout_ms", "a request's headers must arrive within this", &ServerSettings::headerTimeoutMs,
               1, 3600000),
        Number("body_timeout_ms", "a request's body must arrive within this after its headers",
               &ServerSettings::bodyTimeoutMs, 1, 3600000),
        Number("idle_timeout_ms", "how long an idle kept-alive connection stays open", &ServerSettings::idleTimeoutMs,
               1, 3600000),
        Number("send_timeout_ms", "a reply must be taken by the client within this", &ServerSettings::sendTimeoutMs,
               1, 3600000),
        Number("max_connections", "open connections in total", &ServerSettings::maxConnections, 1, 10000000),
        Number("max_connections_per_address", "open connections from one client address",
               &ServerSettings::maxConnectionsPerAddress, 1, 10000000),
        Number("max_body", "largest form body in bytes (larger: 413)", &ServerSettings::maxBodyBytes, 256,
               16 * 1024 * 1024),
        {"rate_limits", "on|off",
         "per-device and per-address limits on registrations, saves and name changes (429 past one); off only "
         "for load tests and benchmarks, never in production",
         true, 0, 0,
         [](ServerSettings& s, const std::string& v, std::int64_t) { s.rateLimits = v != "off"; },
         [](const ServerSettings& s) { return std::string(s.rateLimits ? "on" : "off"); }},
        Number("register_per_minute_per_address", "registrations per minute from one client address",
               &ServerSettings::registerPerMinutePerAddress, 1, 1000000),
        Number("register_per_minute_per_device", "registrations per minute of one device",
               &ServerSettings::registerPerMinutePerDevice, 1, 1000000),
        Number("saves_per_minute_per_device", "progress saves per minute of one device",
               &ServerSettings::savesPerMinutePerDevice, 1, 1000000),
        Number("saves_per_minute_per_address", "progress saves per minute from one client address",
               &ServerSettings::savesPerMinutePerAddress, 1, 1000000),
        Number("names_per_minute_per_device", "name changes per minute of one device",
               &ServerSettings::namesPerMinutePerDevice, 1, 1000000),
        Number("names_per_minute_per_address", "name changes per minute from one client address",
               &ServerSettings::namesPerMinutePerAddress, 1, 1000000),
        Number("transfers_per_minute_per_address", "transfer codes asked for or tried per minute from one address",
               &ServerSettings::transfersPerMinutePerAddress, 1, 1000000),
        Number("transfer_tries_per_code", "wrong tries one transfer code survives",
               &ServerSettings::transferTriesPerCode, 1, 1000),
        Text("trusted_proxies", "LIST",
             "proxies (addresses or networks, comma-separated, e.g. 127.0.0.1,::1) whose X-Forwarded-For "
             "names the client",
             &ServerSettings::trustedProxies),
    };
    return options;
}

// A linear search that returns null for an unknown name. "config" has no row, so callers that
// accept it have to test for it themselves, and a config file cannot name another one.
const Option* FindOption(std::string_view name) {
    for (const Option& o : Options()) {
        if (o.flag == name) return &o;
    }
    return nullptr;
}

// The one gate between outside text and a setting: on failure the settings are left as they were.
Status Apply(const Option& option, const std::string& text, ServerSettings& settings) {
    // Must come before the text branch: the row's set treats any word but "off" as on, so a typing
    // error such as "of" would otherwise quietly mean on.
    if (option.flag == "rate_limits" && text != "on" && text != "off") return Status::Fail("rate_limits must be on or off");
    if (option.isText) {
        option.set(settings, text, 0);
        return Status::Ok();
    }
    // The row's own limits go into the parse, so for port a refused text yields "port must be a
    // whole number from 0 to 65535".
    const auto value = ParseWholeDecimal(text, option.min, option.max);
    if (!value) {
        return Status::Fail(std::string(option.flag) + " must be a whole number from " +
                            std::to_string(option.min) + " to " + std::to_string(option.max));
    }
    option.set(settings, text, *value);
    return Status::Ok();
}

}  // namespace

// Applies the keys one by one and stops at the first bad one. Keys handled before it stay applied,
// so a caller that needs all or nothing must pass a copy, as Parse does with its local options.
Status ServerOptions::ApplyConfig(std::string_view jsonText, ServerSettings& settings) {
    // With exceptions switched off, broken JSON gives a discarded value instead of a throw; the
    // next line turns that into an ordinary failure.
    const auto doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Status::Fail("config is not a JSON object");
    for (const auto& [key, value] : doc.items()) {
        const Option* option = FindOption(key);
        if (!option) return Status::Fail("unknown config key \"" + LogSafe(key) + "\"");
        std::string text;
        // A string is accepted for number options too: "8080" and 8080 both reach Apply as the
        // text 8080.
        if (value.is_string()) {
            text = value.get<std::string>();
        } else if (value.is_number_integer() && !option->isText) {
            // Whole numbers go back to decimal text so that Apply can parse them exactly like a
            // flag's value. A fraction, a boolean or null falls to the error below, and so does a
            // bare number given for a text option.
            text = value.dump();
        } else {
            return Status::Fail("config key \"" + key + "\" needs " + (option->isText ? "a string" : "a whole number"));
        }
        if (auto s = Apply(*option, text, settings); !s) return s;
    }
    return Status::Ok();
}

// Fields not assigned here keep what ServerSettings itself starts with. The database name is
// relative, so it resolves against the folder the program is started in.
ServerSettings ServerOptions::Defaults(const std::string& imagesDir) {
    ServerSettings settings;
    settings.database = "lumigrid-server.db";
    settings.imagesDir = imagesDir;
    settings.rateLimits = true;  // a server for everybody is limited unless told otherwise
    // New players start with the coins they get on the game's embedded server.
    settings.newPlayerPoint = protocol::kNewPlayerCoins;
    return settings;
}

Result<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& args, const ServerSettings& defaults) {
    using R = Result<ServerOptions>;
    struct Flag {
        std::string name;
        std::string value;
    };
    // The flags are gathered before any is applied, so their position does not decide who wins:
    // with "--port 9000 --config a.json" and a port of 8000 in the file, the result is 9000.
    std::vector<Flag> flags;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Help ends the parse at once: later arguments are not looked at, though a bad one
            // before it has already failed.
            ServerOptions help;
            help.settings = defaults;
            help.help = true;
            return help;
        }
        if (arg.rfind("--", 0) != 0) return R::Fail("unexpected argument \"" + LogSafe(arg) + "\"");
        Flag flag;
        // Splits at the first equals sign only: "--port=8080" has it at index 6, giving the name
        // from index 2 with length 4 and the value "8080", and a value may hold further equals
        // signs.
        const std::size_t eq = arg.find('=');
        if (eq != std::string::npos) {
            flag = {arg.substr(2, eq - 2), arg.substr(eq + 1)};
        } else {
            if (i + 1 >= args.size()) return R::Fail(arg + " needs a value");
            // The next argument is taken as the value whatever it looks like, even when it starts
            // with two dashes, and the index moves past it.
            flag = {arg.substr(2), args[++i]};
        }
        // Names are checked here, before any config file is opened; the second loop below relies
        // on it when it dereferences FindOption's result.
        if (flag.name != "config" && !FindOption(flag.name)) return R::Fail("unknown flag --" + LogSafe(flag.name));
        flags.push_back(std::move(flag));
    }
    ServerOptions options;
    options.settings = defaults;
    // Several config files are applied in the order given, a later one over an earlier one.
    for (const Flag& flag : flags) {
        if (flag.name != "config") continue;
        std::ifstream in(flag.value, std::ios::binary);
        if (!in) return R::Fail("cannot read config file " + flag.value);
        std::ostringstream text;
        // An empty file leaves the text empty, which ApplyConfig then refuses as not being a JSON
        // object.
        text << in.rdbuf();
        if (auto s = ApplyConfig(text.str(), options.settings); !s) return R::Fail(flag.value + ": " + s.error());
    }
    // Repeated flags are applied in turn, so the last one stays.
    for (const Flag& flag : flags) {
        if (flag.name == "config") continue;
        if (auto s = Apply(*FindOption(flag.name), flag.value, options.settings); !s) return R::Fail(s.error());
    }
    return options;
}

// Takes the defaults as an argument so the text shows what this program would really start with.
std::string ServerOptions::HelpText(const ServerSettings& defaults) {
    std::ostringstream out;
    out << "Usage: lumigrid-server [--config FILE] [--FLAG VALUE ...]\n"
           "Serves the Lumigrid game's requests under /Lumigrid/ and its notice pictures.\n\n"
           "  --config FILE          JSON object of settings, keyed by the flag names below;\n"
           "                         flags given on the command line override it\n";
    for (const Option& o : Options()) {
        std::string left = "--" + std::string(o.flag) + " " + std::string(o.valueName);
        // Pads short entries to 22 characters so the descriptions start in the same column as that
        // of --config: "--port N" has 8 and gains 14 spaces. Longer entries are not cut; their
        // description follows after one space.
        if (left.size() < 22) left.resize(22, ' ');
        out << "  " << left << " " << o.help;
        const std::string def = o.get(defaults);
        out << " (default: " << (def.empty() ? "none" : def) << ")\n";
    }
    out << "  --help                 show this text\n\n"
           "Prints \"listening on http://HOST:PORT\" once it accepts connections; stops on SIGINT or SIGTERM.\n";
    return out.str();
}

}  // namespace lg::server
