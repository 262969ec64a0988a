#pragma once
// Social login: what a social network's SDK gives the game, behind a small interface — its start,
// the login dialog asking for read permissions, and profile queries answered with a dictionary.
// Answers reach the caller on the main thread between frames: the facade polls the provider once
// per frame from an engine input hook, as HTTP does. No provider is bound by default, and then
// the game offers no social login.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/json.h"

namespace lg {

/// The outcome of the login dialog.
struct SocialLoginResult {
    bool loggedIn = false;
    /// The player closed the dialog.
    bool cancelled = false;
    std::string userId;
    std::vector<std::string> grantedPermissions;
    /// Why the login failed, when it did for another reason than a cancel.
    std::string error;
};

/// The answer to a profile query.
struct SocialGraphResult {
    /// Empty on success.
    std::string error;
    /// The answer as the network sent it.
    std::string rawText;
    /// Its dictionary (an object node; null on an error).
    JsonNode result;
};

/// A social network SDK. Every callback runs from Poll, never inside the call that asked.
class SocialProvider {
public:
    virtual ~SocialProvider() = default;
    /// Starts the SDK; done runs once it is ready.
    virtual void Init(std::function<void()> done) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    /// Opens the login dialog asking for the read permissions.
    virtual void LogInWithReadPermissions(std::vector<std::string> permissions,
                                          std::function<void(const SocialLoginResult&)> done) = 0;
    /// Asks for the logged-in player's data ("/me?fields=...").
    virtual void Query(std::string query, std::function<void(const SocialGraphResult&)> done) = 0;
    /// Runs the callbacks that are due.
    virtual void Poll() = 0;
};

/// Static facade over the bound provider (main thread only).
class Social {
public:
    /// Binds a provider (nullptr unbinds); the old one's pending answers are dropped.
    static void SetProvider(std::unique_ptr<SocialProvider> provider);
    /// The bound provider, or nullptr.
    static SocialProvider* provider();
    static bool IsBound() { return provider() != nullptr; }
    /// Logged in through a bound provider.
    static bool IsLoggedIn();
    /// Makes sure the current engine polls the provider each frame (the calls above do it).
    static void EnsurePolled();
    static void Poll();
};

/// A provider for development and tests: a configured player with a name and a picture address,
/// answering one frame after each call. Never bound unless asked for.
class LocalSocialProvider : public SocialProvider {
public:
    struct Config {
        std::string name;
        /// "" : the profile has no picture entry.
        std::string pictureUrl;
        std::string userId = "local-player";
        /// Logged in from the start (a login kept from an earlier run).
        bool alreadyLoggedIn = false;
        /// The player closes the login dialog.
        bool cancelLogin = false;
        /// The profile query fails with this text.
        std::string profileError;
    };
    explicit LocalSocialProvider(Config config) : config_(std::move(config)) {}

    /// "NAME[,PICTURE_URL]" as the command line gives it.
    static Config ParseFlag(const std::string& value);

    void Init(std::function<void()> done) override;
    bool IsInitialized() const override { return initialized_; }
    bool IsLoggedIn() const override { return loggedIn_; }
    void LogInWithReadPermissions(std::vector<std::string> permissions,
                                  std::function<void(const SocialLoginResult&)> done) override;
    void Query(std::string query, std::function<void(const SocialGraphResult&)> done) override;
    void Poll() override;

    Config& config() { return config_; }
    /// Every query asked, oldest first.
    const std::vector<std::string>& queries() const { return queries_; }
    /// The permissions the last login asked for.
    const std::vector<std::string>& askedPermissions() const { return askedPermissions_; }

private:
    Config config_;
    bool initialized_ = false;
    bool loggedIn_ = false;
    std::vector<std::function<void()>> due_;
    std::vector<std::string> queries_;
    std::vector<std::string> askedPermissions_;
};

}  // namespace lg
