// A failure handed up by LG_TRY keeps its text and its kind; a success goes on with its value.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/result.h"

namespace lg {
namespace {

// The two failures differ in kind, so a test can tell whether the kind was carried along. One to
// three characters go to std::stoi, which throws on text that is no number, so callers pass
// digits.
Result<int> Parse(const std::string& text) {
    if (text.empty()) return Result<int>::Fail("nothing to read", ErrorKind::Unreadable);
    if (text.size() > 3) return Result<int>::Fail("too long", ErrorKind::TooLarge);
    return std::stoi(text);
}

Result<int> Doubled(const std::string& text) {
    // On failure this returns from Doubled with the prefix put before the error text and the kind
    // unchanged.
    LG_TRY_ASSIGN(const int value, Parse(text), "reading \"" + text + "\": ");
    return value * 2;
}

Status Checked(const std::string& text) {
    // Takes a Result<int> though the function returns a Status: only the failure is handed on, and
    // a value is dropped.
    LG_TRY(Doubled(text));
    // Fails each time it is reached, so "4" gets past the line above and ends here as "refused",
    // while "" never comes this far.
    LG_TRY(Status::Fail("refused", ErrorKind::Busy));
    return Status::Ok();
}

TEST(ResultTest, TryAssignGoesOnWithTheValue) {
    const Result<int> r = Doubled("21");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, 42);
}

TEST(ResultTest, TryAssignHandsUpTheFailureWithItsPrefixAndKind) {
    const Result<int> empty = Doubled("");
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error(), "reading \"\": nothing to read");
    EXPECT_EQ(empty.kind(), ErrorKind::Unreadable);
    const Result<int> longer = Doubled("12345");
    EXPECT_EQ(longer.kind(), ErrorKind::TooLarge);
}

TEST(ResultTest, TryHandsAResultsFailureUpAsAStatusAndStopsThere) {
    const Status first = Checked("");
    EXPECT_EQ(first.error(), "reading \"\": nothing to read");
    EXPECT_EQ(first.kind(), ErrorKind::Unreadable);
    const Status second = Checked("4");
    EXPECT_EQ(second.error(), "refused");
    EXPECT_EQ(second.kind(), ErrorKind::Busy);
}

TEST(ResultTest, AFailureWithoutAKindIsJustFailed) {
    EXPECT_EQ(Result<int>::Fail("no").kind(), ErrorKind::Failed);
    EXPECT_EQ(Status::Fail("no").kind(), ErrorKind::Failed);
}

}  // namespace
}  // namespace lg
