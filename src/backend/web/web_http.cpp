/*
 * Sends requests through the browser's fetch and collects the outcomes for the program to take
 * later. ZbFetch parks each outcome in the page under its ticket and calls ZbFetchDone, which
 * copies it out, deletes the page's entry, queues the answer and wakes the frame loop. TakeAnswers
 * then empties that queue.
 */
#include "backend/web/web_http.h"

#include <emscripten.h>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "backend/web/web_page.h"
#include "sys/http.h"

namespace {

// clang-format off
// The answer stays in the page until the frame loop copies it out: no string crosses from
// JavaScript into the program's memory except into a buffer the program gave.
EM_JS(void, ZbFetch, (double ticket, const char* method, const char* url, const char* token, const char* body), {
    var m = UTF8ToString(method);
    var t = UTF8ToString(token);
    var headers = {"Accept" : "application/json"};
    if (t) headers["Authorization"] = "Bearer " + t;
    var init = {method : m, headers : headers, redirect : "error", cache : "no-store", credentials : "omit"};
    if (m !== "GET") {
        // Only here is a body set, as fetch rejects a GET that has one.
        headers["Content-Type"] = "application/json";
        init.body = UTF8ToString(body);
    }
    var timer = null;
    if (typeof AbortController !== "undefined") {
        var controller = new AbortController();
        init.signal = controller.signal;
        // The abort rejects the promise, so a timeout ends in the catch below as status 0 with an
        // error text. The timer runs until the body has been read, not just the headers.
        timer = setTimeout(
            function() { controller.abort(); }, 15000);
    }
    var answers = Module["zbAnswers"] = Module["zbAnswers"] || {};
    var done = function(status, text, error, retry) {
        if (timer) clearTimeout(timer);
        answers[ticket] = {status : status, text : text, error : error, retry : retry};
        Module["_ZbFetchDone"](ticket);
    };
    fetch(UTF8ToString(url), init)
        .then(function(r) {
            // A missing header or one holding a date parses to NaN and becomes -1; "120" gives
            // 120. An HTTP error such as 404 also comes this way, with its own status and body.
            var retry = parseFloat(r.headers.get("Retry-After"));
            return r.text().then(function(text) { done(r.status, text, "", isNaN(retry) ? -1 : retry); });
        })
        .catch(function(e) { done(0, "", String(e), -1); });
});
// These readers need the ticket's entry to exist, so they are valid only between done() and
// ZbAnswerForget.
EM_JS(int, ZbAnswerStatus, (double ticket), { return Module["zbAnswers"][ticket].status; });
EM_JS(double, ZbAnswerRetry, (double ticket), { return Module["zbAnswers"][ticket].retry; });
// which: 0 the body, 1 the error; the length in bytes, then the copy into the given buffer.
EM_JS(int, ZbAnswerLength, (double ticket, int which), {
    var a = Module["zbAnswers"][ticket];
    return lengthBytesUTF8(which ? a.error : a.text);
});
EM_JS(void, ZbAnswerCopy, (double ticket, int which, char* out, int size), {
    var a = Module["zbAnswers"][ticket];
    stringToUTF8(which ? a.error : a.text, out, size);
});
EM_JS(void, ZbAnswerForget, (double ticket), { delete Module["zbAnswers"][ticket]; });
EM_JS(int, ZbPageServerLength, (), { return lengthBytesUTF8(Module["zbGamesServer"] || ""); });
EM_JS(void, ZbPageServerCopy, (char* out, int size), { stringToUTF8(Module["zbGamesServer"] || "", out, size); });
// clang-format on

std::string AnswerText(double ticket, int which) {
    // One byte more than the text, for the zero stringToUTF8 writes at the end; pop_back then
    // takes it off.
    std::string out(static_cast<std::size_t>(ZbAnswerLength(ticket, which)) + 1, '\0');
    ZbAnswerCopy(ticket, which, out.data(), static_cast<int>(out.size()));
    out.pop_back();
    return out;
}

// One list shared by every Fetch, since ZbFetchDone is given a ticket and no transport object.
std::vector<plat::HttpTransport::Done>& Arrived() {
    static std::vector<plat::HttpTransport::Done> arrived;
    return arrived;
}

class Fetch : public plat::HttpTransport {
public:
    void Send(Ticket ticket, plat::HttpRequest request) override {
        // ZbFetch turns the strings it uses into JavaScript ones before it returns, so the request
        // may be destroyed while the fetch is still running. The ticket travels as a double, exact
        // up to 2^53.
        ZbFetch(static_cast<double>(ticket), request.method.c_str(), request.url.c_str(), request.token.c_str(),
                request.body.c_str());
    }
    // The exchange leaves an empty list behind, so an answer is handed out once.
    std::vector<Done> TakeAnswers() override { return std::exchange(Arrived(), {}); }
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void ZbFetchDone(double ticket) {
    plat::HttpAnswer answer;
    answer.status = ZbAnswerStatus(ticket);
    answer.body = AnswerText(ticket, 0);
    answer.error = AnswerText(ticket, 1);
    answer.retryAfter = ZbAnswerRetry(ticket);
    // Everything has been copied by now; without this the page would keep each answer's text for
    // as long as it is open.
    ZbAnswerForget(ticket);
    // Queued before the wake, so whoever the wake rouses finds the answer already there.
    Arrived().push_back({static_cast<plat::HttpTransport::Ticket>(ticket), std::move(answer)});
    if (const auto& wake = plat::NetworkWake()) wake();
    // The event the wake queues waits for a frame, which a page with nothing due does not run.
    plat::web::WakeForFrame();
}

namespace plat::web {

void UseFetch() {
    UseTransportFactory([] { return std::make_unique<Fetch>(); });
}

std::string PageGamesServer() {
    // With no server named the length is 0: the buffer holds just the ending zero and the result
    // is empty.
    std::string out(static_cast<std::size_t>(ZbPageServerLength()) + 1, '\0');
    ZbPageServerCopy(out.data(), static_cast<int>(out.size()));
    out.pop_back();
    return out;
}

}  // namespace plat::web
