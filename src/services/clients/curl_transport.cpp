/*
 * Runs HTTP requests on one worker thread through libcurl's multi interface. Send queues a request
 * and wakes the worker, which starts it, drives the running transfers and stores each finished
 * answer for TakeAnswers to collect. The mutex guards the queue and the finished answers, while
 * the easy handles are touched by the worker alone. MakeCurlTransport gives nullptr in builds
 * without ZB_CURL or when the library cannot be loaded, so its callers must check.
 */
#include "services/clients/curl_transport.h"

#ifdef ZB_CURL

#include <atomic>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>

#include "services/clients/curl_library.h"
#include "sys/log.h"

namespace plat {
namespace {

// A request is given up after this long in all, and a connection after this long: a server
// that never answers costs a retry later, never a frame.
constexpr long CONNECT_TIMEOUT_MS = 5000;
constexpr long TOTAL_TIMEOUT_MS = 15000;
// 1 << 20 is 1,048,576 bytes; a body of exactly that size is still accepted.
constexpr std::size_t MAX_ANSWER_BYTES = 1 << 20;

struct Transfer {
    HttpTransport::Ticket ticket = 0;
    HttpRequest request;
    HttpAnswer answer;
    // libcurl does not copy this list, so it must live as long as the easy handle and is freed
    // after it.
    curl_slist* headers = nullptr;
    bool tooLarge = false;
};

// May run many times for one body. The flag lets Finish tell this abort from other write errors.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t.answer.body.size() + n > MAX_ANSWER_BYTES) {
        t.tooLarge = true;
        return 0;  // aborts the transfer
    }
    t.answer.body.append(data, n);
    return n;
}

// Runs once per header line. The line has no terminating zero, hence the copy made for atof.
// "Retry-After: 120" gives 120, while a date gives 0. The full size is returned for ignored lines
// too, since any other value would abort the transfer.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    constexpr std::string_view NAME = "retry-after:";
    if (line.size() > NAME.size()) {
        std::string lower(line.substr(0, NAME.size()));
        for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (lower == NAME) t.answer.retryAfter = std::atof(std::string(line.substr(NAME.size())).c_str());
    }
    return size * count;
}

class CurlTransport : public HttpTransport {
public:
    explicit CurlTransport(const CurlLibrary& curl) : curl_(curl) {
        curl_.global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_.multi_init();
        // Started in the body, not the initialiser list: the worker uses multi_ and members
        // declared after worker_, which must exist first.
        worker_ = std::thread([this] { Work(); });
    }
    ~CurlTransport() override {
        // The flag goes up before the wake-up, so the worker sees it on leaving the poll. The join
        // comes before the cleanup because the worker still detaches its transfers from multi_.
        stop_ = true;
        curl_.multi_wakeup(multi_);
        worker_.join();
        curl_.multi_cleanup(multi_);
    }

    void Send(Ticket ticket, HttpRequest request) override {
        {
            std::lock_guard lock(mutex_);
            queued_.push_back({ticket, std::move(request), {}, nullptr, false});
        }
        // A wake-up sent while the worker is not polling makes its next poll return at once, so
        // the request does not wait out the timeout.
        curl_.multi_wakeup(multi_);
    }

    std::vector<Done> TakeAnswers() override {
        std::lock_guard lock(mutex_);
        std::vector<Done> out(std::make_move_iterator(done_.begin()), std::make_move_iterator(done_.end()));
        done_.clear();
        return out;
    }

private:
    void Start(std::unique_ptr<Transfer> t) {
        CURL* easy = curl_.easy_init();
        // The callbacks keep this address. It stays valid when the unique_ptr moves into running_,
        // as only the pointer moves.
        Transfer* raw = t.get();
        curl_.easy_setopt(easy, CURLOPT_URL, raw->request.url.c_str());
        curl_.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect is not followed; its 3xx status is reported as the answer.
        curl_.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps libcurl from using signals for timeouts, which do not mix with threads.
        curl_.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, CONNECT_TIMEOUT_MS);
        curl_.easy_setopt(easy, CURLOPT_TIMEOUT_MS, TOTAL_TIMEOUT_MS);
        curl_.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_.easy_setopt(easy, CURLOPT_WRITEDATA, raw);
        curl_.easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_.easy_setopt(easy, CURLOPT_HEADERDATA, raw);
        curl_.easy_setopt(easy, CURLOPT_PRIVATE, raw);
        curl_.easy_setopt(easy, CURLOPT_CUSTOMREQUEST, raw->request.method.c_str());
        raw->headers = curl_.slist_append(raw->headers, "Accept: application/json");
        if (!raw->request.token.empty())
            raw->headers = curl_.slist_append(raw->headers, ("Authorization: Bearer " + raw->request.token).c_str());
        if (raw->request.method != "GET") {
            raw->headers = curl_.slist_append(raw->headers, "Content-Type: application/json");
            // The size has to be set before the body, because COPYPOSTFIELDS copies that many
            // bytes, or up to the first zero byte when no size is known.
            curl_.easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(raw->request.body.size()));
            curl_.easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, raw->request.body.c_str());
        }
        curl_.easy_setopt(easy, CURLOPT_HTTPHEADER, raw->headers);
        curl_.multi_add_handle(multi_, easy);
        running_[easy] = std::move(t);
    }

    void Finish(CURL* easy, CURLcode code) {
        auto it = running_.find(easy);
        std::unique_ptr<Transfer> t = std::move(it->second);
        running_.erase(it);
        long status = 0;
        curl_.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // Status 0 means no HTTP response arrived. A 404 or 500 is an answer like any other and
        // takes the other branch.
        if (code != CURLE_OK || status == 0) {
            t->answer = Unreachable(t->tooLarge ? "the answer was too large" : curl_.easy_strerror(code));
        } else {
            t->answer.status = static_cast<int>(status);
        }
        // The handle leaves the multi before it is freed, and the header list goes last because
        // the handle refers to it.
        curl_.multi_remove_handle(multi_, easy);
        curl_.easy_cleanup(easy);
        curl_.slist_free_all(t->headers);
        {
            std::lock_guard lock(mutex_);
            done_.push_back({t->ticket, std::move(t->answer)});
        }
        // Runs on the worker thread with the lock released, so that taking the answers from within
        // it would not deadlock.
        if (wake_) wake_();
    }

    void Work() {
        while (!stop_) {
            std::deque<Transfer> starting;
            {
                std::lock_guard lock(mutex_);
                // Swapping empties the queue in one short step, so Send is not held up while
                // handles are set up.
                starting.swap(queued_);
            }
            for (Transfer& t : starting) Start(std::make_unique<Transfer>(std::move(t)));
            int still = 0;
            curl_.multi_perform(multi_, &still);
            // Finish takes the handle and the result by value, since removing the handle makes msg
            // invalid.
            while (CURLMsg* msg = curl_.multi_info_read(multi_, &still))
                if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
            // Sleeps for up to a second, less when a socket is ready, a libcurl timer is due or a
            // wake-up comes.
            curl_.multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Transfers still running at shutdown are dropped without an answer.
        for (auto& [easy, t] : running_) {
            curl_.multi_remove_handle(multi_, easy);
            curl_.easy_cleanup(easy);
            curl_.slist_free_all(t->headers);
        }
        running_.clear();
    }

    const CurlLibrary& curl_;
    CURLM* multi_ = nullptr;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::deque<Transfer> queued_;
    std::vector<Done> done_;
    std::map<CURL*, std::unique_ptr<Transfer>> running_;  // the worker's own
};

}  // namespace

std::unique_ptr<HttpTransport> MakeCurlTransport() {
    std::string error;
    const CurlLibrary* curl = CurlLibrary::Load(error);
    if (!curl) {
        Log::Warn("No network client: " + error);
        return nullptr;
    }
    // The table is static in Load, so the reference the transport keeps stays valid.
    return std::make_unique<CurlTransport>(*curl);
}

}  // namespace plat

#else

namespace plat {
std::unique_ptr<HttpTransport> MakeCurlTransport() { return nullptr; }
}  // namespace plat

#endif
