#pragma once

// The modules' handlers as the dispatcher runs them. Before a handler runs,
// its route checks the session: a handler that requires one is only reached
// with a valid, unexpired "sid" of an unlocked user; an optional one gets
// the session when the request names a valid one and runs without it
// otherwise. Then the rest of an upload is read; pictures need a session.
// Only a method added as an upload takes pictures: its check first refuses
// what it would refuse whatever the pictures are (unknown task, the rules of
// the photos' number, format and bytes, the picture quota), then the header
// of every picture is judged against the configured PictureBudget and the
// method's PictureRule (a screenshot's shape, a photo's side), and only
// then are its pictures decoded (PictureIntake); a refused request decodes
// nothing. Pictures that were decoded and then refused, because one of them
// does not decode whole or because the handler refuses the request after
// all, take places of the user's pictures of the day as stored ones do
// (ImageStore), so that a user cannot have pictures decoded without end by
// having them refused. Any other method decodes none of the pictures sent to it. A
// refusal of the rules or the store thrown inside a handler (UploadRefused)
// is answered with its code.
//
// A handler that only reads may be added as a read: it then runs in the
// same read transaction as its session check, on the connection the check
// used, so both see one snapshot and a request takes one reader once.

#include "http/Dispatcher.h"
#include "http/Reply.h"
#include "modules/Request.h"
#include "modules/ServiceContext.h"
#include "store/PictureIntake.h"

#include <SQLiteCpp/Database.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace service {

enum class SessionPolicy { Required, Optional };

using Handler = std::function<Reply(const Request&, ServiceContext&)>;
using ReadHandler = std::function<Reply(const Request&, ServiceContext&, SQLite::Database&)>;
// An upload's check before its pictures are decoded: the request with its
// session and its pictures as they arrived (`images` still empty), on a
// reading connection; the code to refuse it with, if any. A repeat of a
// request token already answered skips it (see RequestTokens::answered).
using UploadCheck = std::function<std::optional<ErrorCode>(const Request&, ServiceContext&, SQLite::Database&)>;

// What a method that takes pictures asks before decoding them: its check of
// the request, and its rule for each picture's header, which holds for
// every request, a repeat of an answered one too.
struct Upload {
    UploadCheck check;
    PictureRule pictures;
};

class Handlers {
public:
    // Both must outlive the handlers.
    Handlers(Dispatcher& dispatcher, ServiceContext& context);

    void add(const std::string& module, const std::string& method, SessionPolicy policy, Handler handler);
    // A method that takes pictures, with a session.
    void addUpload(const std::string& module, const std::string& method, Upload upload, Handler handler);
    void addRead(const std::string& module, const std::string& method, SessionPolicy policy, ReadHandler handler);
    void limitText(const std::string& module, const std::string& method, const std::string& key, std::size_t mostBytes);

private:
    // The session the request names, or the failure to answer when the
    // policy requires one and the request has none.
    std::variant<std::optional<Session>, ErrorCode> checkSession(
        SessionPolicy policy, const ApiRequest& call, SQLite::Database& connection) const;
    // The request the handler gets, or the failure to answer: the
    // admission's refusal, a picture without a session, the upload's check
    // or a picture that does not decode. Without `upload` no picture is decoded.
    std::variant<Request, ErrorCode> admitted(
        ApiRequest& call, const Admission& admit, std::optional<Session> session, const Upload* upload) const;
    std::optional<ErrorCode> checkBeforeDecoding(const UploadCheck& check, const Request& request) const;
    void takePlacesOfRefused(const Request& request, std::size_t pictures) const;
    Route route(SessionPolicy policy, Handler handler, std::optional<Upload> upload);
    std::variant<Request, ErrorCode> admitted(
        SessionPolicy policy, ApiRequest& call, const Admission& admit, SQLite::Database& connection) const;

    Dispatcher& m_dispatcher;
    ServiceContext& m_context;
};

}
