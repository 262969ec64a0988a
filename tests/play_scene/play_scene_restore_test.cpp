// Saved casual boards at the next launch: one the game made is restored whatever a new board's
// fairness rules say of it (words sharing a line, no words at all); one that can never be completed
// is refused, the player is told through the message popup, and the record is kept aside in the
// save file rather than dropped.
#include <gtest/gtest.h>

#include "play_scene/play_scene_fixture.h"

#include <fstream>
#include <string>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/ui/text.h"
#include "src/game/game_manager.h"
#include "src/online/vesk_popup_mgr.h"

namespace lg {
namespace {

using test::PlaySceneFixture;

struct RestoreCase {
    const char* name;
    // Pasted unchanged into the save file and parsed again for the final comparison, so it must be
    // a complete JSON object by itself.
    const char* board;  // the saved record
    // Decides every expectation: true means the board can be continued, with no message and
    // nothing set aside; false means the reverse.
    bool restored;
};

class SavedBoardRestore : public PlaySceneFixture, public ::testing::WithParamInterface<RestoreCase> {
protected:
    // The scene is not started here, because the save file has to be in the folder before the game
    // loads it; the test body does both in that order.
    void SetUp() override { MakeDataFolder("lumigrid_restore_"); }
    void TearDown() override {
        Quit();
        RemoveDataFolder();
    }
    /// True when a message popup on screen says text.
    bool MessageSays(const std::string& text) const {
        for (Scene* s : engine->scenes().LoadedScenes())
            if (s->name() == VeskPopupMgr::kSceneName)
                if (GameObject* g = s->FindRoot(VeskPopupMgr::kManagerObjectName))
                    if (auto* popup = g->GetComponent<VeskPopupMgr>())
                        if (popup->m_ContentsText && popup->m_ContentsText->text() == text) return true;
        return false;
    }
};

TEST_P(SavedBoardRestore, RestoresWhatTheGameMadeAndRefusesAloudWhatCanNeverBeCompleted) {
    const RestoreCase& c = GetParam();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before StartScene reads it. The closing characters end the entry, the array, game_manager
    // and the root.
    std::ofstream((dataDir / "save.json").string(), std::ios::binary)
        << R"({"game_manager":{"saved_boards":[{"key":"animals_-1","board":)" << c.board << "}]}}";
    StartScene();
    ASSERT_TRUE(gm);
    const CategoryInfo& animals = gm->CategoryInfos()[0];
    // The key written above begins with this id; if the first category were another one, the
    // checks below would ask about a board that was never saved.
    ASSERT_EQ(animals.saveId, "animals");
    EXPECT_EQ(gm->HasSavedCasualBoard(animals), c.restored);
    // Gives the message popup time to appear before its text is looked for.
    Step(10);
    EXPECT_EQ(MessageSays(GameManager::kSavedBoardSetAsideText), !c.restored);
    if (c.restored) {
        gm->ContinueCasual(animals);
        Step(2);
        ASSERT_TRUE(gm->ActiveBoard());
        EXPECT_EQ(gm->ActiveGameMode(), GameManager::GameMode::Casual);
    }
    // The game is ended first, so the file read next is what a later launch would find. TearDown
    // calls Quit again, which therefore has to work a second time.
    Quit();
    auto text = ReadTextFile((dataDir / "save.json").string());
    ASSERT_TRUE(text.ok());
    auto save = JsonNode::Parse(*text);
    ASSERT_TRUE(save.ok());
    const JsonNode aside = (*save)["game_manager"]["set_aside_boards"];
    if (c.restored) {
        EXPECT_EQ(aside.Count(), 0) << *text;
    } else {
        ASSERT_EQ(aside.Count(), 1) << *text;
        EXPECT_EQ(aside[0]["key"].AsString(), "animals_-1");
        EXPECT_FALSE(aside[0]["reason"].AsString().empty());
        // Both sides go through the same parser and writer, so differences in spacing don't
        // matter, only the content of the record.
        EXPECT_EQ(aside[0]["board"].Dump(), JsonNode::Parse(c.board)->Dump()) << "kept as it was";
    }
}

// In the first case CAT covers columns 0 to 2 and CATS columns 0 to 3 of the same row, yet both
// can be found. The refused boards each break one rule: DOG has no placement, CAT is listed twice
// with a single placement, and EMU is marked as found without being among the words.
INSTANTIATE_TEST_SUITE_P(
    Boards, SavedBoardRestore,
    ::testing::Values(
        RestoreCase{"WordsSharingALine",
                    R"({"rows":1,"cols":4,"difficultyIndex":0,"words":["CAT","CATS"],"boardCharacters":[["C","A","T","S"]],)"
                    R"("wordPlacements":[{"word":"CAT","row":0,"col":0,"h":1,"v":0},{"word":"CATS","row":0,"col":0,"h":1,"v":0}],)"
                    R"("foundWords":["CAT"],"letterHintsUsed":[]})",
                    true},
        RestoreCase{"NoWords",
                    R"({"rows":2,"cols":2,"difficultyIndex":0,"words":[],"boardCharacters":[["A","B"],["C","D"]],)"
                    R"("wordPlacements":[],"foundWords":[],"letterHintsUsed":[]})",
                    true},
        RestoreCase{"WordWithoutPlacement",
                    R"({"rows":1,"cols":3,"difficultyIndex":0,"words":["CAT","DOG"],"boardCharacters":[["C","A","T"]],)"
                    R"("wordPlacements":[{"word":"CAT","row":0,"col":0,"h":1,"v":0}],"foundWords":[],"letterHintsUsed":[]})",
                    false},
        RestoreCase{"WordListedTwice",
                    R"({"rows":1,"cols":3,"difficultyIndex":0,"words":["CAT","CAT"],"boardCharacters":[["C","A","T"]],)"
                    R"("wordPlacements":[{"word":"CAT","row":0,"col":0,"h":1,"v":0}],"foundWords":[],"letterHintsUsed":[]})",
                    false},
        RestoreCase{"FoundWordNotOnTheBoard",
                    R"({"rows":1,"cols":3,"difficultyIndex":0,"words":["CAT"],"boardCharacters":[["C","A","T"]],)"
                    R"("wordPlacements":[{"word":"CAT","row":0,"col":0,"h":1,"v":0}],"foundWords":["EMU"],"letterHintsUsed":[]})",
                    false}),
    [](const ::testing::TestParamInfo<RestoreCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace lg

