#pragma once
// CommandOptions: "--name value" options, "--flag" switches and positional arguments of one
// subcommand, with readable errors for anything unknown or malformed.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace lg {

/// Parsed arguments of one subcommand.
class CommandOptions {
public:
    /// Parses args; valueNames take the next argument as their value, flagNames take none.
    /// On failure error() tells what is wrong.
    CommandOptions(const std::vector<std::string>& args, const std::set<std::string>& valueNames,
                   const std::set<std::string>& flagNames = {});

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    bool Has(const std::string& name) const { return values_.count(name) != 0 || flags_.count(name) != 0; }
    std::string Text(const std::string& name, const std::string& def = "") const;
    /// Reads an integer option into out; false (and error() set) when it is missing but required,
    /// not a whole number, or outside [min, max].
    bool Int(const std::string& name, std::int64_t* out, bool required, std::int64_t min, std::int64_t max);
    bool Flag(const std::string& name) const { return flags_.count(name) != 0; }
    const std::vector<std::string>& positionals() const { return positionals_; }

private:
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
    std::vector<std::string> positionals_;
    std::string error_;
};

}  // namespace lg
