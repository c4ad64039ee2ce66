#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The service's database read as the operator would read it, for the figures
// its commands do not print: a user's orders, the bean ledger's lines and
// the catalogue's prices, the posts of the show-off board. Each question
// opens the file afresh, so it sees what the running service has committed.
// It reads only, but for one change the operator's commands cannot make:
// a catalogue larger than the demo's, for journeys through many pages.
class ServiceDatabase {
public:
    struct Order {
        std::int64_t id = 0;
        int orderType = 0;
        std::string productName;
        std::int64_t beansSpent = 0;
        std::string status;
    };

    explicit ServiceDatabase(std::filesystem::path file);

    // The balance the service keeps for the user.
    std::int64_t balance(std::int64_t userId) const;
    // The sum of every line of the user's bean ledger.
    std::int64_t ledgerSum(std::int64_t userId) const;
    // The change of the ledger line with this reference (e.g. "order:17").
    std::optional<std::int64_t> ledgerChange(std::int64_t userId, const std::string& reference) const;
    // The user's orders, oldest first.
    std::vector<Order> orders(std::int64_t userId) const;

    // The ids of the lines of the user's bean ledger, newest first.
    std::vector<std::int64_t> ledgerLines(std::int64_t userId) const;

    // The ids of the prizes on sale, in the catalogue's order.
    std::vector<std::int64_t> prizesOnSale() const;
    // Puts `count` more prizes on sale after those on sale, each a copy of
    // the first of them with its number after its name and its line.
    void addPrizes(int count) const;

    // The catalogue: a prize's price and stock, the price of an amount of a
    // money order's type, and a number setting (e.g. the beans of one Q coin).
    std::optional<std::int64_t> prizePrice(std::int64_t prizeId) const;
    // A prize's stock (-1: plenty).
    std::optional<std::int64_t> prizeStock(std::int64_t prizeId) const;
    std::optional<std::int64_t> amountPrice(int orderType, std::int64_t amount) const;
    std::optional<std::int64_t> numberSetting(const std::string& key) const;

    // The show-off board: the user's newest show-off post, the pictures a
    // post holds, and how many replies of the user with this text a post has.
    std::optional<std::int64_t> newestShowPost(std::int64_t userId) const;
    std::int64_t postPictureCount(std::int64_t postId) const;
    std::int64_t replyCount(std::int64_t postId, std::int64_t userId, const std::string& content) const;

    // The address of the user's avatar, nothing without one.
    std::optional<std::string> iconAddress(std::int64_t userId) const;

private:
    std::filesystem::path file_;
};
