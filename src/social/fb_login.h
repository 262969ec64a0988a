#pragma once
// FBLogin: the social network's login prompt, through the bound social provider.
#include <functional>
#include <string>
#include <vector>

namespace lg {

class FBLogin {
public:
    /// Asked for at login: the public profile only.
    static inline const std::vector<std::string> readPermissions = {"public_profile"};

    /// Opens the login with readPermissions; when the result comes, logs it ("LoginCallback",
    /// then who logged in with what, or "Not Logged In") and runs callback. Without a bound
    /// provider it logs that there is no social login and runs nothing.
    static void PromptForLogin(std::function<void()> callback);
};

}  // namespace lg
