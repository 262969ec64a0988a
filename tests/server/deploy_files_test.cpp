// The files in deploy/ are what an operator copies: the nginx site must pass nginx's own check
// and the server settings must be accepted by lumigrid-server as they are.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "server/server_options.h"
#include "server_test_support.h"

namespace lg::server {
namespace {

const std::string kDeploy = std::string(LUMIGRID_TEST_DATA_DIR) + "/../../deploy";

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(DeployFiles, TheNginxSitePassesNginxsCheck) {
    if (access("/usr/sbin/nginx", X_OK) != 0 || access("/usr/bin/openssl", X_OK) != 0) {
        GTEST_SKIP() << "nginx or openssl is not installed (scripts/install-deps installs them)";
    }
    test::ScratchDir dir;
    chmod(dir.path().c_str(), 0755);
    const std::string d = dir.path().string();
    // A self-signed certificate, as for a local trial, in place of the real one.
    const std::string makeCert = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost -keyout '" +
                                 d + "/server.key' -out '" + d + "/server.crt' >/dev/null 2>&1";
    ASSERT_EQ(std::system(makeCert.c_str()), 0);
    std::string site = ReadText(kDeploy + "/nginx/lumigrid.conf");
    ASSERT_FALSE(site.empty());
    site = std::regex_replace(site, std::regex("/etc/lumigrid/tls"), d);
    // Loopback ports nobody needs, since the check binds nothing but the syntax wants them.
    site = std::regex_replace(site, std::regex("listen \\[::\\]:\\d+ ssl;|listen \\[::\\]:\\d+;"), "");
    std::ofstream(d + "/site.conf") << site;
    std::ofstream(d + "/nginx.conf") << "pid " << d << "/nginx.pid;\nerror_log " << d
                                     << "/error.log;\nevents {}\nhttp {\n  include " << d << "/site.conf;\n}\n";
    const std::string check = "/usr/sbin/nginx -t -q -p '" + d + "' -e '" + d + "/error.log' -c '" + d +
                              "/nginx.conf' >'" + d + "/check.log' 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0) << ReadText(d + "/check.log");
}

TEST(DeployFiles, TheServerSettingsAreAcceptedAsShipped) {
    ServerSettings settings;
    const std::string json = ReadText(kDeploy + "/server.json");
    ASSERT_FALSE(json.empty());
    ASSERT_TRUE(ServerOptions::ApplyConfig(json, settings).ok()) << ServerOptions::ApplyConfig(json, settings).error();
    EXPECT_EQ(settings.database.rfind("postgresql://", 0), 0u);
    EXPECT_EQ(settings.database.find(':', 13), settings.database.rfind(':')) << "no password in the settings file";
    EXPECT_GE(settings.maxConnectionsPerAddress, 10000);
}

TEST(DeployFiles, TheServiceUnitReadsThoseSettings) {
    const std::string unit = ReadText(kDeploy + "/systemd/lumigrid-server@.service");
    EXPECT_NE(unit.find("ExecStart=/usr/local/bin/lumigrid-server --config /etc/lumigrid/server.json --port %i"),
              std::string::npos);
    EXPECT_NE(unit.find("EnvironmentFile=-/etc/lumigrid/server.env"), std::string::npos);
    EXPECT_NE(unit.find("User=lumigrid"), std::string::npos);
}

}  // namespace
}  // namespace lg::server
