#include "platform/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/gzip.h"

namespace platform {

namespace {

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string trim(std::string text) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    HttpResult result;
    const std::atomic<bool>* cancelled = nullptr;
};

size_t onBody(char* data, size_t size, size_t count, void* context) {
    static_cast<Transfer*>(context)->result.body.append(data, size * count);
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
    return cancelled && cancelled->load() ? 1 : 0;
}

HttpResult performWithCurl(const HttpRequest& request, const std::atomic<bool>* cancelled) {
    initialiseCurlOnce();
    Transfer transfer;
    transfer.cancelled = cancelled;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        transfer.result.error =
            Error{kHttpErrorDomain, CURLE_FAILED_INIT, "cannot start a transfer"};
        return transfer.result;
    }
    CURL* handle = curl.get();
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.method == "POST" || !request.body.empty()) {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }
    if (request.timeoutSeconds > 0) {
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS,
                         static_cast<long>(request.timeoutSeconds * 1000));
    }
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
    curl_slist* headers = curl_slist_append(nullptr, "Accept-Encoding: gzip");
    headers = curl_slist_append(headers, "Expect:");
    for (const auto& [name, value] : request.headers) {
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    }
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode code = curl_easy_perform(handle);
    curl_slist_free_all(headers);
    auto& result = transfer.result;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.status);
    if (code != CURLE_OK) {
        result.error =
            Error{kHttpErrorDomain, code, errorText[0] ? errorText : curl_easy_strerror(code)};
        result.body.clear();
        return result;
    }
    result.authenticationRejected =
        result.status == 401 && request.challengeCredentials.has_value();
    if (const auto encoding = result.header("Content-Encoding");
        encoding && equalsIgnoringCase(*encoding, "gzip")) {
        if (auto inflated = gzip::decompress(result.body)) {
            result.body = std::move(*inflated);
        } else {
            result.body.clear();
            result.error = Error{kHttpErrorDomain, CURLE_BAD_CONTENT_ENCODING,
                                 "the reply's gzip body is damaged"};
        }
    }
    return result;
}

}  // namespace

std::optional<std::string> HttpResult::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) return value;
    }
    return std::nullopt;
}

struct CurlHttpClient::Job {
    HttpRequest request;
    std::shared_ptr<RunLoop> loop;
    Completion completion;
    std::shared_ptr<HttpExchange> exchange;
};

struct CurlHttpClient::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stopping = false;
    std::shared_ptr<HttpExchange> current;
    std::thread thread;

    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !jobs.empty(); });
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
                current = job.exchange;
            }
            if (job.exchange->isFinished()) continue;
            auto result = performWithCurl(job.request, &job.exchange->finished_);
            {
                std::lock_guard lock(mutex);
                current.reset();
            }
            job.loop->post([exchange = job.exchange, completion = std::move(job.completion),
                            result = std::move(result)]() mutable {
                if (exchange->cancel()) completion(std::move(result));
            });
        }
    }
};

CurlHttpClient::CurlHttpClient() : worker_(std::make_unique<Worker>()) {}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
        for (auto& job : worker_->jobs) job.exchange->cancel();
        if (worker_->current) worker_->current->cancel();
    }
    worker_->wake.notify_all();
    if (worker_->thread.joinable()) worker_->thread.join();
}

std::shared_ptr<HttpExchange> CurlHttpClient::start(HttpRequest request,
                                                    std::shared_ptr<RunLoop> loop,
                                                    Completion completion) {
    auto exchange = std::make_shared<HttpExchange>();
    {
        std::lock_guard lock(worker_->mutex);
        if (!worker_->thread.joinable())
            worker_->thread = std::thread([worker = worker_.get()] { worker->run(); });
        worker_->jobs.push_back(
            Job{std::move(request), std::move(loop), std::move(completion), exchange});
    }
    worker_->wake.notify_all();
    return exchange;
}

HttpResult CurlHttpClient::perform(const HttpRequest& request) {
    return performWithCurl(request, nullptr);
}

}  // namespace platform
