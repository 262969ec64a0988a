// The sound declarations of game.json: each entry's fields, and bad entries logged and skipped or
// kept silent, so a content mistake never stops the game.
#include <gtest/gtest.h>

#include "app/sound_content.h"
#include "audio/sound_recorder.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "src/audio/sound_manager.h"

namespace lg {
namespace {

class SoundContentTest : public ::testing::Test {
protected:
    // Members are built from top to bottom and destroyed in reverse, so the recorder outlives the
    // engine, and the engine exists before the sound manager is created in it. Moving these lines
    // changes that order.
    testing_audio::SoundRecorder recorder;
    Engine engine;
    LogCapture log;
    SoundManager* sounds = &engine.CreateObject("sound_manager").AddComponent<SoundManager>();

    // The result tells whether the sound_manager section was found, not whether its entries were
    // good: bad ones still give true and show up in the log. The parse check is an EXPECT because
    // ASSERT macros can't be used in a function that returns a value.
    bool Apply(const char* json) {
        auto root = JsonNode::Parse(json);
        EXPECT_TRUE(root.ok());
        return SoundContent::ApplySoundManager(*root, LUMIGRID_CONTENT_DIR, *sounds);
    }
};

TEST_F(SoundContentTest, ReadsEachEntrysFieldsAndLoadsItsFile) {
    ASSERT_TRUE(Apply(R"({"sound_manager":{"soundInfos":[
        {"id":"music","file":"sounds/music.ogg","type":"Music","clipVolume":0.4,"playAndLoopOnStart":true},
        {"id":"tap","file":"sounds/button.wav"}]}})"));
    ASSERT_EQ(sounds->soundInfos.size(), 2u);
    const auto& music = sounds->soundInfos[0];
    EXPECT_EQ(music.type, SoundManager::SoundType::Music);
    EXPECT_TRUE(music.playAndLoopOnStart);
    EXPECT_FLOAT_EQ(music.clipVolume, 0.4f);
    ASSERT_TRUE(music.audioClip);
    // Measured on the real file in the content directory, so replacing the music with a piece of
    // another length means changing this number.
    EXPECT_NEAR(music.audioClip->length(), 32.0f, 0.01f);
    const auto& tap = sounds->soundInfos[1];
    // This entry gives only an id and a file, so the next three checks pin down the defaults: a
    // sound effect, not looped at the start, at full volume.
    EXPECT_EQ(tap.type, SoundManager::SoundType::SoundEffect);
    EXPECT_FALSE(tap.playAndLoopOnStart);
    EXPECT_FLOAT_EQ(tap.clipVolume, 1.0f);
    ASSERT_TRUE(tap.audioClip);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SoundContentTest, BadEntriesAreLoggedAndSkippedOrKeptSilent) {
    ASSERT_TRUE(Apply(R"({"sound_manager":{"soundInfos":[
        {"file":"sounds/button.wav"},
        {"id":"drum","file":"sounds/button.wav","type":"Noise"},
        {"id":"loud","file":"sounds/button.wav","clipVolume":3},
        {"id":"gone","file":"sounds/gone.wav"},
        {"id":"bare"}]}})"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "[SoundContent] sound 0 () has no \"id\"; skipped"));
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "[SoundContent] sound 1 (drum): \"type\" must be SoundEffect or Music, not Noise; skipped"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "[SoundContent] sound 2 (loud): \"clipVolume\" must lie in 0..1; 1 is used"));
    // Only the start of the message is compared, as the reason that follows it is left open here.
    EXPECT_TRUE(log.Contains("[SoundContent] sound 3 (gone) stays silent: "));
    EXPECT_TRUE(log.Has(LogLevel::Error, "[SoundContent] sound 4 (bare) has no \"file\"; it stays silent"));
    // Messages count entries by their place in the JSON, but the list closes up over the skipped
    // ones: entries 0 and 1 are gone, so loud, entry 2, sits at index 0 and gone, entry 3, at
    // index 1.
    ASSERT_EQ(sounds->soundInfos.size(), 3u);
    EXPECT_EQ(sounds->soundInfos[0].id, "loud");
    EXPECT_FLOAT_EQ(sounds->soundInfos[0].clipVolume, 1.0f);
    EXPECT_FALSE(sounds->soundInfos[1].audioClip);
    // A silent id plays nothing and is no unknown id.
    sounds->Play("gone");
    EXPECT_FALSE(log.Contains("There is no Sound Info"));
}

// A key the loader does not read and a volume that is not a number are told with the key path;
// the volume stays full instead of reading as silence.
TEST_F(SoundContentTest, ATypoAndAVolumeOfTheWrongKindAreTold) {
    ASSERT_TRUE(Apply(R"({"sound_manager":{"soundInfos":[
        {"id":"hum","file":"sounds/button.wav","clipVolume":"quiet","playAndLoopOnStar":true}]}})"));
    const std::string at = "[SoundContent] " + std::string(LUMIGRID_CONTENT_DIR) + "/game.json: sound_manager.soundInfos[0].";
    EXPECT_TRUE(log.Has(LogLevel::Error, at + "clipVolume: should be a number, not \"quiet\""));
    EXPECT_TRUE(log.Has(LogLevel::Error, at + "playAndLoopOnStar: is not a setting this game reads (did you mean "
                                              "\"playAndLoopOnStart\"?)"));
    ASSERT_EQ(sounds->soundInfos.size(), 1u);
    EXPECT_FLOAT_EQ(sounds->soundInfos[0].clipVolume, 1.0f);
    // The misspelt key is reported and not applied, so the real setting keeps its default.
    EXPECT_FALSE(sounds->soundInfos[0].playAndLoopOnStart);
}

TEST_F(SoundContentTest, WithoutTheSectionTheGameIsSilent) {
    // The JSON is valid and has another section, so the false comes from the missing one alone.
    EXPECT_FALSE(Apply(R"({"game_manager":{}})"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "[SoundContent] game.json has no \"sound_manager\" section; the game is silent"));
    EXPECT_TRUE(sounds->soundInfos.empty());
}

}  // namespace
}  // namespace lg
