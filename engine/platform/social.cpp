/*
 * Keeps the bound provider in the current platform's state and forwards the facade's calls to it,
 * treating an unbound one as logged out. The local provider answers nothing directly: each request
 * stores a closure in due_, and Poll runs them in the order they were asked. Those closures read
 * config_ and loggedIn_ when they run, so changes made in between still count.
 */
#include "engine/platform/social.h"
#include "engine/core/platform.h"

#include <utility>

#include "engine/core/engine.h"

namespace lg {

namespace {

struct SocialState {
    std::unique_ptr<SocialProvider> provider;
};

SocialState& State() { return Platform::Current().Get<SocialState>(); }

}  // namespace

void Social::SetProvider(std::unique_ptr<SocialProvider> provider) { State().provider = std::move(provider); }

SocialProvider* Social::provider() { return State().provider.get(); }

bool Social::IsLoggedIn() {
    SocialProvider* p = provider();
    return p && p->IsLoggedIn();
}

void Social::EnsurePolled() {
    // Without a current engine nothing is hooked, so each request calls this again. The hook looks
    // the provider up on every poll, so rebinding needs no new hook.
    if (Engine* engine = Engine::CurrentOrNull()) engine->EnsurePollHook("social", [] { Social::Poll(); });
}

void Social::Poll() {
    if (SocialProvider* p = provider()) p->Poll();
}

LocalSocialProvider::Config LocalSocialProvider::ParseFlag(const std::string& value) {
    Config c;
    // Only the first comma splits: "Ann,p,q" gives name "Ann" and picture "p,q". With no comma,
    // substr takes the whole value as the name.
    const std::size_t comma = value.find(',');
    c.name = value.substr(0, comma);
    if (comma != std::string::npos) c.pictureUrl = value.substr(comma + 1);
    return c;
}

void LocalSocialProvider::Init(std::function<void()> done) {
    Social::EnsurePolled();
    due_.push_back([this, done = std::move(done)] {
        initialized_ = true;
        loggedIn_ = config_.alreadyLoggedIn;
        if (done) done();
    });
}

void LocalSocialProvider::LogInWithReadPermissions(std::vector<std::string> permissions,
                                                   std::function<void(const SocialLoginResult&)> done) {
    Social::EnsurePolled();
    // Copied here because the closure below moves permissions away.
    askedPermissions_ = permissions;
    due_.push_back([this, permissions = std::move(permissions), done = std::move(done)] {
        SocialLoginResult r;
        // A cancel leaves loggedIn_ as it was, so a player already logged in stays so.
        if (config_.cancelLogin) {
            r.cancelled = true;
        } else {
            loggedIn_ = true;
            r.loggedIn = true;
            r.userId = config_.userId;
            r.grantedPermissions = permissions;
        }
        if (done) done(r);
    });
}

void LocalSocialProvider::Query(std::string query, std::function<void(const SocialGraphResult&)> done) {
    Social::EnsurePolled();
    queries_.push_back(query);
    due_.push_back([this, done = std::move(done)] {
        SocialGraphResult r;
        // Checked when the answer runs: a query asked right after a login in the same frame finds
        // the login already done.
        if (!loggedIn_) {
            r.error = "not logged in";
        } else if (!config_.profileError.empty()) {
            r.error = config_.profileError;
        } else {
            r.result = JsonNode::Object();
            r.result.Set("id", config_.userId);
            r.result.Set("name", config_.name);
            // "Ann Lee" gives "Ann"; a name without a space is used whole.
            const std::size_t space = config_.name.find(' ');
            r.result.Set("first_name", config_.name.substr(0, space));
            if (!config_.pictureUrl.empty()) {
                JsonNode data = JsonNode::Object();
                data.Set("url", config_.pictureUrl);
                data.Set("width", 120);
                data.Set("height", 120);
                JsonNode picture = JsonNode::Object();
                picture.Set("data", data);
                r.result.Set("picture", picture);
            }
            r.rawText = r.result.Dump();
        }
        if (done) done(r);
    });
}

void LocalSocialProvider::Poll() {
    // Answers asked for while these run wait for the next frame.
    std::vector<std::function<void()>> due;
    // The swap empties due_ first, so a callback that asks again cannot grow the vector being
    // walked.
    due.swap(due_);
    for (auto& call : due) call();
}

}  // namespace lg
