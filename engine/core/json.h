#pragma once
// JSON document node over nlohmann::ordered_json with the lenient reads the game relies on:
// a missing key or index reads as a null node, reads of a null node give the default, numbers are
// read as a double and truncated to 32 bits, text that is not a number reads as 0. Objects keep
// their keys in insertion order, so a record written from code lists its keys in the order set.
//
// A JsonNode is a view: copies share the same document (like a reference into a tree). Use
// Clone() for an independent deep copy. A view into an array stays valid until that array grows.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/result.h"

namespace lg {

/// A lenient view into a JSON document.
class JsonNode {
public:
    /// A null node (reads give defaults; writes need Object() or Array()).
    JsonNode();
    static JsonNode Object();
    static JsonNode Array();
    static JsonNode Number(double value);
    static JsonNode Integer(std::int64_t value);
    static JsonNode String(std::string_view value);
    static JsonNode Bool(bool value);

    /// Deepest nesting of arrays and objects a document may have. Nothing the game reads comes
    /// near it; a deeper document would only exhaust the stack of whatever walks it.
    static constexpr int kMaxDepth = 100;
    /// Parses a document; a syntax error comes back with its position, a document nested deeper
    /// than kMaxDepth is refused before it is built.
    static Result<JsonNode> Parse(std::string_view text);
    /// As Parse, and a document of more than maxValues values (numbers, strings, arrays, objects
    /// and the like) is refused before it is built: the parsed tree takes tens of bytes a value,
    /// so a reader that knows its records bounds their memory by this.
    static Result<JsonNode> Parse(std::string_view text, std::size_t maxValues);

    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;
    bool IsBool() const;
    /// What kind of value this is, for messages: "an object", "an array", "text", "a number",
    /// "a boolean", or nullName for null (a missing key reads as null too).
    const char* KindName(const char* nullName = "null") const;

    /// True when this is an object holding key.
    bool Has(std::string_view key) const;
    /// Element by key; a null node when missing or when this is not an object.
    JsonNode operator[](std::string_view key) const;
    JsonNode operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    /// Element by index; a null node when out of range or when this is not an array.
    JsonNode operator[](int index) const;
    /// Elements of an array or members of an object; 0 otherwise.
    int Count() const;
    /// Keys of an object in document order.
    std::vector<std::string> Keys() const;

    /// Text value; a number or bool reads as its JSON text; null/missing gives def.
    std::string AsString(std::string_view def = "") const;
    /// Number read as a double, truncated to a 32-bit integer; number text is parsed the same way;
    /// other text reads 0; null/missing gives def.
    int AsInt(int def = 0) const;
    std::int64_t AsInt64(std::int64_t def = 0) const;
    double AsDouble(double def = 0.0) const;
    float AsFloat(float def = 0.0f) const { return static_cast<float>(AsDouble(def)); }
    /// true/false; numbers are true when not 0; "true"/"false" text; null/missing gives def.
    bool AsBool(bool def = false) const;

    /// Sets a member (this must be an object; a null node becomes one).
    JsonNode& Set(std::string_view key, const JsonNode& value);
    JsonNode& Set(std::string_view key, int value);
    JsonNode& Set(std::string_view key, std::int64_t value);
    JsonNode& Set(std::string_view key, double value);
    JsonNode& Set(std::string_view key, bool value);
    JsonNode& Set(std::string_view key, std::string_view value);
    JsonNode& Set(std::string_view key, const char* value) { return Set(key, std::string_view(value)); }
    JsonNode& Set(std::string_view key, const std::string& value) { return Set(key, std::string_view(value)); }
    /// Appends an element (this must be an array; a null node becomes one).
    JsonNode& Append(const JsonNode& value);
    JsonNode& Append(std::string_view value);
    JsonNode& Append(int value);
    void Remove(std::string_view key);

    /// Independent deep copy.
    JsonNode Clone() const;
    /// Compact text (indent < 0) or pretty-printed with the given indent.
    std::string Dump(int indent = -1) const;

    /// The underlying value, for code that needs the full library (include <nlohmann/json.hpp>).
    const nlohmann::ordered_json* Raw() const { return node_; }
    nlohmann::ordered_json* MutableRaw();

private:
    JsonNode(std::shared_ptr<nlohmann::ordered_json> root, nlohmann::ordered_json* node);
    nlohmann::ordered_json& Ensure(bool object);

    std::shared_ptr<nlohmann::ordered_json> root_;
    nlohmann::ordered_json* node_ = nullptr;
};

/// Quotes a string as a JSON string literal with standard escapes.
std::string JsonQuote(std::string_view text);

}  // namespace lg
