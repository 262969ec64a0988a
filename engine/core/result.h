#pragma once
// Expected failures (a bad file, a failed request, a malformed reply) come back as a Result with an
// error text; the caller logs it with its class tag and skips. Nothing throws across components.
#include <optional>
#include <string>
#include <utility>

namespace lg {

/// A value or an error text.
template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    static Result Fail(std::string error) { Result r; r.error_ = std::move(error); return r; }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }

private:
    Result() = default;
    std::optional<T> value_;
    std::string error_;
};

/// Success or an error text, for operations with no value.
class Status {
public:
    Status() = default;
    static Status Ok() { return Status(); }
    static Status Fail(std::string error) { Status s; s.failed_ = true; s.error_ = std::move(error); return s; }
    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    bool failed_ = false;
    std::string error_;
};

}  // namespace lg
