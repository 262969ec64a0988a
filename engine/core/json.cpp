/*
 * Gives lenient, shared views into a JSON tree. A view pairs a shared pointer that keeps the whole
 * document alive with a raw pointer to one value in it, and a null raw pointer stands for
 * something missing. Parse measures the text before building the tree; the indexing operators then
 * hand out further views on the same document, and the As reads turn them into plain values.
 * Writes pass through Ensure, which turns null into a container, and copy the given value in.
 */
#include "engine/core/json.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

namespace lg {

using ojson = nlohmann::ordered_json;

namespace {

// Whole-text number parse for the lenient reads: surrounding spaces allowed, anything else → fail.
bool ParseNumberText(const std::string& s, double* out) {
    const char* begin = s.c_str();
    char* end = nullptr;
    errno = 0;
    // strtod skips leading blanks itself and the loop below skips trailing ones. "12 " gives 12,
    // while "12px" fails because "p" is left over.
    double v = std::strtod(begin, &end);
    if (end == begin) return false;
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
    if (*end != '\0') return false;
    // Turns down text such as "inf" or "nan", and "1e999", which overflows to infinity.
    if (!std::isfinite(v)) return false;
    *out = v;
    return true;
}

// Casting a double outside the 64-bit range is undefined, so values near the ends saturate first;
// 9.2e18 lies just below 2^63. Others drop the fraction: -2.9 gives -2.
std::int64_t TruncateToInt64(double v) {
    if (!std::isfinite(v)) return 0;
    if (v >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

// False means the value has no numeric reading at all (missing, null, array or object). Text that
// does not parse still returns true with 0, so the caller's default is not used for it.
bool NumberOf(const ojson* n, double* out) {
    if (!n) return false;
    if (n->is_number()) { *out = n->get<double>(); return true; }
    if (n->is_boolean()) { *out = n->get<bool>() ? 1.0 : 0.0; return true; }
    if (n->is_string()) {
        if (!ParseNumberText(n->get_ref<const std::string&>(), out)) *out = 0.0;
        return true;
    }
    return false;
}

}  // namespace

// Points at a real null value rather than at nothing, so a later Set or Append can turn it into a
// container in place.
JsonNode::JsonNode() : root_(std::make_shared<ojson>()), node_(root_.get()) {}
JsonNode::JsonNode(std::shared_ptr<ojson> root, ojson* node) : root_(std::move(root)), node_(node) {}

// r is copied into the call, not moved, so r.get() is valid in whichever order the arguments are
// evaluated. The factories below rely on the same.
JsonNode JsonNode::Object() { auto r = std::make_shared<ojson>(ojson::object()); return JsonNode(r, r.get()); }
JsonNode JsonNode::Array() { auto r = std::make_shared<ojson>(ojson::array()); return JsonNode(r, r.get()); }
JsonNode JsonNode::Number(double value) { auto r = std::make_shared<ojson>(value); return JsonNode(r, r.get()); }
JsonNode JsonNode::Integer(std::int64_t value) { auto r = std::make_shared<ojson>(value); return JsonNode(r, r.get()); }
JsonNode JsonNode::String(std::string_view value) { auto r = std::make_shared<ojson>(std::string(value)); return JsonNode(r, r.get()); }
JsonNode JsonNode::Bool(bool value) { auto r = std::make_shared<ojson>(value); return JsonNode(r, r.get()); }

namespace {

// Depth of the deepest array or object and a count of the values (separators and openings),
// outside strings, in one pass; stops once past either limit.
struct Shape {
    int depth = 0;
    std::size_t values = 0;
};

// Counts one for the top value, one per opening and one per comma. "[1,2]" gives 3: the array and
// its two numbers. An empty container counts one too many, so for well-formed text the count is
// never too low.
Shape ShapeOf(std::string_view text, int maxDepth, std::size_t maxValues) {
    Shape s;
    int depth = 0;
    bool inString = false;
    s.values = text.empty() ? 0 : 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++s.values;
            // s.depth keeps the deepest level while depth follows the current one. With a limit of
            // 100, the 101st open level returns at once with 101, which Parse refuses.
            if (++depth > s.depth && (s.depth = depth) > maxDepth) return s;
        } else if (c == ']' || c == '}') {
            // Stray closers can take this below zero; the parser stops at the first of them and
            // reports it.
            --depth;
        } else if (c == ',') {
            if (++s.values > maxValues) return s;
        }
    }
    return s;
}

}  // namespace

Result<JsonNode> JsonNode::Parse(std::string_view text, std::size_t maxValues) {
    const Shape shape = ShapeOf(text, kMaxDepth, maxValues);
    if (shape.depth > kMaxDepth) return Result<JsonNode>::Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (shape.values > maxValues) return Result<JsonNode>::Fail("more than " + std::to_string(maxValues) + " values", ErrorKind::TooLarge);
    auto r = std::make_shared<ojson>();
    // The library reports syntax errors by throwing; they are turned into a failed Result here.
    try {
        *r = ojson::parse(text.begin(), text.end());
    } catch (const ojson::exception& e) {
        return Result<JsonNode>::Fail(e.what());
    }
    return JsonNode(r, r.get());
}

// The cast gives the largest size_t, which no count can exceed, so only the depth limit applies.
Result<JsonNode> JsonNode::Parse(std::string_view text) { return Parse(text, static_cast<std::size_t>(-1)); }

bool JsonNode::IsNull() const { return !node_ || node_->is_null(); }

const char* JsonNode::KindName(const char* nullName) const {
    if (IsNull()) return nullName;
    if (IsObject()) return "an object";
    if (IsArray()) return "an array";
    if (IsString()) return "text";
    if (IsNumber()) return "a number";
    if (IsBool()) return "a boolean";
    return "something else";
}
bool JsonNode::IsObject() const { return node_ && node_->is_object(); }
bool JsonNode::IsArray() const { return node_ && node_->is_array(); }
bool JsonNode::IsString() const { return node_ && node_->is_string(); }
bool JsonNode::IsNumber() const { return node_ && node_->is_number(); }
bool JsonNode::IsBool() const { return node_ && node_->is_boolean(); }

// A key that holds null counts as present here, although reading it gives the same null as a
// missing key.
bool JsonNode::Has(std::string_view key) const {
    return IsObject() && node_->find(key) != node_->end();
}

JsonNode JsonNode::operator[](std::string_view key) const {
    if (IsObject()) {
        auto it = node_->find(key);
        if (it != node_->end()) return JsonNode(root_, &*it);
    }
    // Carries no value, so chained lookups such as node["a"]["b"] fall through to the default
    // without checks between them.
    return JsonNode(root_, nullptr);
}

JsonNode JsonNode::operator[](int index) const {
    if (IsArray() && index >= 0 && static_cast<std::size_t>(index) < node_->size())
        return JsonNode(root_, &(*node_)[static_cast<std::size_t>(index)]);
    return JsonNode(root_, nullptr);
}

int JsonNode::Count() const {
    // The library's size() gives 1 for a plain number or text, so the kind is checked first.
    if (IsArray() || IsObject()) return static_cast<int>(node_->size());
    return 0;
}

std::vector<std::string> JsonNode::Keys() const {
    std::vector<std::string> keys;
    if (IsObject())
        for (auto it = node_->begin(); it != node_->end(); ++it) keys.push_back(it.key());
    return keys;
}

std::string JsonNode::AsString(std::string_view def) const {
    if (IsNull()) return std::string(def);
    if (node_->is_string()) return node_->get<std::string>();
    // Containers come out as compact JSON text too, not just numbers and booleans.
    return node_->dump();
}

std::int64_t JsonNode::AsInt64(std::int64_t def) const {
    double v = 0;
    if (!NumberOf(node_, &v)) return IsNull() ? def : 0;
    // Integers are read directly because a double is exact only up to 2^53: 9007199254740993 would
    // come back as 9007199254740992.
    if (node_->is_number_integer()) return node_->get<std::int64_t>();
    return TruncateToInt64(v);
}

int JsonNode::AsInt(int def) const {
    if (IsNull()) return def;
    // Keeps the low 32 bits instead of saturating: 4294967297 gives 1, and 1e30, first capped at
    // the 64-bit maximum, gives -1.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(AsInt64(0))));
}

double JsonNode::AsDouble(double def) const {
    double v = 0;
    // The default covers null and missing only; an array or object reads as 0.
    if (!NumberOf(node_, &v)) return IsNull() ? def : 0.0;
    return v;
}

bool JsonNode::AsBool(bool def) const {
    if (IsNull()) return def;
    if (node_->is_boolean()) return node_->get<bool>();
    if (node_->is_string()) {
        const auto& s = node_->get_ref<const std::string&>();
        if (s == "true" || s == "True") return true;
        if (s == "false" || s == "False") return false;
    }
    // Other text is judged as a number: "1" is true, while "yes" and "TRUE" read as 0 and so
    // false.
    return AsDouble(0.0) != 0.0;
}

ojson& JsonNode::Ensure(bool object) {
    if (!node_) {
        // A view of a missing member has nothing to write into: detach into a fresh document.
        root_ = std::make_shared<ojson>();
        // Only this view moves to the new document. Writing to doc["a"] while "a" is missing
        // leaves doc unchanged; use doc.Set("a", ...) to add it.
        node_ = root_.get();
    }
    // A null inside a document is replaced in place, so its parent sees the new container. Other
    // kinds stay as they are, and Set and Append then skip a value of the wrong kind.
    if (node_->is_null()) *node_ = object ? ojson::object() : ojson::array();
    return *node_;
}

ojson* JsonNode::MutableRaw() { return node_; }

JsonNode& JsonNode::Set(std::string_view key, const JsonNode& value) {
    ojson& n = Ensure(true);
    // Stores a deep copy, so later edits to value do not show here. Members of an ordered_json lie
    // in a vector, so a new key may move the others; take views of them again afterwards.
    if (n.is_object()) n[std::string(key)] = value.node_ ? *value.node_ : ojson();
    return *this;
}
JsonNode& JsonNode::Set(std::string_view key, int value) { return Set(key, Integer(value)); }
JsonNode& JsonNode::Set(std::string_view key, std::int64_t value) { return Set(key, Integer(value)); }
JsonNode& JsonNode::Set(std::string_view key, double value) { return Set(key, Number(value)); }
JsonNode& JsonNode::Set(std::string_view key, bool value) { return Set(key, Bool(value)); }
JsonNode& JsonNode::Set(std::string_view key, std::string_view value) { return Set(key, String(value)); }

JsonNode& JsonNode::Append(const JsonNode& value) {
    ojson& n = Ensure(false);
    // A missing value is appended as null, so the array still grows by one.
    if (n.is_array()) n.push_back(value.node_ ? *value.node_ : ojson());
    return *this;
}
JsonNode& JsonNode::Append(std::string_view value) { return Append(String(value)); }
JsonNode& JsonNode::Append(int value) { return Append(Integer(value)); }

void JsonNode::Remove(std::string_view key) {
    if (IsObject()) {
        auto it = node_->find(key);
        // Later members shift down to close the gap, so views of them must be taken again.
        if (it != node_->end()) node_->erase(it);
    }
}

JsonNode JsonNode::Clone() const {
    auto r = std::make_shared<ojson>(node_ ? *node_ : ojson());
    return JsonNode(r, r.get());
}

std::string JsonNode::Dump(int indent) const {
    if (!node_) return "null";
    // Bytes that are not valid UTF-8 become the replacement character; the library's default would
    // throw.
    return node_->dump(indent, ' ', false, ojson::error_handler_t::replace);
}

std::string JsonQuote(std::string_view text) {
    // Building a string value and dumping it adds the quotes and escapes: a"b becomes "a\"b".
    return ojson(std::string(text)).dump(-1, ' ', false, ojson::error_handler_t::replace);
}

}  // namespace lg
