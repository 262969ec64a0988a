// The files in deploy/ are what an operator copies: the nginx site must pass nginx's own check
// and the server settings must be accepted by lumigrid-server as they are.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <fstream>
#include <regex>
#include <sstream>

#include "child_process.h"
#include "protocol/protocol.h"
#include "server/field_rules.h"
#include "server/client_address.h"
#include "server/server_options.h"
#include "server_test_support.h"

namespace lg::server {
namespace {

// Two levels up from the test data directory, whose path the build supplies as a macro. The tests
// read the shipped files from there and write their altered copies into scratch directories.
const std::string kDeploy = std::string(LUMIGRID_TEST_DATA_DIR) + "/../../deploy";

// Binary mode keeps the bytes as they are, so a search that includes "\n" sees the file's own line
// ends. A file that cannot be opened gives an empty string and no error, so callers assert that
// the text is not empty or search it for text that must be there.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(DeployFiles, TheNginxSitePassesNginxsCheck) {
    // openssl is needed as well as nginx, since the certificate the site refers to is made on the
    // spot.
    if (access("/usr/sbin/nginx", X_OK) != 0 || access("/usr/bin/openssl", X_OK) != 0) {
        GTEST_SKIP() << "nginx or openssl is not installed (scripts/install-deps installs them)";
    }
    test::ScratchDir dir;
    chmod(dir.path().c_str(), 0755);
    const std::string d = dir.path().string();
    // A self-signed certificate, as for a local trial, in place of the real one.
    const std::string makeCert = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost -keyout '" +
                                 d + "/server.key' -out '" + d + "/server.crt' >/dev/null 2>&1";
    // nginx loads the certificate and key even when it only checks a configuration, so both must
    // exist before it runs. -nodes leaves the key without a passphrase, which nginx would
    // otherwise have to ask for.
    ASSERT_EQ(std::system(makeCert.c_str()), 0);
    std::string site = ReadText(kDeploy + "/nginx/lumigrid.conf");
    ASSERT_FALSE(site.empty());
    // Only the directory is replaced; the file names after it stay, so the names given to openssl
    // above must match those in the site.
    site = std::regex_replace(site, std::regex("/etc/lumigrid/tls"), d);
    // Loopback ports nobody needs, since the check binds nothing but the syntax wants them.
    site = std::regex_replace(site, std::regex("listen \\[::\\]:\\d+( ssl)?( http2)?;"), "");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before nginx reads it. The same goes for nginx.conf below.
    std::ofstream(d + "/site.conf") << site;
    // The site file holds what belongs inside an http block, so it needs this frame around it.
    // nginx refuses a configuration without an events section, even an empty one.
    std::ofstream(d + "/nginx.conf") << "pid " << d << "/nginx.pid;\nerror_log " << d
                                     << "/error.log;\nevents {}\nhttp {\n  include " << d << "/site.conf;\n}\n";
    // -t checks and exits, and -q keeps quiet unless something is wrong. -e names the error log
    // that nginx opens before it has read any configuration. The output goes to check.log so that
    // a failure can show nginx's own message.
    const std::string check = "/usr/sbin/nginx -t -q -p '" + d + "' -e '" + d + "/error.log' -c '" + d +
                              "/nginx.conf' >'" + d + "/check.log' 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0) << ReadText(d + "/check.log");
}

/// One HTTPS request to 127.0.0.1:port, the certificate checked against caFile for "localhost".
/// Returns "STATUS BODY", or the error.
std::string HttpsRequest(int port, const std::string& caFile, boost::beast::http::verb method, const std::string& target,
                         const std::string& body = {}) {
    namespace asio = boost::asio;
    namespace http = boost::beast::http;
    // Connect, handshake, certificate and read failures all throw, and the catch below turns them
    // into text that begins with "error:". Callers can thus compare one string for success and
    // failure alike.
    try {
        asio::io_context io;
        asio::ssl::context tls(asio::ssl::context::tls_client);
        // No system roots are loaded, so caFile is the sole source of trust. A self-signed
        // certificate passes when it is itself in that file.
        tls.load_verify_file(caFile);
        tls.set_verify_mode(asio::ssl::verify_peer);
        asio::ssl::stream<asio::ip::tcp::socket> stream(io, tls);
        // Sends the name in the TLS greeting, by which nginx picks the server block. It must be
        // set before the handshake.
        SSL_set_tlsext_host_name(stream.native_handle(), "localhost");
        // verify_peer checks the chain alone; this callback adds the check that the certificate
        // was issued for "localhost".
        stream.set_verify_callback(asio::ssl::host_name_verification("localhost"));
        // The address is a literal, so no name lookup takes part; "localhost" is used for TLS and
        // the Host header.
        stream.next_layer().connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
        stream.handshake(asio::ssl::stream_base::client);
        http::request<http::string_body> req{method, target, 11};
        req.set(http::field::host, "localhost");
        if (!body.empty()) req.set(http::field::content_type, "application/x-www-form-urlencoded");
        req.body() = body;
        // Derives Content-Length from the body, so it has to come after the body is set and before
        // the write.
        req.prepare_payload();
        http::write(stream, req);
        boost::beast::flat_buffer buffer;
        http::response<http::string_body> res;
        http::read(stream, buffer, res);
        return std::to_string(res.result_int()) + " " + res.body();
    } catch (const std::exception& e) {
        return std::string("error: ") + e.what();
    }
}

TEST(DeployFiles, TheNginxSiteServesTheGameOverTlsFromItsUpstreamPool) {
    if (access("/usr/sbin/nginx", X_OK) != 0 || access("/usr/bin/openssl", X_OK) != 0) {
        GTEST_SKIP() << "nginx or openssl is not installed (scripts/install-deps installs them)";
    }
    test::ServerHarness server;
    ASSERT_TRUE(server.server().Running());
    test::ScratchDir dir;
    chmod(dir.path().c_str(), 0755);  // nginx workers run as another user
    const std::string d = dir.path().string();
    // The local-trial certificate of the README.
    const std::string makeCert = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost"
                                 " -addext subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout '" +
                                 d + "/server.key' -out '" + d + "/server.crt' >/dev/null 2>&1";
    ASSERT_EQ(std::system(makeCert.c_str()), 0);
    // openssl writes the key readable by its owner alone; this opens it to other users as well.
    chmod((d + "/server.key").c_str(), 0644);
    const int httpPort = test::FreeLoopbackPort();
    const int httpsPort = test::FreeLoopbackPort();
    // The shipped site as it is, but for its addresses: both upstream lines point at the one server.
    std::string site = ReadText(kDeploy + "/nginx/lumigrid.conf");
    site = std::regex_replace(site, std::regex("/etc/lumigrid/tls"), d);
    site = std::regex_replace(site, std::regex("127\\.0\\.0\\.1:808[12]"), "127.0.0.1:" + std::to_string(server.server().Port()));
    site = std::regex_replace(site, std::regex("listen \\[::\\]:\\d+( ssl)?( http2)?;"), "");
    // These replacements match exact text. If the shipped line is spelled otherwise, nothing is
    // replaced and no error is raised here; it shows later, for example when nothing listens on
    // httpsPort.
    site = std::regex_replace(site, std::regex("listen 80;"), "listen 127.0.0.1:" + std::to_string(httpPort) + ";");
    site = std::regex_replace(site, std::regex("listen 443 ssl http2;"), "listen 127.0.0.1:" + std::to_string(httpsPort) + " ssl http2;");
    site = std::regex_replace(site, std::regex("server_name game\\.example\\.org;"), "server_name localhost;");
    std::ofstream(d + "/site.conf") << site;
    {
        // The inner block closes the stream, and so writes the file out, before nginx is started.
        std::ofstream conf(d + "/nginx.conf");
        // Only a master running as root can give its workers another user. The group is spelled
        // out because nginx otherwise looks for a group with the user's name.
        if (geteuid() == 0) conf << "user nobody nogroup;\n";
        // With "daemon off" nginx stays in the foreground, so the process spawned below is the
        // master itself and the signal at the end reaches it.
        conf << "daemon off;\nworker_processes 1;\npid " << d << "/nginx.pid;\nerror_log " << d
             << "/error.log;\nevents {}\nhttp {\n";
        // nginx creates these directories at start even if the site does not use them, and its
        // built-in locations may not be writable for an ordinary user.
        for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
            conf << "  " << temp << "_temp_path " << d << "/" << temp << ";\n";
        }
        conf << "  include " << d << "/site.conf;\n}\n";
    }
    test::ChildProcess nginx;
    ASSERT_TRUE(nginx.Spawn({"/usr/sbin/nginx", "-p", d, "-e", d + "/error.log", "-c", d + "/nginx.conf"}, false));
    // Spawning returns before nginx has opened its ports, so the first request has to wait for the
    // listener. If it does not come up, the error log tells why.
    ASSERT_TRUE(test::WaitForListener(httpsPort, 10000)) << ReadText(d + "/error.log");

    namespace http = boost::beast::http;
    const std::string ca = d + "/server.crt";
    // Just the status is compared, since the body carries a newly made secret that differs from
    // run to run.
    const std::string registered = HttpsRequest(httpsPort, ca, http::verb::post, std::string(protocol::kMakeDeviceIdPath),
                                                test::FormBody(test::RegisterFields("device-0000000001", "Ann")));
    EXPECT_EQ(registered.substr(0, 4), "200 ") << registered;
    const auto stored = server.store().Find(DeviceKey("device-0000000001"));
    // Two separate conditions: the lookup worked, and it found a record. Both must hold before the
    // record is read below.
    ASSERT_TRUE(stored.ok() && stored->has_value());
    EXPECT_EQ((*stored)->name, "Ann");
    // Asked of the server without nginx in between, this is the reference for the proxied answers.
    // Finding "Ann" in it makes sure the comparison is not between two empty rankings.
    const std::string direct = server.Get(protocol::kRankPath)->body;
    EXPECT_NE(direct.find("Ann"), std::string::npos);
    // HttpsRequest opens a new client connection on each call, so what can be reused here is the
    // connection between nginx and the server.
    for (int i = 0; i < 3; ++i) {  // over the pool of kept-alive connections to the server
        EXPECT_EQ(HttpsRequest(httpsPort, ca, http::verb::get, std::string(protocol::kRankPath)), "200 " + direct);
    }
    // Anything but the game's paths stays at nginx; plain HTTP is sent to HTTPS.
    EXPECT_EQ(HttpsRequest(httpsPort, ca, http::verb::get, "/").substr(0, 4), "404 ");
    test::HttpClient plain("127.0.0.1", httpPort);
    const auto redirect = plain.Get(std::string(protocol::kRankPath));
    ASSERT_TRUE(redirect);
    EXPECT_EQ(redirect->status, 301);
    // A certificate the client does not trust is refused, as the game refuses it.
    test::ScratchDir other;
    const std::string otherCert = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost -keyout '" +
                                  other.File("k.pem") + "' -out '" + other.File("c.pem") + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(otherCert.c_str()), 0);
    // This certificate carries the same name, localhost, so the refusal is due to trust and not to
    // the name. The prefix alone is compared because the rest is the TLS library's wording.
    EXPECT_EQ(HttpsRequest(httpsPort, other.File("c.pem"), http::verb::get, std::string(protocol::kRankPath)).substr(0, 6),
              "error:");
    nginx.Kill(SIGTERM);
}

TEST(DeployFiles, TheServerSettingsAreAcceptedAsShipped) {
    ServerSettings settings;
    const std::string json = ReadText(kDeploy + "/server.json");
    ASSERT_FALSE(json.empty());
    // gtest evaluates the streamed part only when the assertion fails, so the second ApplyConfig
    // runs just to fetch the error text.
    ASSERT_TRUE(ServerOptions::ApplyConfig(json, settings).ok()) << ServerOptions::ApplyConfig(json, settings).error();
    EXPECT_EQ(settings.database.rfind("postgresql://", 0), 0u);
    EXPECT_EQ(settings.database.find(':', 13), settings.database.rfind(':')) << "no password in the settings file";
    // Behind nginx the connections come from the proxy's one address, so a low cap per address
    // would be shared by all players.
    EXPECT_GE(settings.maxConnectionsPerAddress, 10000);
    // nginx runs on the same machine: the servers believe its X-Forwarded-For, and only its.
    const auto proxies = TrustedProxies::Parse(settings.trustedProxies);
    ASSERT_TRUE(proxies.ok()) << proxies.error();
    EXPECT_TRUE(proxies->Contains("127.0.0.1"));
    EXPECT_FALSE(proxies->Contains("203.0.113.9"));
}

TEST(DeployFiles, TheNginxSiteHidesItsVersionPinsTlsAndLimitsTheWrites) {
    const std::string site = ReadText(kDeploy + "/nginx/lumigrid.conf");
    // Entries without a closing semicolon match just the start of a directive, so rates and bursts
    // may be tuned without touching this test. EXPECT lets the loop go on and name each missing
    // line in one run.
    for (const char* line : {"server_tokens off;", "listen 443 ssl http2;", "ssl_protocols TLSv1.2 TLSv1.3;",
                             "add_header Strict-Transport-Security", "limit_req zone=lumigrid_register",
                             "limit_req zone=lumigrid_saves", "limit_req_status 429;",
                             "proxy_set_header X-Forwarded-For $proxy_add_x_forwarded_for;"}) {
        EXPECT_NE(site.find(line), std::string::npos) << line;
    }
    // POSTs are never retried on another server: the retry line lacks "non_idempotent".
    EXPECT_NE(site.find("\n    proxy_next_upstream error timeout http_503;\n"), std::string::npos);
    // TLS 1.2 ciphers: forward-secret key exchange and AEAD only.
    const std::size_t at = site.find("ssl_ciphers ");
    ASSERT_NE(at, std::string::npos);
    // 12 is the length of "ssl_ciphers " with its space. With the directive at 100 and its
    // semicolon at 150, this takes the 38 characters from 112 on.
    const std::string ciphers = site.substr(at + 12, site.find(';', at) - at - 12);
    std::size_t begin = 0;
    while (begin < ciphers.size()) {
        std::size_t end = ciphers.find(':', begin);
        // The last name has no colon after it, so it runs to the end of the list; begin then
        // becomes size + 1 and the loop stops. An empty name between two colons would fail the
        // prefix check below.
        if (end == std::string::npos) end = ciphers.size();
        const std::string cipher = ciphers.substr(begin, end - begin);
        EXPECT_EQ(cipher.rfind("ECDHE-", 0), 0u) << cipher;
        EXPECT_TRUE(cipher.find("GCM") != std::string::npos || cipher.find("CHACHA20-POLY1305") != std::string::npos)
            << cipher;
        begin = end + 1;
    }
}

TEST(DeployFiles, TheServiceUnitIsConfinedAndNeverGivesUpRestarting) {
    const std::string path = kDeploy + "/systemd/lumigrid-server@.service";
    const std::string unit = ReadText(path);
    // StartLimitIntervalSec=0 switches off systemd's limit on starts, without which Restart=always
    // would stop after too many quick failures. The "\n" after CapabilityBoundingSet= demands an
    // empty value, which takes every capability away.
    for (const char* line : {"StartLimitIntervalSec=0", "Restart=always", "SystemCallFilter=@system-service",
                             "CapabilityBoundingSet=\n", "ProtectProc=invisible", "RestrictSUIDSGID=yes"}) {
        EXPECT_NE(unit.find(line), std::string::npos) << line;
    }
    // Placed after the text checks, so those run on machines without systemd too.
    if (access("/usr/bin/systemd-analyze", X_OK) != 0) GTEST_SKIP() << "systemd-analyze is not installed";
    test::ScratchDir dir;
    const std::string out = dir.File("security.txt");
    // --offline=yes judges the unit file itself, with no need to install it. The threshold is in
    // tenths, so 30 means 3.0, and a higher exposure makes the command exit with an error.
    const std::string command = "/usr/bin/systemd-analyze security --offline=yes --threshold=30 '" + path + "' >'" +
                                out + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "exposure above 3.0:\n" << ReadText(out);
}

TEST(DeployFiles, TheServiceUnitReadsThoseSettings) {
    const std::string unit = ReadText(kDeploy + "/systemd/lumigrid-server@.service");
    // %i is the part of the unit's name after the @, so lumigrid-server@8081 starts a server on
    // port 8081, one of the two ports in the nginx pool.
    EXPECT_NE(unit.find("ExecStart=/usr/local/bin/lumigrid-server --config /etc/lumigrid/server.json --port %i"),
              std::string::npos);
    // The leading "-" tells systemd to start the service even if the file does not exist.
    EXPECT_NE(unit.find("EnvironmentFile=-/etc/lumigrid/server.env"), std::string::npos);
    EXPECT_NE(unit.find("User=lumigrid"), std::string::npos);
}

}  // namespace
}  // namespace lg::server
