#include "Journeys/ServiceDatabase.h"

#include <sqlite3.h>

#include <memory>
#include <utility>

namespace {

struct ConnectionCloser {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

}

ServiceDatabase::ServiceDatabase(std::filesystem::path file) : file_(std::move(file)) {}

std::optional<std::string> ServiceDatabase::firstText(const std::string& query,
                                                      const std::vector<std::string>& arguments) const
{
    sqlite3* opened = nullptr;
    const int status = sqlite3_open_v2(file_.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, ConnectionCloser> connection(opened);
    if (status != SQLITE_OK)
        return std::nullopt;
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(connection.get(), query.c_str(), -1, &prepared, nullptr) != SQLITE_OK)
        return std::nullopt;
    const std::unique_ptr<sqlite3_stmt, StatementFinalizer> statement(prepared);
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        sqlite3_bind_text(statement.get(), int(index) + 1, arguments[index].c_str(), -1, SQLITE_TRANSIENT);
    }
    if (sqlite3_step(statement.get()) != SQLITE_ROW)
        return std::nullopt;
    const unsigned char* text = sqlite3_column_text(statement.get(), 0);
    if (!text)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(text));
}
