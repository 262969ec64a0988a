#pragma once
// Standard Base64 (RFC 4648 alphabet, with padding), as the stored credits use it.
#include <optional>
#include <string>
#include <string_view>

namespace lg {

std::string Base64Encode(std::string_view bytes);
/// The decoded bytes, or nullopt when text is not padded standard Base64.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace lg
