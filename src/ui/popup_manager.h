#pragma once
// STAND-IN: replaced by PopupManager with the popup registry, Popup and its show/hide animations.
// PopupManager: opens dialog panels by id with input values and a closed callback. For now it
// only records what was asked, and whoever shows a request's panel (the game's app-level glue,
// until the popups arrive with the menus) ends it with Close.
//
// Each popup that takes input or gives output declares them once, in its own header, as a payload:
//
//     struct LevelCompletedPopupData {
//         static constexpr const char* kId = "level_completed";
//         struct In { ... };   // what Show hands the popup
//         struct Out { ... };  // what the popup hands its closed callback
//     };
//
// and every call that puts values in or reads them out names that payload, so a caller that
// hands a popup the wrong values, or reads them as something else, does not compile.
#include <any>
#include <concepts>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "src/support/singleton_component.h"

namespace lg {

/// A popup's In or Out struct, held without its type. Only the typed calls of PopupManager make
/// and read it, always through the popup's payload, so it never holds anything else.
class PopupData {
public:
    PopupData() = default;
    bool empty() const { return !value_.has_value(); }

private:
    friend class PopupManager;
    template <class T>
    explicit PopupData(T value) : value_(std::move(value)) {}
    template <class T>
    const T* As() const { return std::any_cast<T>(&value_); }

    std::any value_;
};

/// A popup whose buttons close it with their action name.
struct PopupAction {
    std::string action;
};

/// What a popup declares: its registered id, its input and its output.
template <class P>
concept PopupPayload = requires {
    { P::kId } -> std::convertible_to<const char*>;
    typename P::In;
    typename P::Out;
};

/// Called once when a popup closes: cancelled when dismissed without a choice; outData is the
/// popup's result, or nullptr when it gave none.
template <PopupPayload P>
using PopupClosedOf = std::function<void(bool cancelled, const typename P::Out* outData)>;

/// Called once when a popup closes, with the output as it was handed over.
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

        /// The input handed to popup P, or nullptr when it was shown without one (or is another popup).
        template <PopupPayload P>
        const typename P::In* InputOf() const {
            return id == P::kId ? inData.As<typename P::In>() : nullptr;
        }
    };

    /// Opens a popup that takes no input and reports to nobody (a plain notice).
    void Show(const std::string& id) { ShowRequestFor(id, PopupData{}, PopupClosed{}); }
    /// Opens popup P with its input; closed is called once with its output when it closes.
    template <PopupPayload P>
    void Show(typename P::In inData, PopupClosedOf<P> closed = {}) {
        PopupClosed untyped;
        if (closed)
            untyped = [closed = std::move(closed)](bool cancelled, const PopupData& outData) {
                closed(cancelled, outData.As<typename P::Out>());
            };
        ShowRequestFor(P::kId, PopupData(std::move(inData)), std::move(untyped));
    }

    /// Ends the most recent open request for id without output and calls its closed callback,
    /// once. False (and nothing called) when no request for id is open.
    bool Close(const std::string& id, bool cancelled) { return CloseRequestFor(id, cancelled, PopupData{}); }
    /// The same for popup P, handing outData to its callback.
    template <PopupPayload P>
    bool Close(bool cancelled, typename P::Out outData) {
        return CloseRequestFor(P::kId, cancelled, PopupData(std::move(outData)));
    }

    /// The most recent open request for id, or nullptr.
    const ShowRequest* OpenRequest(const std::string& id) const;

    const std::vector<ShowRequest>& showRequests() const { return showRequests_; }
    /// Called with each request as it is made (tests watch the order of events with it).
    void SetShowObserver(std::function<void(const ShowRequest&)> observer) { observer_ = std::move(observer); }

private:
    void ShowRequestFor(const std::string& id, PopupData inData, PopupClosed popupClosed);
    bool CloseRequestFor(const std::string& id, bool cancelled, const PopupData& outData);

    std::vector<ShowRequest> showRequests_;
    std::function<void(const ShowRequest&)> observer_;
};

}  // namespace lg
