// The --web folder: files inside it with their types, index pages, prepared gzip copies, and
// every way of reaching outside it refused.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "protocol/protocol.h"
#include "server/static_site.h"
#include "server_test_support.h"
#include "case_names.h"

namespace lg::server {
namespace {

namespace fs = std::filesystem;

// Creates missing parent folders and replaces a file that exists. The stream is a temporary, so
// the file is flushed and closed before the next statement reads it.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// site/ holds the page; secret.txt sits beside it, outside the folder.
class StaticSiteTest : public ::testing::Test {
protected:
    // Builds a new folder tree for each test, so a test may add, replace or age files without
    // touching another's.
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X characters in place, which is why the
        // pattern is a mutable string.
        std::string pattern = (fs::temp_directory_path() / "lumigrid-site-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        Write(base_ / "site/index.html", "<html>page</html>");
        Write(base_ / "site/lumigrid.wasm", "wasm-bytes");
        Write(base_ / "site/lumigrid.js", "var Module;");
        Write(base_ / "site/lumigrid.data", "data-bytes");
        Write(base_ / "site/docs/index.html", "docs");
        Write(base_ / "site/name with space.txt", "spaced");
        Write(base_ / "site/.hidden", "secret dotfile");
        Write(base_ / "site/.git/config", "secret repository");
        Write(base_ / "site/docs/.env", "secret settings");
        Write(base_ / "site/lumigrid.0123abcd.wasm", "hashed-wasm");
        Write(base_ / "secret.txt", "secret");
        // What a build folder can pick up beside the page: none of it is served.
        Write(base_ / "site/.git/config", "[remote]");
        Write(base_ / "site/.env", "TOKEN=x");
        Write(base_ / "site/docs/.hidden.txt", "hidden");
        fs::create_symlink(base_ / "secret.txt", base_ / "site/link-out.txt");
        // This link points at the parent of site/, so following /up/secret.txt on disk would end
        // at the secret beside the folder. The link above it leads to the same file directly.
        fs::create_symlink(base_, base_ / "site/up");
        // The site is opened once here, yet tests write files afterwards and expect them to be
        // served, so replies have to follow the disk and not a list made at opening.
        auto site = StaticSite::Open((base_ / "site").string());
        ASSERT_TRUE(site.ok()) << site.error();
        site_ = std::make_unique<StaticSite>(std::move(*site));
    }
    void TearDown() override {
        // The error_code form does not throw, so a failed clean-up cannot fail a test. remove_all
        // deletes the symbolic links themselves and does not follow them.
        std::error_code ec;
        fs::remove_all(base_, ec);
    }
    // A reply without a body reads as empty text, so a 304 can be compared like the others.
    std::string Body(const StaticSite::Reply& r) { return r.body ? *r.body : std::string(); }
    // Gives the first header with exactly this name, case included. An absent header and an empty
    // one both read as "", which is how tests check that a header was not sent.
    std::string Header(const StaticSite::Reply& r, const std::string& name) {
        for (const auto& [k, v] : r.headers)
            if (k == name) return v;
        return "";
    }

    fs::path base_;
    std::unique_ptr<StaticSite> site_;
};

struct ServedCase {
    const char* target;
    const char* body;
    const char* type;
};

// Deriving from the fixture as well as the parameter interface gives each case its own folder
// tree.
class StaticSiteServed : public StaticSiteTest, public ::testing::WithParamInterface<ServedCase> {};

TEST_P(StaticSiteServed, ServesTheFileWithItsType) {
    // The second argument says whether the client takes gzip. It is false here, so the plain file
    // is expected with no Content-Encoding.
    const auto r = site_->Get(GetParam().target, false);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(Body(r), GetParam().body);
    EXPECT_EQ(r.contentType, GetParam().type);
    EXPECT_EQ(Header(r, "Content-Encoding"), "");
}

// The cases cover the steps from target to file: a path ending in a slash gets its index.html, the
// query after "?" is dropped, and %20 becomes a space. The .data extension is served as
// application/octet-stream.
INSTANTIATE_TEST_SUITE_P(
    Files, StaticSiteServed,
    ::testing::Values(ServedCase{"/", "<html>page</html>", "text/html; charset=utf-8"},
                      ServedCase{"/index.html?v=3", "<html>page</html>", "text/html; charset=utf-8"},
                      ServedCase{"/lumigrid.wasm", "wasm-bytes", "application/wasm"},
                      ServedCase{"/lumigrid.js", "var Module;", "text/javascript; charset=utf-8"},
                      ServedCase{"/lumigrid.data", "data-bytes", "application/octet-stream"},
                      ServedCase{"/docs/", "docs", "text/html; charset=utf-8"},
                      ServedCase{"/name%20with%20space.txt", "spaced", "text/plain; charset=utf-8"}),
                         [](const auto& info) { return case_names::FromTextAt(info.param.target, info.index); });

struct RefusedCase {
    const char* target;
    int status;
};

class StaticSiteRefused : public StaticSiteTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(StaticSiteRefused, NeverReachesOutsideTheFolder) {
    // Gzip is allowed here, so the search for a packed copy must not open a way out either.
    const auto r = site_->Get(GetParam().target, true);
    EXPECT_EQ(r.status, GetParam().status) << GetParam().target;
    // Several targets hold the word "secret" themselves, so this also fails if an error page
    // repeats the path it was asked for.
    EXPECT_EQ(Body(r).find("secret"), std::string::npos);
}

// 400 is for targets refused by their form: "/%2e%2e/secret.txt" and "/..%2fsecret.txt" both
// decode to "/../secret.txt", %zz is not hexadecimal, and "secret.txt" lacks the leading slash.
// Even "/./index.html" gets 400, though it would stay inside. 404 is for well-formed paths that
// are not served: links leading out, dotfiles ("/%2ehidden" decodes to "/.hidden"), missing files,
// and a folder asked for without its final slash.
INSTANTIATE_TEST_SUITE_P(
    Targets, StaticSiteRefused,
    ::testing::Values(RefusedCase{"/../secret.txt", 400}, RefusedCase{"/docs/../../secret.txt", 400},
                      RefusedCase{"/%2e%2e/secret.txt", 400}, RefusedCase{"/..%2fsecret.txt", 400},
                      RefusedCase{"/.%2E/secret.txt", 400}, RefusedCase{"/..\\secret.txt", 400},
                      RefusedCase{"/index.html%00.png", 400}, RefusedCase{"/%zz", 400},
                      RefusedCase{"secret.txt", 400}, RefusedCase{"/./index.html", 400},
                      RefusedCase{"/link-out.txt", 404}, RefusedCase{"/up/secret.txt", 404},
                      RefusedCase{"/missing.js", 404}, RefusedCase{"/docs", 404},
                      RefusedCase{"/.hidden", 404}, RefusedCase{"/.git/config", 404},
                      RefusedCase{"/docs/.env", 404}, RefusedCase{"/%2ehidden", 404},
                      RefusedCase{"/.git/", 404}),
                         [](const auto& info) { return case_names::FromTextAt(info.param.target, info.index); });

struct CacheCase {
    const char* target;
    const char* cacheControl;
};

class StaticSiteCaching : public StaticSiteTest, public ::testing::WithParamInterface<CacheCase> {};

// Files named by their content are kept for good; the rest are asked for again on every visit.
TEST_P(StaticSiteCaching, HashedNamesAreImmutableAndTheRestRevalidated) {
    const auto r = site_->Get(GetParam().target, false);
    ASSERT_EQ(r.status, 200) << GetParam().target;
    EXPECT_EQ(Header(r, "Cache-Control"), GetParam().cacheControl) << GetParam().target;
    // The hashed file carries a tag too, although its cached copy need not be asked about again
    // for as long as it is fresh.
    EXPECT_FALSE(Header(r, "ETag").empty());
}

// 31536000 seconds are 365 days of 86400 seconds. "no-cache" still lets a browser keep the file,
// but it has to ask with its tag before using it again.
INSTANTIATE_TEST_SUITE_P(
    Names, StaticSiteCaching,
    ::testing::Values(CacheCase{"/lumigrid.0123abcd.wasm", "public, max-age=31536000, immutable"},
                      CacheCase{"/lumigrid.wasm", "no-cache"}, CacheCase{"/", "no-cache"},
                      CacheCase{"/docs/index.html", "no-cache"}),
                         [](const auto& info) { return case_names::FromTextAt(info.param.target, info.index); });

struct HashedNameCase {
    const char* name;
    bool hashed;
};

// The check looks at the name alone, so these cases need no folder on disk.
class StaticSiteHashedName : public ::testing::TestWithParam<HashedNameCase> {};

TEST_P(StaticSiteHashedName, RecognisesAContentHashBeforeTheExtension) {
    EXPECT_EQ(StaticSite::IsContentHashed(GetParam().name), GetParam().hashed) << GetParam().name;
}

// "0123abcd" has eight hexadecimal digits and counts; "0123abc" has seven and "0123abcg" holds a
// g, so neither does. Ten digits in capitals are accepted. A name has to stand before the hash,
// which rules out "/.0123abcd.js" and "/0123abcd.js", and a hash in a folder's name says nothing
// about the file in it.
INSTANTIATE_TEST_SUITE_P(
    Names, StaticSiteHashedName,
    ::testing::Values(HashedNameCase{"/w/lumigrid.0123abcd.wasm", true}, HashedNameCase{"a.DEADBEEF99.js", true},
                      HashedNameCase{"/lumigrid.wasm", false}, HashedNameCase{"/lumigrid.0123abc.wasm", false},
                      HashedNameCase{"/lumigrid.0123abcg.wasm", false}, HashedNameCase{"/.0123abcd.js", false},
                      HashedNameCase{"/0123abcd.js", false}, HashedNameCase{"/index.html", false},
                      HashedNameCase{"/dir.0123abcd/index.html", false}),
                         [](const auto& info) { return case_names::FromTextAt(info.param.name, info.index); });

struct EtagCase {
    const char* ifNoneMatch;
    bool matches;
};

class StaticSiteEtag : public ::testing::TestWithParam<EtagCase> {};

TEST_P(StaticSiteEtag, ReadsIfNoneMatch) {
    // The quotes are part of the tag: the current one is the five characters "abc" with its
    // quotes, not the bare word.
    EXPECT_EQ(StaticSite::EtagMatches(GetParam().ifNoneMatch, "\"abc\""), GetParam().matches) << GetParam().ifNoneMatch;
}

// A W/ prefix is ignored in the comparison, any entry of a comma-separated list may match, and *
// matches whatever the tag is. The whole quoted tag has to be equal, so "abcd" fails, and so does
// abc without quotes. An empty header matches nothing.
INSTANTIATE_TEST_SUITE_P(Headers, StaticSiteEtag,
                         ::testing::Values(EtagCase{"\"abc\"", true}, EtagCase{"W/\"abc\"", true},
                                           EtagCase{"\"x\", \"abc\"", true}, EtagCase{"*", true},
                                           EtagCase{"\"abcd\"", false}, EtagCase{"abc", false},
                                           EtagCase{"", false}, EtagCase{"\"x\",W/\"y\"", false}),
                         [](const auto& info) { return case_names::FromTextAt(info.param.ifNoneMatch, info.index); });

TEST_F(StaticSiteTest, AnswersAMatchingTagWithNotModifiedUntilTheFileChanges) {
    const auto first = site_->Get("/index.html", false);
    const std::string tag = Header(first, "ETag");
    ASSERT_FALSE(tag.empty());
    // The third argument is the client's If-None-Match value. The 304 repeats the tag so that the
    // client can go on using it.
    const auto again = site_->Get("/index.html", false, tag);
    EXPECT_EQ(again.status, 304);
    EXPECT_EQ(Body(again), "");
    EXPECT_EQ(Header(again, "ETag"), tag);

    // The packed copy is other bytes: its tag differs, and the plain one does not match it.
    Write(base_ / "site/index.html.gz", "packed page");
    const auto packed = site_->Get("/index.html", true, tag);
    EXPECT_EQ(packed.status, 200);
    EXPECT_NE(Header(packed, "ETag"), tag);
    // The packed copy still answers 304 to its own tag, so clients that take gzip can revalidate
    // as well.
    EXPECT_EQ(site_->Get("/index.html", true, Header(packed, "ETag")).status, 304);

    Write(base_ / "site/index.html", "<html>a new build</html>");
    // Gzip is not accepted in this request, so the packed copy written above plays no part, and
    // the old tag is compared with the rebuilt page alone.
    const auto rebuilt = site_->Get("/index.html", false, tag);
    EXPECT_EQ(rebuilt.status, 200);
    EXPECT_EQ(Body(rebuilt), "<html>a new build</html>");
    EXPECT_NE(Header(rebuilt, "ETag"), tag);
}

TEST_F(StaticSiteTest, EveryReplyCarriesTheSecurityHeaders) {
    // The targets cover success (the first two), not found (the next two) and a malformed request
    // (the last), because error replies need the headers as much as pages do.
    for (const char* target : {"/", "/lumigrid.js", "/missing.js", "/.hidden", "/%zz"}) {
        const auto r = site_->Get(target, false);
        const std::string csp = Header(r, "Content-Security-Policy");
        EXPECT_NE(csp.find("default-src 'self'"), std::string::npos) << target;
        EXPECT_NE(csp.find("frame-ancestors 'none'"), std::string::npos) << target;
        EXPECT_EQ(csp.find("unsafe-inline"), std::string::npos) << target;
        // The search includes the opening quote, so a policy with 'wasm-unsafe-eval', which allows
        // WebAssembly but not eval of script, would still pass.
        EXPECT_EQ(csp.find("'unsafe-eval'"), std::string::npos) << target;
        EXPECT_EQ(Header(r, "X-Frame-Options"), "DENY") << target;
        EXPECT_EQ(Header(r, "X-Content-Type-Options"), "nosniff") << target;
    }
}

TEST_F(StaticSiteTest, SendsAFreshGzipCopyOnlyToClientsThatTakeIt) {
    // Written after the wasm file from SetUp, so the copy is not older than its original and
    // counts as fresh.
    Write(base_ / "site/lumigrid.wasm.gz", "packed");
    const auto packed = site_->Get("/lumigrid.wasm", true);
    EXPECT_EQ(Body(packed), "packed");
    EXPECT_EQ(Header(packed, "Content-Encoding"), "gzip");
    // The type stays that of the unpacked file; gzip is named only as the encoding.
    EXPECT_EQ(packed.contentType, "application/wasm");
    // Tells shared caches to keep the packed and plain replies apart, so that a client without
    // gzip is not handed packed bytes.
    EXPECT_EQ(Header(packed, "Vary"), "Accept-Encoding");

    const auto plain = site_->Get("/lumigrid.wasm", false);
    EXPECT_EQ(Body(plain), "wasm-bytes");
    EXPECT_EQ(Header(plain, "Content-Encoding"), "");

    // A copy older than its file belongs to an earlier build: the file itself goes out.
    fs::last_write_time(base_ / "site/lumigrid.wasm.gz",
                        fs::last_write_time(base_ / "site/lumigrid.wasm") - std::chrono::hours(1));
    // The client takes gzip here, so the plain bytes can only come from the copy being an hour
    // older than its file.
    EXPECT_EQ(Body(site_->Get("/lumigrid.wasm", true)), "wasm-bytes");
}

// The second case is a real folder, yet the root of the file system is refused as well.
TEST(StaticSiteOpen, RefusesWhatIsNotAFolder) {
    EXPECT_FALSE(StaticSite::Open("/nonexistent/lumigrid-web").ok());
    EXPECT_FALSE(StaticSite::Open("/").ok());
}

struct EncodingCase {
    const char* header;
    bool gzip;
};

class StaticSiteEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(StaticSiteEncoding, ReadsAcceptEncoding) {
    EXPECT_EQ(StaticSite::AcceptsGzip(GetParam().header), GetParam().gzip) << GetParam().header;
}

// Names compare without regard to case and as whole words, so GZIP is accepted and "gzipped" is
// not. A weight of 0 means refusal, so "gzip;q=0" is false although gzip is named. An empty header
// accepts no gzip.
INSTANTIATE_TEST_SUITE_P(Headers, StaticSiteEncoding,
                         ::testing::Values(EncodingCase{"gzip, deflate, br", true}, EncodingCase{"GZIP", true},
                                           EncodingCase{"br;q=1.0, gzip;q=0.8", true}, EncodingCase{"*", true},
                                           EncodingCase{"gzip;q=0", false}, EncodingCase{"deflate, br", false},
                                           EncodingCase{"", false}, EncodingCase{"gzipped", false}),
                         [](const auto& info) { return case_names::FromTextAt(info.param.header, info.index); });

// lumigrid-server --web: the folder is served beside the game's own paths, which keep their
// replies; a server without it answers other paths as before.
TEST_F(StaticSiteTest, TheGameServerServesTheFolderBesideTheGamePaths) {
    Write(base_ / "site/lumigrid.wasm.gz", "packed");
    ServerSettings settings;
    settings.webDir = (base_ / "site").string();
    test::ServerHarness h{settings};

    const auto page = h.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, "<html>page</html>");
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");

    // Extra request headers are passed as raw lines, so each has to end in \r\n.
    const auto packed = h.client().Send("GET", "/lumigrid.wasm", "", "", "Accept-Encoding: gzip, br\r\n");
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->body, "packed");
    EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip");
    EXPECT_EQ(packed->get_header_value("Content-Type"), "application/wasm");

    // A path of the game keeps its own reply while a folder is being served.
    const auto info = h.Get(std::string(lg::protocol::kGetSystemInfoPath));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->status, 200);
    EXPECT_NE(info->body.find("version"), std::string::npos) << info->body;

    const auto outside = h.client().Send("GET", "/%2e%2e/secret.txt", "", "");
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->status, 400);
    EXPECT_EQ(outside->body.find("secret"), std::string::npos);

    // The file exists, but the folder is only for reading: a POST to it gets the same 404 as an
    // unknown path.
    const auto posted = h.PostBody("/index.html", "a=1");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 404);

    // A revisit that still has the page is answered with its tag and no body.
    const std::string tag = page->get_header_value("ETag");
    ASSERT_FALSE(tag.empty());
    const auto revisit = h.client().Send("GET", "/", "", "", "If-None-Match: " + tag + "\r\n");
    ASSERT_TRUE(revisit);
    EXPECT_EQ(revisit->status, 304);
    EXPECT_EQ(revisit->body, "");
    EXPECT_EQ(revisit->get_header_value("ETag"), tag);

    const auto dotfile = h.Get("/.hidden");
    ASSERT_TRUE(dotfile);
    EXPECT_EQ(dotfile->status, 404);
    EXPECT_EQ(dotfile->body.find("secret"), std::string::npos);
}

TEST_F(StaticSiteTest, WithoutAWebFolderOtherPathsStayRefused) {
    // The fixture's folder does hold an index.html, but these settings do not name the folder, so
    // the server has nothing to serve it from.
    test::ServerHarness h{ServerSettings{}};
    const auto page = h.Get("/index.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 404);
}

TEST(StaticSiteServer, DoesNotStartOnAMissingWebFolder) {
    test::ScratchDir dir;
    ServerSettings settings;
    settings.database = dir.File("players.db");
    settings.webDir = dir.File("no-such-folder");
    GameServer server;
    std::string error;
    // Start has to report failure and name the folder, so that whoever runs the server can see
    // which setting is wrong.
    EXPECT_FALSE(server.Start(settings, &error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace lg::server
