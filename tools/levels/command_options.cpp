/*
 * Sorts a subcommand's arguments in one pass into values, flags and positionals, checked against
 * the names that subcommand accepts, and then answers lookups from those stores. The first error
 * ends parsing with whatever was stored so far, so callers look at ok() before using the rest. Int
 * reports through the same error text, so ok() can turn false after parsing too.
 */
#include "tools/levels/command_options.h"

#include <charconv>

namespace lg {

CommandOptions::CommandOptions(const std::vector<std::string>& args, const std::set<std::string>& valueNames,
                               const std::set<std::string>& flagNames) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            std::string name = a.substr(2), value;
            bool inlineValue = false;
            // Splits at the first '=' only: "--prefix=a=b" gives the value "a=b".
            if (auto eq = name.find('='); eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                inlineValue = true;
            }
            if (valueNames.count(name)) {
                if (!inlineValue) {
                    if (i + 1 >= args.size()) {
                        error_ = "option --" + name + " needs a value";
                        return;
                    }
                    // Taken as it stands, even with leading dashes, so "--seed -5" works. A
                    // repeated option keeps its last value.
                    value = args[++i];
                }
                values_[name] = value;
            } else if (flagNames.count(name) && !inlineValue) {
                flags_.insert(name);
            } else {
                error_ = "unknown option --" + name;
                return;
            }
        } else {
            positionals_.push_back(a);
        }
    }
}

std::string CommandOptions::Text(const std::string& name, const std::string& def) const {
    auto it = values_.find(name);
    return it == values_.end() ? def : it->second;
}

// An absent optional option counts as success and leaves *out untouched, so the caller's initial
// value serves as the default.
bool CommandOptions::Int(const std::string& name, std::int64_t* out, bool required, std::int64_t min, std::int64_t max) {
    auto it = values_.find(name);
    if (it == values_.end()) {
        if (required) {
            error_ = "option --" + name + " is required";
            return false;
        }
        return true;
    }
    const std::string& s = it->second;
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 and is caught
    // by end alone. A number too large for 64 bits sets ec and gets the same message.
    if (ec != std::errc() || end != s.data() + s.size()) {
        error_ = "option --" + name + " needs a whole number, not '" + s + "'";
        return false;
    }
    if (v < min || v > max) {
        error_ = "option --" + name + " must be between " + std::to_string(min) + " and " + std::to_string(max) +
                 ", not " + s;
        return false;
    }
    *out = v;
    return true;
}

}  // namespace lg
