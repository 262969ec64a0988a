// Text fields from the server (the player's name, leaderboard names and dates, the more-games link,
// the version) are cut to their protocol limit and cleaned by the name rule's character classes
// before they are stored, shown or logged, whatever the server sends: a million characters,
// control and format characters, a value of the wrong kind.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/ui/text.h"
#include "online/online_test_support.h"
#include "protocol/name_characters.h"
#include "protocol/protocol.h"
#include "src/online/vesk_rank_mgr.h"

namespace lg::test {
namespace {

enum class Field { PlayerName, RankName, RankDate, MoreUrl, Version };
enum class Value { Million, ControlAndFormat, WrongType };

struct TextCase {
    std::string name;
    Field field;
    Value value;
};

std::string JsonValue(Value v) {
    switch (v) {
        case Value::Million: return "\"" + std::string(1000000, 'W') + "\"";
        // ESC [31m, NUL, BEL, CR LF, a right-to-left override, a zero-width space, a C1 control.
        case Value::ControlAndFormat:
            return R"("\u001b[31mA\u0000B\u0007C\r\nD\u202eE\u200bF\u0085G")";
        case Value::WrongType: return R"({"a":[1,2]})";
    }
    return "";
}

std::size_t LimitOf(Field f) {
    switch (f) {
        case Field::PlayerName:
        case Field::RankName: return protocol::kMaxNameLength;
        case Field::RankDate: return protocol::kMaxDateLength;
        case Field::MoreUrl: return protocol::kMaxLinkLength;
        case Field::Version: return protocol::kMaxVersionLength;
    }
    return 0;
}

class ServerTextFields : public FakeServerTest, public ::testing::WithParamInterface<TextCase> {
protected:
    /// The field as stored after the reply; nullopt when nothing is stored for it.
    std::optional<std::string> Stored(const std::string& value) {
        common->USER_NAME = "Keep";
        common->APP_MOREURL_DB = "https://keep.example/";
        switch (GetParam().field) {
            case Field::PlayerName:
                dataMgr->DispGetQZPoint(R"([{"point":"5","name":)" + value + "}]");
                return common->USER_NAME;
            case Field::MoreUrl:
                dataMgr->DispGetQZPoint(R"([{"point":"5","moreurl":)" + value + "}]");
                return common->APP_MOREURL_DB;
            case Field::Version:
                dataMgr->DispGetQZSystemInfo(R"([{"version":)" + value + "}]");
                return common->APP_VERSION_DB;
            case Field::RankName:
                dataMgr->DispGetQZRankNoWeb(R"([{"level_sum":"1","date":"d","name":)" + value + "}]");
                return common->RankName[0];
            case Field::RankDate:
                dataMgr->DispGetQZRankNoWeb(R"([{"level_sum":"1","name":"N","date":)" + value + "}]");
                return common->RankDate[0];
        }
        return std::nullopt;
    }
};

TEST_P(ServerTextFields, AreCutAndCleanedBeforeTheyAreStored) {
    const TextCase& c = GetParam();
    LogCapture log;
    const std::optional<std::string> stored = Stored(JsonValue(c.value));
    if (c.value == Value::WrongType) {
        // Never the JSON text of the object: the old value stays, or the row gets the default name.
        const std::optional<std::string> expected = c.field == Field::PlayerName ? std::optional<std::string>("Keep")
                                                    : c.field == Field::MoreUrl  ? "https://keep.example/"
                                                    : c.field == Field::RankName ? "PLAYER"
                                                    : c.field == Field::Version  ? std::optional<std::string>("")
                                                                                 : std::nullopt;
        EXPECT_EQ(stored, expected);
        return;
    }
    ASSERT_TRUE(stored.has_value());
    std::u32string points;
    ASSERT_TRUE(utf8::Decode(*stored, &points));
    EXPECT_LE(points.size(), LimitOf(c.field));
    for (char32_t p : points) {
        EXPECT_FALSE(protocol::IsControlCharacter(p)) << utf8::CodeName(p);
        EXPECT_FALSE(protocol::IsFormatCharacter(p)) << utf8::CodeName(p);
    }
    const std::string expected = c.value == Value::Million ? std::string(LimitOf(c.field), 'W') : "[31mABCDEFG";
    EXPECT_EQ(*stored, expected);
}

std::vector<TextCase> Cases() {
    std::vector<TextCase> out;
    const std::pair<Field, const char*> fields[] = {{Field::PlayerName, "PlayerName"},
                                                    {Field::RankName, "RankName"},
                                                    {Field::RankDate, "RankDate"},
                                                    {Field::MoreUrl, "MoreUrl"},
                                                    {Field::Version, "Version"}};
    const std::pair<Value, const char*> values[] = {
        {Value::Million, "MillionCharacters"}, {Value::ControlAndFormat, "ControlAndFormat"}, {Value::WrongType, "Object"}};
    for (const auto& [f, fn] : fields)
        for (const auto& [v, vn] : values) out.push_back({std::string(fn) + "_" + vn, f, v});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Replies, ServerTextFields, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TextCase>& i) { return i.param.name; });

class ServerTextShown : public FakeServerTest {};

TEST_F(ServerTextShown, ALeaderboardNameIsDrawnAndLoggedCleanedAndTheLogEscapesWhatIsLeft) {
    GameObject& board = engine.CreateObject(VeskRankMgr::kObjectName);
    VeskRankMgr* rank = &board.AddComponent<VeskRankMgr>();
    GameObject& content = board.CreateChild("LeaderboardContent");
    rank->LeaderboardContent = &content;
    GameObject& row = content.CreateChild(VeskRankMgr::RowName(1));
    for (const char* c : {"Rank", "Name", "Score", "Date"}) row.CreateChild(c).AddComponent<Text>();
    dataMgr->DispGetQZRankNoWeb(R"([{"name":"\u001b[31mRed\u0000Cut\u0007","level_sum":"9223372036854775807","date":"d"}])");
    LogCapture log;
    rank->SetRank();
    EXPECT_EQ(row.FindChild("Name")->GetComponent<Text>()->text(), "[31mRedCut");
    // The level sum is held to what the counters can add up to, and its score does not wrap.
    EXPECT_EQ(row.FindChild("Score")->GetComponent<Text>()->text(), std::to_string(protocol::kMaxLevelSum + 1));
    EXPECT_TRUE(log.Has(LogLevel::Info, "[VeskRankMgr] 1 rows; the player's own at rank 0: 1 [31mRedCut " +
                                            std::to_string(protocol::kMaxLevelSum + 1)));
    EXPECT_EQ(Log::Escaped(std::string("a\x1b[31m\0b\r\n\x7f\xc2\x9b\xff", 14)), "a\\x1b[31m\\x00b\\r\\n\\x7f\\xc2\\x9b\\xff");
    EXPECT_EQ(Log::Escaped("Zoë ✓"), "Zoë ✓") << "UTF-8 text is left as it is";
}

}  // namespace
}  // namespace lg::test
