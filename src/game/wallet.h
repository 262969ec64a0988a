#pragma once
// Wallet: the player's coins and keys, the award a completed board earns, what hints and locked
// categories cost, and how coins meet the credits the game server keeps. Plain values only.
#include <cstdint>

namespace lg {

class Wallet {
public:
    /// The award settings of the coin economy (game content).
    struct AwardRules {
        int numLevelsToAwardCoins = 0;
        int coinsToAward = 0;
        bool awardCoinsEveryLevel = false;
        bool awardKeyEveryLevel = false;
    };
    /// What a completed board earns.
    struct Award {
        int coins = 0;
        int keys = 0;
    };
    /// What a locked category is paid with.
    enum class Currency { Coins, Keys };

    int Coins() const { return coins_; }
    void SetCoins(int coins) { coins_ = coins; }
    int Keys() const { return keys_; }
    void SetKeys(int keys) { keys_ = keys; }

    /// Earned coins and keys; the counts stop at the int limits rather than wrap.
    void AddCoins(int amount);
    void AddKeys(int amount);
    /// A price is met when the coins reach it exactly.
    bool CanPay(int price) const { return coins_ >= price; }
    /// Takes a price off without testing the balance again (a hint already checked it).
    void Pay(int price);

    /// Coins completing the board at levelIndex earns (-1 is a casual board, so its "level + 1"
    /// is 0 and it always pays): every level when the period is 0 or coins come every level,
    /// else every numLevelsToAwardCoins-th level.
    static int CoinsAwardedFor(const AwardRules& rules, int levelIndex);
    /// A key for the category's last level, or for every level when the rules say so.
    static int KeysAwardedFor(const AwardRules& rules, int levelIndex, int levelCount);
    /// Adds the award of a completed board and returns it.
    Award Complete(const AwardRules& rules, int levelIndex, int levelCount);

    /// Whether the player holds a locked category's price (a negative price counts as free).
    bool CanAfford(Currency currency, int price) const;
    /// Pays the price when the player holds it; false, and nothing paid, otherwise.
    bool Spend(Currency currency, int price);

    /// The server's balance after an offline stretch: what it holds plus what the device won or
    /// spent since `base` (the balance the device started from), kept within 0 and the int limit.
    static std::int64_t MergedCredits(std::int64_t serverCredits, int coins, std::int64_t base);

private:
    int coins_ = 0;
    int keys_ = 0;
};

}  // namespace lg
