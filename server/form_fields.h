#pragma once
// The fields of a URL-encoded form body, parsed strictly: a malformed escape or a field that comes
// twice refuses the whole form, so a request is either understood completely or not at all.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/result.h"

namespace lg::server {

/// Decoded name/value pairs of one application/x-www-form-urlencoded body.
class FormFields {
public:
    /// Parses a body ("a=1&b=x%20y"); '+' decodes to a space. Fails on a bad %-escape, an empty
    /// field name, a name that appears more than once or more than protocol::kMaxFormFields
    /// fields. Takes time linear in the body's length, whatever it holds.
    static Result<FormFields> Parse(std::string_view body);

    /// The value of a field, if present.
    std::optional<std::string_view> Get(std::string_view name) const;
    bool Has(std::string_view name) const { return Get(name).has_value(); }
    std::size_t Size() const { return fields_.size(); }

private:
    std::unordered_map<std::string, std::string> fields_;
};

}  // namespace lg::server
