#pragma once
// PopupManager: opens dialog panels by id with input values and a closed callback. For now it
// only records what was asked, and whoever shows a request's panel (the game's app-level glue,
// until the popups arrive with the menus) ends it with Close.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "src/support/singleton_component.h"

namespace lg {

/// The input or output values of a popup, by position.
using PopupData = std::vector<std::any>;
/// Called once when a popup closes: cancelled when dismissed without a choice.
using PopupClosed = std::function<void(bool cancelled, const PopupData& outData)>;

class PopupManager : public SingletonComponent<PopupManager> {
public:
    /// One call of Show, as it was asked.
    struct ShowRequest {
        std::string id;
        PopupData inData;
        PopupClosed closed;
        /// Set once Close has ended this request.
        bool isClosed = false;
    };

    /// Opens the popup registered under id.
    void Show(const std::string& id, PopupData inData = {}, PopupClosed popupClosed = {});
    /// Ends the most recent open request for id and calls its closed callback, once. False (and
    /// nothing called) when no request for id is open.
    bool Close(const std::string& id, bool cancelled, const PopupData& outData = {});
    /// The most recent open request for id, or nullptr.
    const ShowRequest* OpenRequest(const std::string& id) const;

    const std::vector<ShowRequest>& showRequests() const { return showRequests_; }
    /// Called with each request as it is made (tests watch the order of events with it).
    void SetShowObserver(std::function<void(const ShowRequest&)> observer) { observer_ = std::move(observer); }

private:
    std::vector<ShowRequest> showRequests_;
    std::function<void(const ShowRequest&)> observer_;
};

}  // namespace lg
