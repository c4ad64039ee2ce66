#pragma once

// One logged-in phone client of the show-off board and the daily
// activities against a ServiceHarness: it sends the board's requests with
// its own sid, uploads posts and comments as the composer does, and reads
// its balance and bean log straight from the database.

#include "ServiceHarness.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace service_test {

// A real JPEG picture of the given size, as the service decodes uploads.
std::string jpegOfSize(int width, int height);

class BoardClient {
public:
    BoardClient(const ServiceHarness& harness, const Device& device);

    nlohmann::json call(const std::string& method, nlohmann::json params) const;
    nlohmann::json upload(const std::string& method, nlohmann::json params,
        const std::vector<std::pair<int, std::string>>& photos) const;

    nlohmann::json square(int page = 1) const;
    nlohmann::json ownList(int page = 1) const;
    nlohmann::json post(std::int64_t postId, int page = 1) const;
    nlohmann::json reply(std::int64_t postId, const std::string& text) const;

    std::int64_t balance() const;
    std::int64_t loggedTotal() const;

    std::int64_t userId() const { return m_userId; }
    const std::string& sid() const { return m_sid; }

private:
    const ServiceHarness& m_harness;
    std::string m_sid;
    std::int64_t m_userId = 0;
};

// A delivered order of goods sent by post, which gives the user one show chance.
void giveShowChance(const ServiceHarness& harness, std::int64_t userId);

}
