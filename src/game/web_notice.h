#pragma once
// WebNotice: the notice panel. After the start-up sync at most one notice opens over the home
// screen (a newer version, a message, a bonus or other games), with its picture from the game
// server and one button that does what the notice is for. Part of the game manager, whose scene
// references it shows; a link it opens that no browser takes is told through the message popup.
#include <array>
#include <string>

#include "engine/core/routine.h"
#include "src/common/fwd.h"
#include "src/support/texts.h"

namespace lg {

class GameManager;

class WebNotice {
public:
    explicit WebNotice(GameManager& owner) : owner_(owner) {}

    /// The button caption of each notice type: 0 update, 1 notice, 2 bonus, 3 more games.
    static constexpr std::array<const char*, 4> kNoticeCaptions = {texts::kNoticeUpdate.english, texts::kOkay.english,
                                                                   texts::kNoticeGetNow.english, texts::kNoticeGo.english};
    static constexpr std::array<TextId, 4> kNoticeCaptionTexts = {texts::kNoticeUpdate, texts::kOkay, texts::kNoticeGetNow,
                                                                  texts::kNoticeGo};
    /// Said when a link (more games, an update, the maker's page) could not be opened.
    static constexpr const char* kLinkNotOpenedText = texts::kLinkNotOpened.english;
    /// The notice the system info asks for, or -1 for none.
    static int ChooseNotice(const CommonMgr& common);
    /// True when the server's version, as a decimal integer, is above this build's.
    static bool ServerVersionIsNewer(const CommonMgr& common);

    /// A routine that sets the caption, downloads the type's picture and opens the panel with it;
    /// a picture that fails to download or decode leaves the panel's own placeholder.
    Routine StartWebUpdateOrNotice(int type);
    /// Shows the downloaded picture bytes (or the placeholder when they are not a picture) and
    /// opens the panel: the second half of StartWebUpdateOrNotice.
    void ShowWebNotice(int type, const std::string& error, const std::string& pictureBytes);
    /// The panel's button: the store page for an update (the panel stays), else closes the panel,
    /// clearing the bonus or reporting the more-games offer (and opening its link).
    void WebNoticeGOButton();
    /// The back key while the panel is open; false (the key goes on to the popups and screens)
    /// when it is not. A notice or a bonus closes as its button closes it; the more-games offer
    /// closes declined (no report, no link); the update notice stays and the key does nothing,
    /// since its button never closes it either and quitting from behind it would drop the player
    /// out of the game without a word.
    bool BackKey();
    /// Opens a notice whose picture is in once the home screen shows with no popup open.
    void OpenWhenDue();
    /// Tells the player a link could not be opened (the platform's link-not-opened handler).
    void ShowLinkNotOpened();

private:
    /// A notice opens only over the home screen with no popup open; one that arrives elsewhere (a
    /// sync that came late, after the player went on offline) waits for it.
    bool MayOpen() const;
    void OpenWaiting();

    GameManager& owner_;
    int waiting_ = -1;  ///< A notice whose picture is in, waiting for the home screen (-1: none).
};

}  // namespace lg
