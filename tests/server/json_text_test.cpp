// The replies built as text are byte for byte what the JSON library writes.
#include "server/json_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/field_rules.h"
#include "protocol/category_levels.h"
#include "server_test_support.h"
#include "case_names.h"

namespace lg::server {
namespace {

namespace proto = lg::protocol;
using json = nlohmann::ordered_json;

// Compact output with UTF-8 left unescaped. The replace handler puts U+FFFD in place of invalid
// bytes; the default one would throw on inputs such as "bad\xff" and "cut\xc3".
std::string LibraryText(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

class JsonString : public ::testing::TestWithParam<std::string> {};

TEST_P(JsonString, IsWrittenAsTheLibraryWritesIt) {
    // Starting with text already in the string shows that the call appends and leaves what was
    // there alone.
    std::string out = "x";
    AppendJsonString(out, GetParam());
    EXPECT_EQ(out, "x" + LibraryText(json(GetParam())));
}

// The string with a NUL needs its explicit length of 5, since a plain literal would end at the
// NUL.
INSTANTIATE_TEST_SUITE_P(Table, JsonString,
                         ::testing::Values("", "Ann", "Zo\u00eb \U0001F98A", "\"}],[{\"name\":\"x\\", "tab\there",
                                           std::string("nul\0x", 5), "del\x7f", "bad\xff", "cut\xc3", "\u202eevil",
                                           "<b>%s%n</b>", "a&b=c+d%20", "https://example.org/more?a=1&b=2"),
                         [](const auto& info) { return case_names::FromTextAt(info.param, info.index); });

TEST(JsonReplies, PointAndRankRepliesAreTheLibrarysBytes) {
    ServerSettings s;
    s.bonus = 5;
    s.review = -6;
    s.moreGame = 2;
    s.moreUrl = "https://example.org/\"more\"?a=1&b=\u00e9";
    // A fixed clock, 00:53:20 UTC on 2024-03-05, which gives the rank rows below their date.
    s.clockMs = [] { return std::int64_t{1709600000000}; };
    s.coinAllowance = INT64_MAX;
    test::ServerHarness h(s);
    const std::string names[] = {"Ann", "\"}],[{\"name\":\"x\\", "Zo\u00eb \U0001F98A"};
    int n = 0;
    for (const auto& name : names) {
        // The increment takes effect from here on: the first device is device-json-1000, but its
        // point is INT64_MAX - 1 and its counter i is i + 1, capped at that category's level
        // count.
        const std::string device = "device-json-" + std::to_string(1000 + n++);
        ASSERT_EQ(h.Post(proto::kMakeDeviceIdPath, test::RegisterFields(device, name))->status, 200);
        CategoryCounters c{};
        for (std::size_t i = 0; i < c.size(); ++i) c[i] = std::min(proto::kCategoryLevelCounts[i], static_cast<int>(i + n));
        ASSERT_EQ(h.Post(proto::kSavePointPath, test::SaveFields(device, INT64_MAX - n, 1057, c))->status, 200);
        // The ordered JSON type writes keys as inserted, so the order of these assignments is part
        // of the expected bytes.
        json record = json::object();
        record["name"] = name;
        record["level"] = 1057;
        record["point"] = INT64_MAX - n;
        record["get_bonus"] = 5;
        record["review"] = -6;
        record["moregame"] = 2;
        record["moreurl"] = s.moreUrl;
        for (std::size_t i = 0; i < proto::kCategoryCount; ++i) record[std::string(proto::kCounterFields[i])] = c[i];
        record["report_seq"] = 0;
        const auto res = h.Post(proto::kGetPointPath, {{"Device_uid", device}});
        ASSERT_TRUE(res);
        EXPECT_EQ(res->body, LibraryText(json::array({record})));
    }
    const auto rank = h.Get(proto::kRankPath);
    ASSERT_TRUE(rank);
    // Names, sums and row order come from the store, so this compares only how the list is
    // written, not how it is ranked.
    const auto rows = h.store().TopRanks(proto::kMaxRankRows);
    ASSERT_TRUE(rows.ok());
    json list = json::array();
    for (const RankRow& row : *rows) {
        json record = json::object();
        record["name"] = row.name;
        record["level_sum"] = row.levelSum;
        record["date"] = "2024-03-05";
        list.push_back(record);
    }
    EXPECT_EQ(rank->body, LibraryText(list));
}

}  // namespace
}  // namespace lg::server
