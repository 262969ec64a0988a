#pragma once
// PlayerNameRow: the player's name on the home screen. The loading label stands until the name is known;
// then the nickname with its change-name button (and the social login while a social network is
// set up and nobody is logged in), or the social name and picture once the profile has arrived.
// Part of the game manager, whose scene references it shows.
#include <string_view>

#include "src/support/texts.h"

namespace lg {

class GameManager;

class PlayerNameRow {
public:
    explicit PlayerNameRow(GameManager& owner) : owner_(owner) {}

    static constexpr const char* kNicknameEmptyText = texts::kNicknameEmpty.english;
    static constexpr const char* kNicknameTooLongText = texts::kNicknameTooLong.english;
    /// Longest nickname, in UTF-16 code units as the entry counts them.
    static constexpr int kMaxNicknameLength = 20;
    /// The message a nickname gets, or nullptr when it is taken (1 to 20 UTF-16 code units; a
    /// text of only spaces is empty).
    static const char* NicknameProblem(std::string_view text);

    /// Puts the stored name in the name text (the first frame).
    void ShowPlayerName();
    /// The name is known (the server's record is applied, or the game plays without the server):
    /// the nickname controls come, unless the social profile is still on its way.
    void Release();
    /// The social profile will not complete (an error, no picture, no name): once the name is
    /// known the nickname controls take the place of the loading label.
    void OnSocialProfileUnavailable();
    /// The social name and picture are in the name row.
    bool ShowsSocialProfile() const { return showsSocialProfile_; }

    /// The change-name button: opens the nickname entry with the name in it, focused.
    void ClickedChangeName();
    /// Applies the nickname typed into the entry, or tells what is wrong with it.
    void OnMouseEnter();
    /// Once the social profile has both a name and a picture: shows them instead of the nickname
    /// controls and reports the name to the server. Otherwise nothing.
    void RedrawUI();
    /// Starts the bound social network once per run; the owner's InitCallback follows.
    void InitSocialLogin();
    /// The social network has started: a player still logged in gets the profile asked for.
    void InitCallback();
    void OnLoginClick();
    /// After the login prompt: asks for the profile when the player is now logged in.
    void OnLoginComplete();

private:
    /// The nickname controls replace the loading label.
    void ShowNameControls();
    void ShowNameControlsUnlessProfileComing();

    GameManager& owner_;
    bool released_ = false;
    bool showsSocialProfile_ = false;
    bool socialProfileUnavailable_ = false;
};

}  // namespace lg
