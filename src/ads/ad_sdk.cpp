/*
 * Keeps one process-wide map from network id to bound SDK, as plain pointers it doesn't own.
 */
#include "src/ads/ad_sdk.h"

#include <map>

namespace lg {
namespace {

std::map<std::string, AdSdk*>& Registry() {
    static std::map<std::string, AdSdk*> bound;
    return bound;
}

}  // namespace

void AdSdk::Bind(const std::string& networkId, AdSdk* sdk) {
    if (sdk) Registry()[networkId] = sdk;
    else Registry().erase(networkId);
}

void AdSdk::Unbind(const std::string& networkId, const AdSdk* sdk) {
    auto it = Registry().find(networkId);
    // An SDK already replaced by a later Bind must not remove its successor, so the pointers are
    // compared.
    if (it != Registry().end() && it->second == sdk) Registry().erase(it);
}

AdSdk* AdSdk::Bound(const std::string& networkId) {
    auto it = Registry().find(networkId);
    return it == Registry().end() ? nullptr : it->second;
}

}  // namespace lg
