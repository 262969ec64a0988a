/*
 * Keeps the player's two balances and works out what changes them. Complete derives a board's
 * award from the static rules, then adds it to both counts. Spend tests the balance before
 * touching it, while Pay relies on its caller having done so.
 */
#include "src/game/wallet.h"

#include <algorithm>
#include <limits>

namespace lg {

namespace {

// Callers must widen to 64 bits before adding; a sum formed in int would overflow before reaching
// this clamp.
int Clamped(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int PriceOf(int price) { return price < 0 ? 0 : price; }

}  // namespace

void Wallet::AddCoins(int amount) { coins_ = Clamped(static_cast<std::int64_t>(coins_) + amount); }

void Wallet::AddKeys(int amount) { keys_ = Clamped(static_cast<std::int64_t>(keys_) + amount); }

void Wallet::Pay(int price) { coins_ = Clamped(static_cast<std::int64_t>(coins_) - price); }

int Wallet::CoinsAwardedFor(const AwardRules& rules, int levelIndex) {
    // The zero test also keeps the remainder below from dividing by zero.
    if (rules.numLevelsToAwardCoins == 0 || rules.awardCoinsEveryLevel) return rules.coinsToAward;
    // In 64 bits: the period may be -1 and the level the int limit.
    const std::int64_t next = static_cast<std::int64_t>(levelIndex) + 1;
    // With a period of 5, index 4 gives 5 % 5 = 0 and pays; index 5 gives 1 and earns nothing.
    return next % rules.numLevelsToAwardCoins == 0 ? rules.coinsToAward : 0;
}

int Wallet::KeysAwardedFor(const AwardRules& rules, int levelIndex, int levelCount) {
    if (rules.awardKeyEveryLevel) return 1;
    return levelIndex == levelCount - 1 ? 1 : 0;
}

Wallet::Award Wallet::Complete(const AwardRules& rules, int levelIndex, int levelCount) {
    const Award award{CoinsAwardedFor(rules, levelIndex), KeysAwardedFor(rules, levelIndex, levelCount)};
    AddCoins(award.coins);
    AddKeys(award.keys);
    return award;
}

bool Wallet::CanAfford(Currency currency, int price) const {
    return (currency == Currency::Coins ? coins_ : keys_) >= PriceOf(price);
}

bool Wallet::Spend(Currency currency, int price) {
    if (!CanAfford(currency, price)) return false;
    int& count = currency == Currency::Coins ? coins_ : keys_;
    // Plain int is enough: CanAfford proved count >= price >= 0, so the result stays within 0 and
    // count.
    count -= PriceOf(price);
    return true;
}

// Server 100, base 50, coins 30: 100 + (30 - 50) = 80.
std::int64_t Wallet::MergedCredits(std::int64_t serverCredits, int coins, std::int64_t base) {
    // Each term is a checked count, so the sum cannot wrap in 64 bits.
    return std::clamp<std::int64_t>(serverCredits + (static_cast<std::int64_t>(coins) - base), 0,
                                    std::numeric_limits<int>::max());
}

}  // namespace lg
