/*
 * Pins chosen rows of the category table to known ids and counter maxima, then checks that the
 * chain and the index lookup agree with the row order.
 */
#include <gtest/gtest.h>

#include "src/game/category_table.h"

namespace lg {
namespace {

TEST(CategoryTableTest, RowsChainAndMaxima) {
    EXPECT_EQ(CategoryTable::SaveId(0), "animals");
    EXPECT_EQ(CategoryTable::SaveId(37), "winter");
    EXPECT_EQ(CategoryTable::CounterMaximum(0), 61);
    EXPECT_EQ(CategoryTable::CounterMaximum(1), 27);
    EXPECT_EQ(CategoryTable::CounterMaximum(9), 84);
    EXPECT_EQ(CategoryTable::CounterMaximum(37), 65);
    EXPECT_EQ(CategoryTable::NextInChain("transportation"), "trees");
    EXPECT_EQ(CategoryTable::NextInChain("winter"), "");
    // Stops one short: the last row has no row after it to compare with.
    for (int i = 0; i + 1 < CategoryTable::kCount; ++i)
        EXPECT_EQ(CategoryTable::NextInChain(CategoryTable::SaveId(i)), CategoryTable::SaveId(i + 1));
    for (int i = 0; i < CategoryTable::kCount; ++i) EXPECT_EQ(CategoryTable::IndexOf(CategoryTable::SaveId(i)), i);
}

}  // namespace
}  // namespace lg
