/*
 * Runs transfers on one thread built around a libcurl multi handle. start() and cancel() may come
 * from any thread; each queues a command under the mutex and wakes the thread. Each pass of run()
 * applies queued commands, drives libcurl, ends finished transfers, flushes observers that heard
 * something, then sleeps in curl_multi_poll. Each Transfer configures its easy handle with itself
 * as callback context, turns header lines into HTTPURLResponse values, forwards body pieces and
 * measures idle time in the progress callback. The active map owns each transfer from begin until
 * it ends or is cancelled.
 */
#include "Net/TransferEngine.h"

#include "Net/AirplaneMode.h"
#include "Net/CurlLibrary.h"
#include "Net/TransferPolicy.h"
#include "Net/URLError.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <charconv>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace kit {

namespace {

using Clock = std::chrono::steady_clock;

// Strips spaces and tabs at the front, and also CR and LF at the back, so both a header line's
// padding and its line ending go.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// "HTTP/1.1 200 OK" → 200; nothing for a line that is not a status line.
std::optional<int> statusCodeOfLine(std::string_view line)
{
    // Parses the number after the first space: "HTTP/2 204" → 204, while "HTTP/1.1 abc" or a line
    // with no space gives nothing. from_chars stops at the first non-digit, so the reason phrase
    // is ignored.
    if (!line.starts_with("HTTP/"))
        return std::nullopt;
    auto space = line.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    auto rest = line.substr(space + 1);
    int code = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), code);
    if (error != std::errc() || end == rest.data())
        return std::nullopt;
    return code;
}

// A field present with an empty value counts as absent, since the look-up returns "" for both.
bool hasField(const URLRequest& request, const std::string& field)
{
    return !request.valueForHTTPHeaderField(field).empty();
}

// One transfer as the network thread sees it. Owned by the engine's table.
struct Transfer {
    TransferEngine::TransferId id = 0;
    URLRequest request;
    TransferEngine::Limits limits;
    std::shared_ptr<TransferObserver> observer;
    // Whether the observer heard something since it was last flushed.
    bool reported = false;
    // Owned by this transfer and cleaned up by the destructor.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    // libcurl writes its message here on failure; end() uses it for the error.
    char errorText[CURL_ERROR_SIZE] = {};

    // The response being read.
    std::optional<int> statusCode;
    HTTPURLResponse::Headers headerFields;
    // True between a status line and the blank line that ends its head; header lines outside that
    // span are ignored.
    bool readingHead = false;
    // Counts bytes of the current response only; it is reset at each head that gets reported.
    std::size_t bodyBytes = 0;

    // The idle watch: libcurl's own low-speed check averages over several
    // seconds, so a small body sent just before a silence would hold it off.
    curl_off_t bytesMoved = 0;
    Clock::time_point lastMoved = Clock::now();
    // Set by onProgress so that end() can report a time-out instead of libcurl's aborted-callback
    // error.
    bool idleTimedOut = false;

    Transfer(TransferEngine::TransferId transferId, URLRequest r, TransferEngine::Limits l,
             std::shared_ptr<TransferObserver> o)
        : id(transferId), request(std::move(r)), limits(l), observer(std::move(o))
    {
    }

    ~Transfer()
    {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }

    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    bool configure();
    void flushIfReported();
    void onHeaderLine(std::string_view line);
    bool onBody(const char* bytes, std::size_t count);
    bool onProgress(curl_off_t moved);
    double idleSeconds() const;
    std::string effectiveURL() const;

    // Always accepts the whole line; returning less would abort the transfer.
    static std::size_t headerCallback(char* buffer, std::size_t size, std::size_t count, void* context)
    {
        static_cast<Transfer*>(context)->onHeaderLine(std::string_view(buffer, size * count));
        return size * count;
    }

    // A nonzero return aborts the transfer; 1 is returned once the idle interval has passed.
    static int progressCallback(void* context, curl_off_t downloaded, curl_off_t, curl_off_t uploaded, curl_off_t)
    {
        return static_cast<Transfer*>(context)->onProgress(downloaded + uploaded) ? 0 : 1;
    }

    // Returning 0 instead of the byte count makes libcurl fail the transfer; that happens when the
    // body limit would be passed.
    static std::size_t bodyCallback(char* buffer, std::size_t size, std::size_t count, void* context)
    {
        return static_cast<Transfer*>(context)->onBody(buffer, size * count) ? size * count : 0;
    }
};

// Returns false only when no easy handle can be made; the idle interval doubles as the connect
// time-out given to the shared policy.
bool Transfer::configure()
{
    easy = curl_easy_init();
    if (!easy)
        return false;

    curl_easy_setopt(easy, CURLOPT_URL, request.url().c_str());
    // end() reads this back with CURLINFO_PRIVATE to find the transfer behind a finished handle.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    TransferPolicy::apply(easy, {TransferPolicy::TimeBound::Connecting, idleSeconds(), limits.maxResponseBytes,
                                 TransferPolicy::HTTPErrorStatus::IsAResponse});
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::progressCallback);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::headerCallback);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::bodyCallback);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);

    const std::string& method = request.httpMethod();
    const Bytes& body = request.httpBody();
    // GET and HEAD send no body. Any other method goes out as a POST with the request body, under
    // its own name when it is not POST: PUT sets CUSTOMREQUEST "PUT" and sends the body as POST
    // fields.
    if (method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        if (method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl uses POSTFIELDS without copying it, so it points into the body held by this
        // Transfer for as long as the handle lives; an empty body passes "" with size 0.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.empty() ? "" : reinterpret_cast<const char*>(body.data()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }

    // Each field goes out as "Name: value"; the list is freed by the destructor.
    for (const auto& [field, value] : request.allHTTPHeaderFields())
        headerList = curl_slist_append(headerList, (field + ": " + value).c_str());
    // libcurl would add these two on its own; the platform sends neither
    // unless the request asks for them.
    if (!hasField(request, "Expect"))
        headerList = curl_slist_append(headerList, "Expect:");
    if (!hasField(request, "Content-Type"))
        headerList = curl_slist_append(headerList, "Content-Type:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
    return true;
}

// Each status line starts a new head and discards fields gathered so far, and fields are collected
// until the blank line. Only heads with status 200 or more are reported, so a 100 Continue head is
// dropped. Lines split at the first colon and are trimmed: "Content-Type:  text/html\r\n" →
// ("Content-Type", "text/html"); a line with no colon is skipped.
void Transfer::onHeaderLine(std::string_view line)
{
    if (auto code = statusCodeOfLine(line)) {
        statusCode = code;
        headerFields.clear();
        readingHead = true;
        return;
    }
    if (!readingHead)
        return;
    line = trimmed(line);
    if (line.empty()) {
        readingHead = false;
        // bodyBytes starts over for each reported head, so the size limit applies to each
        // response.
        if (statusCode && *statusCode >= 200) {
            bodyBytes = 0;
            reported = true;
            observer->transferReceivedResponse(HTTPURLResponse(*statusCode, std::move(headerFields), effectiveURL()));
        }
        headerFields.clear();
        return;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos)
        return;
    headerFields.emplace_back(std::string(trimmed(line.substr(0, colon))), std::string(trimmed(line.substr(colon + 1))));
}

// Refuses the piece that would push the total past maxResponseBytes, which fails the transfer.
// With a limit of 1000 and 900 bytes received, a 200-byte piece is refused and none of it is
// delivered.
bool Transfer::onBody(const char* bytes, std::size_t count)
{
    if (bodyBytes + count > limits.maxResponseBytes)
        return false;
    bodyBytes += count;
    reported = true;
    observer->transferReceivedData(Bytes(bytes, bytes + count));
    return true;
}

// Called after every pass for each active transfer; the observer's flush() runs only when
// something was reported since the last call.
void Transfer::flushIfReported()
{
    if (!reported)
        return;
    reported = false;
    observer->flush();
}

// A limit of 0 or below falls back to the request's default time-out.
double Transfer::idleSeconds() const
{
    return limits.idleSeconds > 0 ? limits.idleSeconds : URLRequest::kDefaultTimeoutSeconds;
}

// False (stop the transfer) once nothing has moved for the idle interval.
bool Transfer::onProgress(curl_off_t moved)
{
    // libcurl keeps calling this while nothing moves, so the clock is checked here, and any change
    // of the total resets it. With a 30 s limit and the total stuck from t = 10 s, the transfer
    // stops at t = 40 s.
    const auto now = Clock::now();
    if (moved != bytesMoved) {
        bytesMoved = moved;
        lastMoved = now;
        return true;
    }
    idleTimedOut = now - lastMoved >= std::chrono::duration<double>(idleSeconds());
    return !idleTimedOut;
}

// After redirects this is the last URL libcurl used; the request's URL serves when libcurl has
// none.
std::string Transfer::effectiveURL() const
{
    char* url = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url);
    return url ? std::string(url) : request.url();
}

}

// Shared by the caller threads and the network thread. The mutex guards commands and stopping;
// after construction, active and the transfers are touched only on the network thread.
struct TransferEngine::State {
    struct Start {
        std::unique_ptr<Transfer> transfer;
    };
    struct Cancel {
        TransferId id;
    };
    using Command = std::variant<Start, Cancel>;

    CURLM* multi = nullptr;
    // The cap on each curl_multi_poll sleep.
    int longestPollMilliseconds = 0;
    std::thread thread;
    std::mutex mutex;
    std::vector<Command> commands;
    bool stopping = false;
    // Atomic so start() can hand out ids from any thread without the mutex; ids start at 1.
    std::atomic<TransferId> nextId{1};
    std::map<TransferId, std::unique_ptr<Transfer>> active;

    void run();
    void apply(Command command);
    void begin(std::unique_ptr<Transfer> transfer);
    void end(CURL* easy, CURLcode result);
    void post(Command command);
};

// Queues under the lock, then wakes the poll outside it; a command queued while a pass is running
// is applied on the next pass.
void TransferEngine::State::post(Command command)
{
    {
        std::lock_guard lock(mutex);
        commands.push_back(std::move(command));
    }
    curl_multi_wakeup(multi);
}

// Commands are swapped out under the lock and applied without it, so start() and cancel() never
// wait on libcurl work.
void TransferEngine::State::run()
{
    for (;;) {
        std::vector<Command> pending;
        {
            std::lock_guard lock(mutex);
            if (stopping)
                break;
            pending.swap(commands);
        }
        for (auto& command : pending)
            apply(std::move(command));

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        // end() removes each finished transfer from active and flushes it itself, so the loop
        // below flushes only transfers still running.
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE)
                end(message->easy_handle, message->data.result);
        }
        for (auto& [id, transfer] : active)
            transfer->flushIfReported();
        curl_multi_poll(multi, nullptr, 0, longestPollMilliseconds, nullptr);
    }
    // On stop, the remaining transfers are detached from the multi handle and destroyed without a
    // final report to their observers.
    for (auto& [id, transfer] : active)
        curl_multi_remove_handle(multi, transfer->easy);
    active.clear();
}

// A cancel for an id not in active (already ended, failed to start, or unknown) does nothing; a
// cancelled transfer's observer hears nothing more.
void TransferEngine::State::apply(Command command)
{
    if (auto* start = std::get_if<Start>(&command)) {
        begin(std::move(start->transfer));
        return;
    }
    auto found = active.find(std::get<Cancel>(command).id);
    if (found == active.end())
        return;
    curl_multi_remove_handle(multi, found->second->easy);
    active.erase(found);
}

void TransferEngine::State::begin(std::unique_ptr<Transfer> transfer)
{
    // In airplane mode the transfer fails with the not-connected error before any handle is made,
    // and it never enters active.
    if (AirplaneMode::isOn()) {
        transfer->observer->transferFailed(
            Error(URLError::kDomain, URLError::NotConnectedToInternet, "The Internet connection appears to be offline."));
        transfer->observer->flush();
        return;
    }
    if (!transfer->configure() || curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
        transfer->observer->transferFailed(Error(URLError::kDomain, URLError::Unknown, "the transfer could not be set up"));
        transfer->observer->flush();
        return;
    }
    const TransferId id = transfer->id;
    active.emplace(id, std::move(transfer));
}

// Finds the transfer through the private pointer set in configure, takes it out of the map,
// detaches the handle, then reports exactly one of finished or failed and flushes. An idle stop is
// reported as a time-out, since libcurl sees only an aborted callback.
void TransferEngine::State::end(CURL* easy, CURLcode result)
{
    Transfer* ended = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &ended);
    auto found = active.find(ended->id);
    if (found == active.end())
        return;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    active.erase(found);
    curl_multi_remove_handle(multi, easy);
    if (result == CURLE_OK)
        transfer->observer->transferFinished();
    else if (transfer->idleTimedOut)
        transfer->observer->transferFailed(CurlLibrary::errorFor(CURLE_OPERATION_TIMEDOUT, "The request timed out."));
    else
        transfer->observer->transferFailed(CurlLibrary::errorFor(result, transfer->errorText));
    transfer->observer->flush();
}

// Made on first call and destroyed at exit, which stops and joins the thread.
TransferEngine& TransferEngine::shared()
{
    static TransferEngine engine(kLongestPoll);
    return engine;
}

// libcurl's global setup runs before the multi handle is made. The thread gets a raw State
// pointer, which stays valid because the destructor joins the thread before state_ is freed.
TransferEngine::TransferEngine(std::chrono::milliseconds longestPoll)
    : state_(std::make_unique<State>())
{
    CurlLibrary::ensureInitialised();
    state_->multi = curl_multi_init();
    state_->longestPollMilliseconds = static_cast<int>(longestPoll.count());
    state_->thread = std::thread([state = state_.get()] { state->run(); });
}

// Wakes the thread so it sees stopping, then joins it. It drops queued commands that were never
// applied (their transfers never got handles) before the multi handle is cleaned up.
TransferEngine::~TransferEngine()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    curl_multi_wakeup(state_->multi);
    state_->thread.join();
    state_->commands.clear();
    curl_multi_cleanup(state_->multi);
}

// The id is taken before the command is queued, so a caller can cancel at once; the cancel queues
// behind the start and finds the transfer active if it started.
TransferEngine::TransferId TransferEngine::start(const URLRequest& request, Limits limits,
                                                 std::shared_ptr<TransferObserver> observer)
{
    const TransferId id = state_->nextId++;
    state_->post(State::Start{std::make_unique<Transfer>(id, request, limits, std::move(observer))});
    return id;
}

void TransferEngine::cancel(TransferId id)
{
    state_->post(State::Cancel{id});
}

}
