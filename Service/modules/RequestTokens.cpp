#include "modules/RequestTokens.h"

#include "domain/Crypto.h"

#include <SQLiteCpp/Statement.h>
#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace service {

namespace {

constexpr const char* kTimeTokenKey = "Token_time";
constexpr const char* kTimeTokenPrefix = "Token_time=";
// Keys that are not the action's content: the session, the tokens, and the
// signatures made with the session or the day.
constexpr std::array kNotContent { "sid", RequestTokens::kTokenKey, kTimeTokenKey, "Sign" };

enum class TokenKind { Chosen, Time };

struct Token {
    TokenKind kind = TokenKind::Chosen;
    std::string text;
};

struct Kept {
    std::string content;
    std::string reply;
};

bool succeeded(const Reply& reply)
{
    constexpr int kSuccessFlag = 1;
    const auto document = nlohmann::json::parse(reply.text(), nullptr, false);
    return document.is_object() && document.value("flag", 0) == kSuccessFlag;
}

std::string contentDigest(const Request& request)
{
    auto content = request.params().hasDictionary() ? request.params().dictionary() : nlohmann::json::object();
    for (const auto* key : kNotContent)
        content.erase(key);
    std::string text = request.module + "/" + request.method + "\n"
        + content.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    for (const auto& image : request.images)
        text.append("\n").append(std::to_string(image.index)).append(":").append(Crypto::md5Hex(image.bytes));
    return Crypto::md5Hex(text);
}

std::optional<Kept> kept(SQLite::Database& connection, std::int64_t userId, const std::string& method,
    const Token& token, std::int64_t now)
{
    SQLite::Statement query(connection,
        "SELECT content, reply FROM request_tokens WHERE user_id = ? AND method = ? AND token = ? AND kept_until > ?");
    query.bind(1, userId);
    query.bind(2, method);
    query.bind(3, token.text);
    query.bind(4, now);
    if (!query.executeStep())
        return std::nullopt;
    return Kept { query.getColumn(0).getString(), query.getColumn(1).getString() };
}

void keep(SQLite::Database& connection, std::int64_t userId, const std::string& method, const Token& token,
    const Kept& outcome, std::int64_t now)
{
    SQLite::Statement forget(connection, "DELETE FROM request_tokens WHERE kept_until <= ?");
    forget.bind(1, now);
    forget.exec();
    const auto keptFor = token.kind == TokenKind::Chosen ? RequestTokens::kKeptSeconds : RequestTokens::kTimeTokenSeconds;
    SQLite::Statement insert(connection,
        "INSERT OR REPLACE INTO request_tokens (user_id, method, token, content, reply, kept_until) "
        "VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, userId);
    insert.bind(2, method);
    insert.bind(3, token.text);
    insert.bind(4, outcome.content);
    insert.bind(5, outcome.reply);
    insert.bind(6, now + keptFor);
    insert.exec();
}

}

Reply RequestTokens::write(const Request& request, ServiceContext& context, const Write& write)
{
    const auto& params = request.params();
    std::optional<Token> token;
    if (params.contains(kTokenKey)) {
        auto chosen = params.text(kTokenKey);
        if (!chosen || chosen->empty() || chosen->size() > kMostTokenBytes)
            return Reply::failure(ErrorCode::MalformedRequest);
        token = Token { TokenKind::Chosen, std::move(*chosen) };
    } else if (auto time = params.integer(kTimeTokenKey)) {
        token = Token { TokenKind::Time, kTimeTokenPrefix + std::to_string(*time) };
    }
    if (!token)
        return context.database->write(write);

    const auto userId = request.session->userId;
    const auto method = request.module + "/" + request.method;
    const auto content = contentDigest(request);
    const auto now = context.now();
    return context.database->write([&](SQLite::Database& connection) {
        if (auto first = kept(connection, userId, method, *token, now)) {
            if (first->content == content)
                return Reply::again(std::move(first->reply));
            if (token->kind == TokenKind::Chosen)
                return Reply::failure(ErrorCode::RequestTokenReused);
        }
        auto reply = write(connection);
        if (token->kind == TokenKind::Chosen || succeeded(reply))
            keep(connection, userId, method, *token, Kept { content, reply.text() }, now);
        return reply;
    });
}

}
