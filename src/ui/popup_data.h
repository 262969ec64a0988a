#pragma once
// What a popup takes and gives. Each popup that takes input or gives output declares them once, in
// its own header, as a payload:
//
//     struct LevelCompletedPopupData {
//         static constexpr const char* kId = "level_completed";
//         struct In { ... };   // what Show hands the popup
//         struct Out { ... };  // what the popup hands its closed callback
//     };
//
// and every call that puts values in or reads them out names that payload, so a caller that hands
// a popup the wrong values, or reads them as something else, does not compile.
#include <any>
#include <concepts>
#include <functional>
#include <string>
#include <utility>

namespace lg {

class Popup;
class PopupManager;
template <class P> class PopupOf;

/// A popup's In or Out struct, held without its type. Only the typed calls of the popup manager and
/// the popups make and read it, always through the popup's payload.
class PopupData {
public:
    PopupData() = default;
    bool empty() const { return !value_.has_value(); }

private:
    friend class Popup;
    friend class PopupManager;
    template <class P> friend class PopupOf;
    template <class T>
    explicit PopupData(T value) : value_(std::move(value)) {}
    template <class T>
    const T* As() const { return std::any_cast<T>(&value_); }

    std::any value_;
};

/// The output of a popup whose buttons close it with their action name.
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

/// A popup that takes nothing and whose buttons close it with an action name.
struct PlainPopupData {
    static constexpr const char* kId = "";
    struct In {};
    using Out = PopupAction;
};

}  // namespace lg
