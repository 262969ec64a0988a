#pragma once
// The "choose_highlight_letter" popup's input and output: the letter picker of the letter hint.
// Until the popup itself joins this header, app/letter_picker_panel shows it.
#include <memory>

#include "src/board/fwd.h"
#include "src/ui/popup_manager.h"

namespace lg {

struct HighlightLetterPopupData {
    static constexpr const char* kId = "choose_highlight_letter";

    struct In {
        /// The board whose letters are offered.
        std::shared_ptr<Board> board;
    };
    struct Out {
        /// The letter picked, a code point as the board holds it.
        char32_t letter = 0;
    };
};

}  // namespace lg
