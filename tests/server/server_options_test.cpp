#include "server/server_options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>

#include "server_test_support.h"
#include "case_names.h"

namespace lg::server {
namespace {

const ServerSettings kDefaults = ServerOptions::Defaults("/pictures");

TEST(ServerOptions, DefaultsListenOnLoopbackWithAFileInTheWorkingFolder) {
    const auto parsed = ServerOptions::Parse({}, kDefaults);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_FALSE(parsed->help);
    EXPECT_EQ(parsed->settings.host, "127.0.0.1");
    EXPECT_EQ(parsed->settings.port, 0);
    EXPECT_EQ(parsed->settings.database, "lumigrid-server.db");
    EXPECT_EQ(parsed->settings.imagesDir, "/pictures");
    EXPECT_EQ(parsed->settings.version, "1002");
    EXPECT_EQ(parsed->settings.newPlayerPoint, protocol::kNewPlayerCoins);
}

TEST(ServerOptions, FlagsTakeTheirValueEitherWay) {
    const auto parsed = ServerOptions::Parse({"--port", "8080", "--host=0.0.0.0", "--database", "/data/p.db",
                                              "--version=1003", "--notice", "1", "--bonus=-2", "--moreurl",
                                              "https://example.org/?a=b", "--threads", "64", "--io_threads=2",
                                              "--queue", "300", "--header_timeout_ms", "2500",
                                              "--max_connections_per_address", "40",
                                              "--new_player_point=9223372036854775807"},
                                             kDefaults);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const ServerSettings& s = parsed->settings;
    EXPECT_EQ(s.port, 8080);
    EXPECT_EQ(s.host, "0.0.0.0");
    EXPECT_EQ(s.database, "/data/p.db");
    EXPECT_EQ(s.version, "1003");
    EXPECT_EQ(s.notice, 1);
    EXPECT_EQ(s.bonus, -2);
    EXPECT_EQ(s.moreUrl, "https://example.org/?a=b");
    EXPECT_EQ(s.threads, 64);
    EXPECT_EQ(s.ioThreads, 2);
    EXPECT_EQ(s.queue, 300);
    EXPECT_EQ(s.headerTimeoutMs, 2500);
    EXPECT_EQ(s.maxConnectionsPerAddress, 40);
    EXPECT_EQ(s.newPlayerPoint, INT64_MAX);
}

TEST(ServerOptions, AConfigFileSetsValuesAndFlagsOverrideIt) {
    test::ScratchDir dir;
    const std::string path = dir.File("server.json");
    std::ofstream(path) << R"({"port": 9000, "database": "from-config.db", "version": "1005",
                              "moregame": "2", "event1": 3, "images": "/srv/pictures",
                              "new_player_point": 50})";
    // The flag comes before --config on the command line and still wins.
    const auto parsed = ServerOptions::Parse({"--version", "1006", "--config", path}, kDefaults);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const ServerSettings& s = parsed->settings;
    EXPECT_EQ(s.port, 9000);
    EXPECT_EQ(s.database, "from-config.db");
    EXPECT_EQ(s.version, "1006");
    EXPECT_EQ(s.moreGame, 2);
    EXPECT_EQ(s.event1, 3);
    EXPECT_EQ(s.imagesDir, "/srv/pictures");
    EXPECT_EQ(s.newPlayerPoint, 50);
}

struct BadArgs {
    std::vector<std::string> args;
    std::string error;
};

class ServerOptionsErrors : public ::testing::TestWithParam<BadArgs> {};

TEST_P(ServerOptionsErrors, AreReportedWithTheReason) {
    const auto parsed = ServerOptions::Parse(GetParam().args, kDefaults);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ServerOptionsErrors,
    ::testing::Values(BadArgs{{"--colour", "red"}, "unknown flag --colour"},
                      BadArgs{{"--port"}, "--port needs a value"},
                      BadArgs{{"--port", "70000"}, "port must be a whole number from 0 to 65535"},
                      BadArgs{{"--port", "80x"}, "port must be a whole number from 0 to 65535"},
                      BadArgs{{"--threads", "0"}, "threads must be a whole number from 1 to 1024"},
                      BadArgs{{"--header_timeout_ms", "0"}, "header_timeout_ms must be a whole number from 1 to 3600000"},
                      BadArgs{{"--new_player_point", "-1"},
                              "new_player_point must be a whole number from 0 to 9223372036854775807"},
                      BadArgs{{"serve"}, "unexpected argument \"serve\""},
                      BadArgs{{"--config", "/nonexistent/server.json"},
                              "cannot read config file /nonexistent/server.json"}),
                         [](const auto& info) {
                             std::string args;
                             for (const std::string& a : info.param.args) args += a + " ";
                             return case_names::FromTextAt(args, info.index);
                         });

TEST(ServerOptions, ConfigMistakesAreReported) {
    ServerSettings s;
    EXPECT_EQ(ServerOptions::ApplyConfig("[1]", s).error(), "config is not a JSON object");
    EXPECT_EQ(ServerOptions::ApplyConfig("{nope", s).error(), "config is not a JSON object");
    EXPECT_EQ(ServerOptions::ApplyConfig(R"({"prot": 1})", s).error(), "unknown config key \"prot\"");
    EXPECT_EQ(ServerOptions::ApplyConfig(R"({"host": 1})", s).error(), "config key \"host\" needs a string");
    EXPECT_EQ(ServerOptions::ApplyConfig(R"({"port": 1.5})", s).error(), "config key \"port\" needs a whole number");
    EXPECT_EQ(ServerOptions::ApplyConfig(R"({"port": -1})", s).error(), "port must be a whole number from 0 to 65535");
}

TEST(ServerOptions, HelpListsEverySetting) {
    const auto parsed = ServerOptions::Parse({"--port", "1", "--help"}, kDefaults);
    ASSERT_TRUE(parsed.ok());
    EXPECT_TRUE(parsed->help);
    const std::string help = ServerOptions::HelpText(kDefaults);
    for (const char* flag : {"--config", "--host", "--port", "--database", "--images", "--version", "--notice",
                             "--event1", "--fb_server", "--bonus", "--review", "--moregame", "--moreurl",
                             "--io_threads", "--threads", "--readers", "--queue", "--retry_after_s", "--busy_timeout_ms",
                             "--header_timeout_ms", "--body_timeout_ms", "--idle_timeout_ms", "--send_timeout_ms",
                             "--max_connections", "--max_connections_per_address", "--max_body",
                             "--new_player_point", "--help"}) {
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    }
    EXPECT_NE(help.find("(default: 127.0.0.1)"), std::string::npos);
    EXPECT_NE(help.find("(default: /pictures)"), std::string::npos);
}

std::string RunProgram(const std::string& args, int* status) {
    const std::string command = std::string(LUMIGRID_BINARY_DIR) + "/lumigrid-server " + args + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    *status = pclose(pipe);
    return out;
}

TEST(ServerProgram, PrintsHelpAndRefusesUnknownFlags) {
    int status = 0;
    const std::string help = RunProgram("--help", &status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(help.rfind("Usage: lumigrid-server", 0), 0u) << help;
    EXPECT_NE(help.find("--database FILE"), std::string::npos);

    const std::string bad = RunProgram("--colour red", &status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(bad, "lumigrid-server: unknown flag --colour\n(see lumigrid-server --help)\n");
}

}  // namespace
}  // namespace lg::server
