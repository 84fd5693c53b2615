/*
 * Runs HTTP exchanges over libcurl in two ways: perform drives one easy handle on the calling
 * thread, while start queues a Job for a worker thread that drives all of them through one multi
 * handle. Each Transfer owns the request, the growing result, its header list and its handle;
 * prepare points the library's callbacks at it, and finish turns the final code into an
 * HttpResult, gunzipping the body. The worker's mutex guards incoming, stopping and unfinished,
 * while running and awaitedByCaller are touched on the worker thread. Results reach callers
 * through their RunLoop, held back per caller so they arrive in start order.
 */
#include "platform/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/gzip.h"

namespace platform {

namespace {

// The four-iterator std::equal makes strings of different length unequal; the cast to unsigned
// char keeps bytes above 127 from reaching tolower as negative values.
bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Strips leading, then trailing whitespace through reverse iterators; on a header line this also
// removes the closing CR LF, so " gzip\r\n" becomes "gzip".
std::string trim(std::string text) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

void initialiseCurlOnce() {
    static std::once_flag once;
    // The global setup runs once per process, whichever of prepare or the Worker constructor
    // reaches it first; other threads wait until it is done.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One exchange's libcurl handle and everything it points into while it runs.
struct Transfer {
    HttpRequest request;
    HttpResult result;
    // The exchange's finished_ flag for start, null for perform; onProgress reads it to abort.
    const std::atomic<bool>* cancelled = nullptr;
    // Handed to the library as its error buffer; finish prefers its text to the generic one for
    // the code.
    char errorText[CURL_ERROR_SIZE] = {};
    // The handle keeps this list's pointer for its headers, so it is freed only in the destructor,
    // after the handle's last use.
    curl_slist* headers = nullptr;
    CURL* handle = nullptr;

    Transfer(HttpRequest r, const std::atomic<bool>* c) : request(std::move(r)), cancelled(c) {}
    ~Transfer() {
        curl_slist_free_all(headers);
        if (handle) curl_easy_cleanup(handle);
    }
    // The handle holds pointers into this object (error buffer, callback data, request strings),
    // so a copy would leave them pointing at the wrong one.
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
};

size_t onBody(char* data, size_t size, size_t count, void* context) {
    static_cast<Transfer*>(context)->result.body.append(data, size * count);
    // Returning the whole size tells the library the piece was taken; any other count would abort
    // the transfer.
    return size * count;
}

size_t onHeader(char* data, size_t size, size_t count, void* context) {
    auto& result = static_cast<Transfer*>(context)->result;
    const std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response (after a challenge, a "100 Continue"): what came before is not the reply.
        result.headers.clear();
        result.body.clear();
    } else if (const auto colon = line.find(':'); colon != std::string::npos) {
        result.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }
    return size * count;
}

int onProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancelled = static_cast<Transfer*>(context)->cancelled;
    // A nonzero return aborts the transfer. For perform the pointer is null, so nothing aborts it
    // here.
    return cancelled && cancelled->load() ? 1 : 0;
}

// Fewer than this many bytes a second for the stall limit in a row: a time-out error.
constexpr long kLowSpeedBytesPerSecond = 1;

long milliseconds(double seconds) {
    // Truncates: 2.5 s gives 2500, 0.0009 s gives 0.
    return static_cast<long>(seconds * 1000);
}

// The library counts a stall in whole seconds; a shorter limit must still be one.
long wholeSecondsAtLeastOne(double seconds) {
    // For example 0.2 gives 1 and 2.1 gives 3.
    return std::max(1L, static_cast<long>(std::ceil(seconds)));
}

// Makes the handle of a transfer; false when the library cannot.
bool prepare(Transfer& transfer) {
    initialiseCurlOnce();
    transfer.handle = curl_easy_init();
    if (!transfer.handle) return false;
    CURL* handle = transfer.handle;
    const HttpRequest& request = transfer.request;
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, transfer.errorText);
    curl_easy_setopt(handle, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    // Only http and https URLs are accepted; any other scheme makes the transfer fail.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps the library from using signals for its time-outs, which matters with several threads
    // in the process.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // Both checks are on: the peer's certificate chain, and (the value 2) that the certificate
    // names the host.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    // A body makes the transfer send it as a POST, while the custom request keeps the method name
    // on the request line. The body bytes are not copied, so request.body must stay as it is while
    // the transfer runs; the Transfer owns the request for that.
    if (request.method == "POST" || !request.body.empty()) {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }
    // Zero or less sets no overall limit.
    if (request.timeoutSeconds > 0)
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, milliseconds(request.timeoutSeconds));
    // Every exchange has limits of its own, so that a server that never accepts or never answers
    // cannot hold an exchange for ever; waiting for the reply counts as a stalled transfer.
    curl_easy_setopt(
        handle, CURLOPT_CONNECTTIMEOUT_MS,
        milliseconds(request.connectTimeoutSeconds.value_or(kDefaultHttpConnectTimeoutSeconds)));
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
    // With the 60 s default, a reply that delivers under one byte a second for 60 s in a row ends
    // with a time-out.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME,
                     wholeSecondsAtLeastOne(
                         request.stallTimeoutSeconds.value_or(kDefaultHttpStallTimeoutSeconds)));
    // The credentials go through the library's own options so that they never become a header
    // line of ours that a diagnostic could print.
    if (request.basicCredentials) {
        curl_easy_setopt(handle, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(handle, CURLOPT_USERNAME, request.basicCredentials->username.c_str());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, request.basicCredentials->password.c_str());
    } else if (request.challengeCredentials) {
        // Probing first means the credentials are only given to a server that asks for them.
        curl_easy_setopt(handle, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
        curl_easy_setopt(handle, CURLOPT_USERNAME, request.challengeCredentials->username.c_str());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, request.challengeCredentials->password.c_str());
    }
    // The gzip offer is made by hand, not through the library's own decoding, so finish has to
    // inflate the body itself.
    transfer.headers = curl_slist_append(nullptr, "Accept-Encoding: gzip");
    // An empty Expect stops the library from adding "Expect: 100-continue" to bodies and waiting
    // for the server's go-ahead.
    transfer.headers = curl_slist_append(transfer.headers, "Expect:");
    for (const auto& [name, value] : request.headers) {
        // curl_slist_append copies the string, so the temporary line may go at once.
        transfer.headers = curl_slist_append(transfer.headers, (name + ": " + value).c_str());
    }
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, transfer.headers);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    // Progress calls are off by default; turning them on is what makes onProgress run, and so what
    // lets a cancel abort a transfer.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    return true;
}

HttpResult cannotStart() {
    HttpResult result;
    // The library's own code for a handle it cannot make.
    result.error = Error{kHttpErrorDomain, CURLE_FAILED_INIT, "cannot start a transfer"};
    return result;
}

// The result of a transfer that ended with `code`.
HttpResult finish(Transfer& transfer, CURLcode code) {
    auto& result = transfer.result;
    // Read even on failure, so a transfer cut off after its headers still reports the status it
    // got; 0 when no response came.
    curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &result.status);
    if (code != CURLE_OK) {
        result.error = Error{kHttpErrorDomain, code,
                             transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code)};
        // A failed transfer's partial body is dropped; its headers stay.
        result.body.clear();
        return std::move(result);
    }
    // Only challenge credentials turn a 401 into a rejection; with basic credentials or none, a
    // 401 is just a status.
    result.authenticationRejected =
        result.status == 401 && transfer.request.challengeCredentials.has_value();
    // Only gzip is inflated, within decompress's default limit of 64 MiB; any other encoding
    // leaves the body as received.
    if (const auto encoding = result.header("Content-Encoding");
        encoding && equalsIgnoringCase(*encoding, "gzip")) {
        if (auto inflated = gzip::decompress(result.body)) {
            result.body = std::move(*inflated);
        } else {
            result.body.clear();
            // A damaged or oversized gzip body keeps status and headers but gets an error, so
            // callers treat the exchange as failed.
            result.error = Error{kHttpErrorDomain, CURLE_BAD_CONTENT_ENCODING,
                                 "the reply's gzip body is damaged"};
        }
    }
    return std::move(result);
}

}  // namespace

// The first match wins, compared ignoring case; onHeader cleared the headers of earlier responses,
// so only the last response counts.
std::optional<std::string> HttpResult::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) return value;
    }
    return std::nullopt;
}

struct CurlHttpClient::Job {
    // Reset by end as soon as the exchange ends, which frees the easy handle and its header list.
    std::unique_ptr<Transfer> transfer;
    std::shared_ptr<RunLoop> loop;
    Completion completion;
    std::shared_ptr<HttpExchange> exchange;
    std::string caller;
    // Set by end; lets the caller's queue release results in start order.
    bool ended = false;
    std::optional<HttpResult> result;  // none when cancelled
};

struct CurlHttpClient::Worker {
    std::mutex mutex;
    std::deque<std::shared_ptr<Job>> incoming;
    bool stopping = false;
    // Null when the library could not make it; begin then ends every job with cannotStart.
    CURLM* multi = nullptr;
    std::thread thread;
    // Every exchange whose completion may still be due, so that destruction can cancel them all.
    std::vector<std::weak_ptr<HttpExchange>> unfinished;
    // Worker thread only.
    std::map<CURL*, std::shared_ptr<Job>> running;
    // Per caller, its exchanges in the order they were started, up to the first that has not ended.
    std::map<std::string, std::deque<std::shared_ptr<Job>>> awaitedByCaller;

    Worker() {
        initialiseCurlOnce();
        multi = curl_multi_init();
    }
    ~Worker() {
        if (multi) curl_multi_cleanup(multi);
    }

    // Does nothing without a result. On the loop, cancel() marks the exchange finished and tells
    // whether it was still running, so a completion never runs after cancel and runs at most once.
    // The task holds the exchange, completion and result by value.
    static void deliver(Job& job) {
        if (!job.result) return;
        job.loop->post([exchange = job.exchange, completion = std::move(job.completion),
                        result = std::move(*job.result)]() mutable {
            if (exchange->cancel()) completion(std::move(result));
        });
    }

    // Jobs without a caller are delivered at once; otherwise the caller's queue is drained from
    // the front while its jobs have ended. Example: A, B and C of one caller; B ends first and
    // nothing goes; when A ends, A and B go, and C stays at the front. A cancelled job has no
    // result, so it is popped without delivery and holds back nothing.
    void end(const std::shared_ptr<Job>& job, std::optional<HttpResult> result) {
        // Callers take the handle out of the multi handle before this reset destroys it.
        job->transfer.reset();
        job->result = std::move(result);
        job->ended = true;
        std::lock_guard lock(mutex);
        if (job->caller.empty()) return deliver(*job);
        auto& awaited = awaitedByCaller[job->caller];
        while (!awaited.empty() && awaited.front()->ended) {
            deliver(*awaited.front());
            awaited.pop_front();
        }
        if (awaited.empty()) awaitedByCaller.erase(job->caller);
    }

    void begin(const std::shared_ptr<Job>& job) {
        // Queued in its caller's order first, so a job that ends at once still keeps its place.
        if (!job->caller.empty()) awaitedByCaller[job->caller].push_back(job);
        // An exchange cancelled before it began ends with no result, without touching the library.
        if (job->exchange->isFinished()) return end(job, std::nullopt);
        if (!multi || !prepare(*job->transfer)) return end(job, cannotStart());
        curl_multi_add_handle(multi, job->transfer->handle);
        running[job->transfer->handle] = job;
    }

    // Ends every running transfer whose exchange was cancelled, without waiting for the library to
    // notice through onProgress. The job is copied out before erase, since the map entry may hold
    // its only reference.
    void dropCancelled() {
        for (auto it = running.begin(); it != running.end();) {
            auto job = it->second;
            if (!job->exchange->isFinished()) {
                ++it;
                continue;
            }
            curl_multi_remove_handle(multi, it->first);
            it = running.erase(it);
            end(job, std::nullopt);
        }
    }

    void collectEnded() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            const auto found = running.find(message->easy_handle);
            // Handles this worker no longer tracks are skipped.
            if (found == running.end()) continue;
            auto job = found->second;
            running.erase(found);
            curl_multi_remove_handle(multi, message->easy_handle);
            end(job, finish(*job->transfer, message->data.result));
        }
    }

    // Each pass takes new jobs, drops cancelled ones, lets the library move every transfer on,
    // collects the ended ones, then waits for sockets or a wakeup, at most kPollMilliseconds, so
    // cancels are seen even when nothing else happens.
    void run() {
        for (;;) {
            std::deque<std::shared_ptr<Job>> started;
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                // The swap empties incoming under the lock, so begin runs without it; begin can
                // call end, which takes the same mutex, and std::mutex is not recursive.
                started.swap(incoming);
            }
            for (const auto& job : started) begin(job);
            dropCancelled();
            int active = 0;
            curl_multi_perform(multi, &active);
            collectEnded();
            curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
        }
        // Stopped handles leave the multi handle and their jobs go with no completion; jobs still
        // awaited by their caller are never delivered either.
        for (const auto& [handle, job] : running) curl_multi_remove_handle(multi, handle);
        running.clear();
    }

    // How long the worker sleeps at most between looks at cancelled exchanges.
    static constexpr int kPollMilliseconds = 200;
};

CurlHttpClient::CurlHttpClient() : worker_(std::make_unique<Worker>()) {}

// Cancels every live exchange under the mutex, so a completion already posted to a loop finds
// cancel() false and does not run; then wakes the poll and joins. The join must come before
// worker_ is destroyed, since the thread uses it.
CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
        for (auto& exchange : worker_->unfinished) {
            if (auto alive = exchange.lock()) alive->cancel();
        }
    }
    if (worker_->multi) curl_multi_wakeup(worker_->multi);
    if (worker_->thread.joinable()) worker_->thread.join();
}

std::shared_ptr<HttpExchange> CurlHttpClient::start(HttpRequest request,
                                                    std::shared_ptr<RunLoop> loop,
                                                    Completion completion) {
    auto exchange = std::make_shared<HttpExchange>();
    auto job = std::make_shared<Job>();
    // The Transfer watches this exchange's flag, so cancel() both stops delivery and makes
    // onProgress abort the transfer; job->exchange keeps the flag alive.
    job->transfer = std::make_unique<Transfer>(std::move(request), &exchange->finished_);
    job->loop = std::move(loop);
    job->completion = std::move(completion);
    job->exchange = exchange;
    job->caller = job->transfer->request.caller;
    {
        std::lock_guard lock(worker_->mutex);
        // The thread starts with the first exchange, under the mutex, so two callers cannot both
        // start it.
        if (!worker_->thread.joinable())
            worker_->thread = std::thread([worker = worker_.get()] { worker->run(); });
        // Pruning on each start keeps unfinished from growing with every exchange ever made.
        std::erase_if(worker_->unfinished, [](const std::weak_ptr<HttpExchange>& exchange) {
            const auto alive = exchange.lock();
            return !alive || alive->isFinished();
        });
        worker_->unfinished.push_back(exchange);
        worker_->incoming.push_back(std::move(job));
    }
    // Wakes the poll so the job begins without waiting out kPollMilliseconds.
    if (worker_->multi) curl_multi_wakeup(worker_->multi);
    return exchange;
}

HttpResult CurlHttpClient::perform(const HttpRequest& request) {
    // With no flag for onProgress, this transfer cannot be cancelled; only its time limits end it
    // early.
    Transfer transfer(request, nullptr);
    if (!prepare(transfer)) return cannotStart();
    return finish(transfer, curl_easy_perform(transfer.handle));
}

}  // namespace platform
