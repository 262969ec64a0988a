#pragma once
// Expected failures (a bad file, a failed request, a malformed reply) come back as a Result with an
// error text; the caller logs it with its class tag and skips. Nothing throws across components.
// A caller that must tell one failure from another reads its kind (an enum), never its text.
// LG_TRY and LG_TRY_ASSIGN hand a failure up to the caller's own Result or Status.
#include <optional>
#include <string>
#include <utility>

namespace lg {

/// What kind of failure an error is, for the callers that act on it; most are just Failed.
enum class ErrorKind {
    Failed,
    /// The file or resource is not there or cannot be opened.
    Unreadable,
    /// The input is over a limit the reader keeps (size, number of values).
    TooLarge,
    /// A queue or pool is full: try again later.
    Busy,
    /// Another writer holds the store: the same step may succeed in a moment.
    Locked,
};

/// A failure on its way up: becomes the failed Result<T> or Status of the function it returns from.
struct Failure {
    std::string error;
    ErrorKind kind = ErrorKind::Failed;
};

/// A value or an error text.
template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : error_(std::move(failure.error)), kind_(failure.kind) {}
    static Result Fail(std::string error, ErrorKind kind = ErrorKind::Failed) {
        Result r;
        r.error_ = std::move(error);
        r.kind_ = kind;
        return r;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }
    /// Meaningful only when !ok().
    ErrorKind kind() const { return kind_; }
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
    ErrorKind kind_ = ErrorKind::Failed;
};

/// Success or an error text, for operations with no value.
class Status {
public:
    Status() = default;
    Status(Failure failure) : failed_(true), error_(std::move(failure.error)), kind_(failure.kind) {}
    static Status Ok() { return Status(); }
    static Status Fail(std::string error, ErrorKind kind = ErrorKind::Failed) {
        Status s;
        s.failed_ = true;
        s.error_ = std::move(error);
        s.kind_ = kind;
        return s;
    }
    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }
    /// Meaningful only when !ok().
    ErrorKind kind() const { return kind_; }

private:
    bool failed_ = false;
    std::string error_;
    ErrorKind kind_ = ErrorKind::Failed;
};

}  // namespace lg

// LG_TRY(expr[, prefix]): when the Result or Status expr failed, returns its failure (its error
// text after prefix, when given, and its kind) from the enclosing function.
#define LG_TRY(expr, ...)                                                                        \
    do {                                                                                         \
        auto&& lg_try_result_ = (expr);                                                          \
        if (!lg_try_result_.ok())                                                                \
            return ::lg::Failure{__VA_OPT__(std::string(__VA_ARGS__) +) lg_try_result_.error(), \
                                 lg_try_result_.kind()};                                         \
    } while (0)

// LG_TRY_ASSIGN(declaration, expr[, prefix]): as LG_TRY for a Result, then moves its value into
// the declaration ("auto text", "std::string text", or an existing variable).
#define LG_TRY_ASSIGN(decl, expr, ...) \
    LG_TRY_ASSIGN_IMPL_(LG_TRY_CONCAT_(lg_try_value_, __LINE__), decl, expr __VA_OPT__(, ) __VA_ARGS__)
#define LG_TRY_ASSIGN_IMPL_(tmp, decl, expr, ...)                                                        \
    auto tmp = (expr);                                                                                   \
    if (!tmp.ok()) return ::lg::Failure{__VA_OPT__(std::string(__VA_ARGS__) +) tmp.error(), tmp.kind()}; \
    decl = std::move(*tmp)
#define LG_TRY_CONCAT_(a, b) LG_TRY_CONCAT_IMPL_(a, b)
#define LG_TRY_CONCAT_IMPL_(a, b) a##b
