#pragma once
// Readable, stable names for the cases of a parameterised table. Unnamed, GoogleTest numbers the
// cases and ctest shows the parameter's bytes (pointers among them, so the names change between
// builds). A case name may hold only letters, digits and underscores.
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace lg::case_names {

/// Letters and digits as they are, every other run of characters as one underscore, none at either
/// end; a text with no letter or digit at all reads "Empty".
inline std::string FromText(std::string_view text) {
    std::string name;
    for (char c : text) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (keep) {
            name += c;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "Empty" : name;
}

/// A whole number as a name: -5 reads "Minus5".
inline std::string FromNumber(long long value) {
    return value < 0 ? "Minus" + std::to_string(0 - static_cast<unsigned long long>(value)) : std::to_string(value);
}

/// A decimal as a name: -0.25 reads "Minus0_25".
inline std::string FromDecimal(double value) {
    std::ostringstream text;
    text << (value < 0 ? -value : value);
    return (value < 0 ? "Minus" : "") + FromText(text.str());
}

/// For tables whose cases differ only in punctuation or spacing (addresses, malformed inputs): the
/// text's name followed by the case's place in the table, which keeps them apart.
inline std::string FromTextAt(std::string_view text, std::size_t index) {
    return FromText(text) + "_" + std::to_string(index);
}

/// For tables of values GoogleTest prints readably (numbers, texts): the printed value as the name.
struct ByPrintedValue {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return FromText(::testing::PrintToString(info.param));
    }
};

}  // namespace lg::case_names
