/*
 * Tests how OnWordSelected turns the letters picked on the grid into a word of the active board. A
 * match is added to foundWords and returned as the board spells it; the last match also runs the
 * whole completion, popup included, before the call returns.
 */
#include <optional>

#include "game/game_world.h"

namespace lg::test {
namespace {

class WordCheckTest : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        // The base SetUp must run first because it provides gm. This level's words are CAT, DOG
        // and ICE CREAM.
        gm->StartLevel(animals(), 0);
        ASSERT_TRUE(gm->ActiveBoard());
    }
};

struct Selection {
    const char* selected;
    std::optional<std::string> expected;
};

TEST_F(WordCheckTest, MatchesEitherDirectionExactlyAndIgnoresTheWordsSpaces) {
    const Selection cases[] = {
        {"CAT", "CAT"},
        {"TAC", "CAT"},
        {"cat", std::nullopt},
        {"tac", std::nullopt},
        {"CA", std::nullopt},
        {"CATS", std::nullopt},
        {"ICECREAM", "ICE CREAM"},
        {"MAERCECI", "ICE CREAM"},
        {"ICE CREAM", std::nullopt},  // the grid never holds the space
        {"", std::nullopt},
    };
    for (const Selection& c : cases) {
        SCOPED_TRACE(c.selected);
        // Clearing lets TAC find CAT again after the case before it, and keeps the board from
        // filling up, so no popup appears.
        gm->ActiveBoard()->foundWords.clear();
        std::optional<std::string> got = gm->OnWordSelected(c.selected);
        EXPECT_EQ(got, c.expected);
        if (c.expected)
            EXPECT_EQ(gm->ActiveBoard()->foundWords, (std::set<std::string>{*c.expected}));
        else
            EXPECT_TRUE(gm->ActiveBoard()->foundWords.empty());
    }
    EXPECT_TRUE(PopupIds().empty());
}

TEST_F(WordCheckTest, AnAlreadyFoundWordIsNotFoundAgain) {
    ASSERT_EQ(gm->OnWordSelected("CAT"), "CAT");
    EXPECT_EQ(gm->OnWordSelected("CAT"), std::nullopt);
    EXPECT_EQ(gm->OnWordSelected("TAC"), std::nullopt);
    EXPECT_EQ(gm->ActiveBoard()->foundWords, (std::set<std::string>{"CAT"}));
    EXPECT_TRUE(PopupIds().empty());
}

TEST_F(WordCheckTest, TheLastWordCompletesTheBoardBeforeItIsReturned) {
    ASSERT_EQ(gm->OnWordSelected("CAT"), "CAT");
    // GOD is DOG read backwards, and the result is the board's spelling, not the selection.
    ASSERT_EQ(gm->OnWordSelected("GOD"), "DOG");
    EXPECT_TRUE(PopupIds().empty());

    bool returned = false;
    int popupsSeen = 0;
    // The callback runs while OnWordSelected is still on the stack. returned is set only after
    // that call, so finding it true here would mean completion had been put off. The third word is
    // already in foundWords by then.
    onPopupShown = [&](const std::string& id) {
        EXPECT_EQ(id, "level_completed");
        EXPECT_FALSE(returned) << "the board completed after the word check returned";
        EXPECT_EQ(gm->ActiveBoard()->foundWords.size(), 3u);
        ++popupsSeen;
    };
    std::optional<std::string> got = gm->OnWordSelected("ICECREAM");
    returned = true;
    EXPECT_EQ(got, "ICE CREAM");
    EXPECT_EQ(popupsSeen, 1);
    EXPECT_EQ(recorder.played(), (std::vector<std::string>{"level-complete"}));
    EXPECT_EQ(gm->LastCompletedLevels().at("animals"), 0);
    EXPECT_EQ(gm->ActiveGameState(), GameManager::GameState::BoardActive);
}

TEST_F(WordCheckTest, WithoutABoardNothingMatches) {
    gm->SetActiveBoard(nullptr);
    EXPECT_EQ(gm->OnWordSelected("CAT"), std::nullopt);
}

}  // namespace
}  // namespace lg::test
