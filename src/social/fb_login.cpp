/*
 * Asks the bound social network to log the player in with readPermissions, logs the outcome and
 * then tells the caller that the attempt is over.
 */
#include "src/social/fb_login.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/platform/social.h"

namespace lg {

void FBLogin::PromptForLogin(std::function<void()> callback) {
    SocialProvider* provider = Social::provider();
    if (!provider) {
        Log::Warning("FBLogin", "No social network is set up");
        return;
    }
    provider->LogInWithReadPermissions(readPermissions, [callback = std::move(callback)](const SocialLoginResult& r) {
        Log::Info("LoginCallback");
        if (r.loggedIn) {
            std::string granted;
            // The comma goes before each entry but the first, so "a" and "b" give "a,b".
            for (const std::string& p : r.grantedPermissions) granted += (granted.empty() ? "" : ",") + p;
            Log::Info("Logged in with ID: " + r.userId);
            Log::Info("Granted Permissions: " + granted);
        } else {
            Log::Info("Not Logged In");
            if (!r.error.empty()) Log::Warning("FBLogin", r.error);
        }
        // Runs after a failed login too and carries no result.
        if (callback) callback();
    });
}

}  // namespace lg
