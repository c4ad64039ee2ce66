/*
 * Keeps each tokened write's outcome in request_tokens under user, method and token, and answers
 * repeats from it. write parses the token and digests the content, then in one write transaction
 * looks up a kept outcome, asks admit, runs the write and keeps the result; answered does only the
 * lookup. A chosen token is looked up exactly. A time token gets '/' and the content digest
 * appended, so one number holds several contents, and answered searches them as a key range.
 */
#include "modules/RequestTokens.h"

#include "domain/Crypto.h"
#include "store/PreparedStatement.h"

#include <SQLiteCpp/Statement.h>
#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace service {

namespace {

constexpr const char* kTimeTokenKey = "Token_time";
constexpr const char* kTimeTokenPrefix = "Token_time=";
constexpr char kTimeContentSeparator = '/';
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

std::string contentDigest(const Request& request)
{
    // nlohmann::json holds object keys sorted, so the digest does not depend on the order in which
    // the client sent them; invalid UTF-8 is replaced rather than thrown on when dumped.
    auto content = request.params().hasDictionary() ? request.params().dictionary() : nlohmann::json::object();
    for (const auto* key : kNotContent)
        content.erase(key);
    std::string text = request.module + "/" + request.method + "\n"
        + content.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Each picture adds its index and the MD5 of its bytes, so the same pictures in another order
    // give another digest.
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

// The first kept outcome of an upload under `timeToken`, whatever its content.
bool keptUnderNumber(SQLite::Database& connection, std::int64_t userId, const std::string& method,
    const Token& timeToken, std::int64_t now)
{
    // The tokens of one number are its text, kTimeContentSeparator and a content digest.
    const auto first = timeToken.text + kTimeContentSeparator;
    // For number 123 the range lies strictly between "Token_time=123/" and "Token_time=1230",
    // because the character after '/' is '0'. Every "Token_time=123/digest" falls inside, while
    // "Token_time=1234/..." and "Token_time=1230/..." fall outside.
    const auto pastLast = timeToken.text + static_cast<char>(kTimeContentSeparator + 1);
    PreparedStatement query(connection,
        "SELECT 1 FROM request_tokens WHERE user_id = ? AND method = ? AND token > ? AND token < ? AND kept_until > ? "
        "LIMIT 1");
    query->bind(1, userId);
    query->bind(2, method);
    query->bind(3, first);
    query->bind(4, pastLast);
    query->bind(5, now);
    return query->executeStep();
}

void keep(SQLite::Database& connection, std::int64_t userId, const std::string& method, const Token& token,
    const Kept& outcome, std::int64_t now)
{
    // Expired rows of all users are cleared on every keep, the only place in this file where rows
    // are deleted.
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

// The request's token, if it carries one; MalformedRequest for a chosen
// token that is empty or too long.
std::variant<std::optional<Token>, ErrorCode> tokenOf(const Params& params)
{
    // A chosen token wins over Token_time when both are sent. A RequestToken that is not text, is
    // empty or is over 64 bytes is MalformedRequest, not ignored.
    if (params.contains(RequestTokens::kTokenKey)) {
        auto chosen = params.text(RequestTokens::kTokenKey);
        if (!chosen || chosen->empty() || chosen->size() > RequestTokens::kMostTokenBytes)
            return ErrorCode::MalformedRequest;
        return Token { TokenKind::Chosen, std::move(*chosen) };
    }
    // A Token_time that does not read as an integer leaves the request without a token, so the
    // request is simply written.
    if (auto time = params.integer(kTimeTokenKey))
        return Token { TokenKind::Time, kTimeTokenPrefix + std::to_string(*time) };
    return std::nullopt;
}

}

bool RequestTokens::answered(SQLite::Database& connection, const Request& request, std::int64_t now)
{
    const auto token = tokenOf(request.params());
    const auto* carried = std::get_if<std::optional<Token>>(&token);
    // A malformed token, no token or no session leaves nothing kept to answer from.
    if (!carried || !*carried || !request.session)
        return false;
    const auto method = request.module + "/" + request.method;
    // An upload's content is known only once its pictures are decoded: any
    // upload kept under the number may be the one repeated.
    if ((*carried)->kind == TokenKind::Time)
        return keptUnderNumber(connection, request.session->userId, method, **carried, now);
    return kept(connection, request.session->userId, method, **carried, now).has_value();
}

Reply RequestTokens::write(const Request& request, ServiceContext& context, const Write& write, const Admit& admit)
{
    auto parsed = tokenOf(request.params());
    if (const auto* malformed = std::get_if<ErrorCode>(&parsed))
        return Reply::failure(*malformed);
    const auto refusal = [&admit](SQLite::Database& connection) { return admit ? admit(connection) : std::nullopt; };
    auto token = std::get<std::optional<Token>>(std::move(parsed));
    if (!token) {
        // Without a token nothing is looked up or kept: admit and write simply run in one write
        // transaction.
        return context.database->write([&](SQLite::Database& connection) {
            if (const auto refused = refusal(connection))
                return Reply::failure(*refused);
            return write(connection);
        });
    }

    const auto userId = request.session->userId;
    const auto method = request.module + "/" + request.method;
    const auto content = contentDigest(request);
    // Older clients draw "Token_time" at random, so one number may name
    // several uploads: each content keeps its own outcome under it.
    if (token->kind == TokenKind::Time)
        token->text.append(1, kTimeContentSeparator).append(content);
    const auto now = context.now();
    return context.database->write([&](SQLite::Database& connection) {
        if (auto first = kept(connection, userId, method, *token, now)) {
            // With the same content, the stored reply text is sent again as it was, without
            // running admit or write.
            if (first->content == content)
                return Reply::again(std::move(first->reply));
            // A time token's key already holds its digest, so only a chosen token can be found
            // with other content.
            if (token->kind == TokenKind::Chosen)
                return Reply::failure(ErrorCode::RequestTokenReused);
        }
        // admit runs only for requests that are not repeats, and its refusal returns before keep,
        // so it is never kept.
        if (const auto refused = refusal(connection))
            return Reply::failure(*refused);
        auto reply = write(connection);
        // Chosen tokens keep refusals and successes alike; time tokens keep only successes, so a
        // refused upload sent again is tried again.
        if (token->kind == TokenKind::Chosen || reply.succeeded())
            keep(connection, userId, method, *token, Kept { content, reply.text() }, now);
        return reply;
    });
}

}
