/*
 * Splits a URL-encoded body at each '&', decodes names and values, and keeps the pairs in a map
 * for lookup by name. Decoding comes after the split and treats both halves of a pair alike, so an
 * escaped '&' or '=' stays part of the text. The first problem ends the parse with an error that
 * names it, and no partly filled form is returned.
 */
#include "server/form_fields.h"

#include "protocol/protocol.h"
#include "server/field_rules.h"

namespace lg::server {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Decode(std::string_view in, std::string& out) {
    out.clear();
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // An escape needs two more characters: in "%4" both i + 2 and the size are 2, so it is
            // refused before the reads below.
            if (i + 2 >= in.size()) return false;
            const int hi = HexValue(in[i + 1]);
            const int lo = HexValue(in[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return true;
}

}  // namespace

Result<FormFields> FormFields::Parse(std::string_view body) {
    FormFields form;
    std::size_t pos = 0;
    // pos may equal the size for one more round, which sees the empty part after a trailing '&';
    // pos = end + 1 then passes the size and ends the loop.
    while (pos <= body.size()) {
        std::size_t end = body.find('&', pos);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view part = body.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty()) {
            // Tolerate "a=1&&b=2" and a trailing '&' as form encoders sometimes write them.
            continue;
        }
        const std::size_t eq = part.find('=');
        std::string name;
        std::string value;
        if (!Decode(part.substr(0, eq), name)) return Result<FormFields>::Fail("malformed escape in a field name");
        // A field without '=' is kept with an empty value.
        if (eq != std::string_view::npos && !Decode(part.substr(eq + 1), value)) {
            return Result<FormFields>::Fail("malformed escape in field " + LogSafe(name));
        }
        if (name.empty()) return Result<FormFields>::Fail("field without a name");
        if (form.fields_.size() >= protocol::kMaxFormFields) {
            return Result<FormFields>::Fail("more than " + std::to_string(protocol::kMaxFormFields) + " fields");
        }
        const auto [at, added] = form.fields_.try_emplace(std::move(name), std::move(value));
        if (!added) return Result<FormFields>::Fail("field " + LogSafe(at->first) + " given more than once");
    }
    return form;
}

std::optional<std::string_view> FormFields::Get(std::string_view name) const {
    const auto found = fields_.find(std::string(name));
    if (found == fields_.end()) return std::nullopt;
    return std::string_view(found->second);
}

}  // namespace lg::server
