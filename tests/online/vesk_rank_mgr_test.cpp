// The leaderboard's 100 rows filled from rank replies, through the server client's handler.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.h"
#include "online/online_test_support.h"
#include "src/online/vesk_rank_mgr.h"

namespace lg::test {
namespace {

// Builds the object tree the manager looks through: a content object with one child per row, named
// by RowName, each with four text cells. Replies go in through dataMgr, and SetRank then copies
// them to the cells.
class VeskRankMgrTest : public FakeServerTest {
protected:
    VeskRankMgrTest() {
        GameObject& board = engine.CreateObject(VeskRankMgr::kObjectName);
        rank = &board.AddComponent<VeskRankMgr>();
        GameObject& content = board.CreateChild("LeaderboardContent");
        rank->LeaderboardContent = &content;
        for (int r = 1; r <= VeskRankMgr::kRows; ++r) {
            GameObject& row = content.CreateChild(VeskRankMgr::RowName(r));
            // The "old" text makes blanking visible: a cell that SetRank skips would keep it and
            // fail the checks for empty text.
            for (const char* c : {"Rank", "Name", "Score", "Date"}) row.CreateChild(c).AddComponent<Text>().SetText("old");
        }
    }
    // Rows count from 1. Nothing is checked on the way, so a row or child name that does not exist
    // crashes the test.
    const Text& Cell(int r, const char* child) const {
        return *rank->LeaderboardContent->FindChild(VeskRankMgr::RowName(r))->FindChild(child)->GetComponent<Text>();
    }
    // Levels fall by one per row: Rows(3, 41) gives P1 with 41, P2 with 40 and P3 with 39. The day
    // runs from 1 to 9 and starts over, which keeps it at two digits.
    static std::string Rows(int n, int firstLevel = 0) {
        std::string out = "[";
        for (int i = 0; i < n; ++i) {
            if (i) out += ",";
            out += R"({"name":"P)" + std::to_string(i + 1) + R"(","level_sum":")" + std::to_string(firstLevel - i) +
                   R"(","date":"2026-12-0)" + std::to_string(i % 9 + 1) + R"("})";
        }
        return out + "]";
    }
    VeskRankMgr* rank = nullptr;
};

// The score is the level sum plus one, so the third row shows 41 - 2 + 1 = 40.
TEST_F(VeskRankMgrTest, ThreeRowsShowTheirRanksAndTheRestAreBlank) {
    dataMgr->DispGetQZRankNoWeb(Rows(3, 41));
    rank->SetRank();
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(Cell(r, "Rank").text(), std::to_string(r));
    EXPECT_EQ(Cell(1, "Name").text(), "P1");
    EXPECT_EQ(Cell(1, "Score").text(), "42") << "the level sum 41 plus one";
    EXPECT_EQ(Cell(3, "Score").text(), "40");
    EXPECT_EQ(Cell(2, "Date").text(), "2026-12-02");
    for (int r = 4; r <= 100; ++r)
        for (const char* c : {"Rank", "Name", "Score", "Date"}) EXPECT_EQ(Cell(r, c).text(), "") << r << c;
}

// An empty list is still a valid reply: the flag is raised, and filling the board clears the old
// texts.
TEST_F(VeskRankMgrTest, AnEmptyFirstReplyLeavesEveryRowBlank) {
    dataMgr->DispGetQZRankNoWeb("[]");
    EXPECT_TRUE(common->reflash_rankdb);
    rank->SetRank();
    for (int r = 1; r <= 100; ++r) EXPECT_EQ(Cell(r, "Name").text(), "");
}

// The second fill writes only row 1. Row 5 keeps P5 from the first reply, while row 6 was blanked
// by the first fill and stays so.
TEST_F(VeskRankMgrTest, AShorterSecondReplyLeavesTheFirstReplysExtraRows) {
    dataMgr->DispGetQZRankNoWeb(Rows(5, 50));
    rank->SetRank();
    dataMgr->DispGetQZRankNoWeb(R"([{"name":"New","level_sum":"9","date":"d"}])");
    rank->SetRank();
    EXPECT_EQ(Cell(1, "Name").text(), "New");
    EXPECT_EQ(Cell(1, "Score").text(), "10");
    EXPECT_EQ(Cell(5, "Name").text(), "P5");
    EXPECT_EQ(Cell(6, "Name").text(), "");
}

// Groups are counted from the right, so 999 has no gap and 1000 becomes "1 000". The player count
// 9876543210 does not fit in 32 bits. Place 0 gives an empty text instead of "#0".
TEST(VeskRankMgrOwnStanding, GroupsDigitsInThrees) {
    EXPECT_EQ(VeskRankMgr::OwnStandingText(12345, 1024300), "You: #12 345 of 1 024 300");
    EXPECT_EQ(VeskRankMgr::OwnStandingText(1, 7), "You: #1 of 7");
    EXPECT_EQ(VeskRankMgr::OwnStandingText(999, 1000), "You: #999 of 1 000");
    EXPECT_EQ(VeskRankMgr::OwnStandingText(100000, 9876543210), "You: #100 000 of 9 876 543 210");
    EXPECT_EQ(VeskRankMgr::OwnStandingText(0, 10), "");
}

// The own place comes in a reply of its own, so SetRank leaves the line empty and SetOwnStanding
// fills it later.
TEST_F(VeskRankMgrTest, TheOwnPlaceShowsUnderTheListWhenItArrives) {
    Text& line = engine.CreateObject("own").AddComponent<Text>();
    rank->ownStandingText = &line;
    dataMgr->DispGetQZRankNoWeb(Rows(3, 41));
    rank->SetRank();
    EXPECT_EQ(line.text(), "") << "not known yet";
    dataMgr->DispGetQZMyRank(R"([{"rank":12345,"players":1024300}])");
    rank->SetOwnStanding();
    EXPECT_EQ(line.text(), "You: #12 345 of 1 024 300");
}

TEST_F(VeskRankMgrTest, NamesArePlainTextAndTheOwnRowIsHighlighted) {
    // The own row is the one whose name equals USER_NAME, so this must be set before SetRank picks
    // the colours.
    common->USER_NAME = "P2";
    dataMgr->DispGetQZRankNoWeb(R"([{"name":"<color=red>B</color>","level_sum":"x","date":"d"},)"
                                R"({"name":"P2","level_sum":"3","date":"d"}])");
    rank->SetRank();
    EXPECT_EQ(Cell(1, "Name").text(), "<color=red>B</color>");
    EXPECT_FALSE(Cell(1, "Name").supportRichText()) << "the tags are shown, not obeyed";
    EXPECT_EQ(Cell(1, "Score").text(), "") << "a level sum that is no number shows no score";
    EXPECT_EQ(Cell(2, "Name").color(), rank->ownRowColor);
    EXPECT_EQ(Cell(1, "Name").color(), rank->rowColor);
}

}  // namespace
}  // namespace lg::test
