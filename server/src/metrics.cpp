/*
 * Counts answered requests and renders the counters as Prometheus text. Request files each
 * duration in a single bucket, and Text adds the buckets up because the format wants cumulative
 * counts. Both hold the same mutex, so the buckets, sum and count in one output belong together.
 */
#include "metrics.h"

#include <sstream>

namespace zs {

void Metrics::Request(const std::string& route, int status, double seconds) {
    const std::lock_guard lock(mutex_);
    ++requests_[{route, status}];
    // Bounds are inclusive, as `le` requires: 0.003 s and 0.005 s both stop at index 3, while 2 s
    // passes all ten bounds into the extra last slot.
    std::size_t b = 0;
    while (b < BOUNDS.size() && seconds > BOUNDS[b]) ++b;
    ++buckets_[b];
    secondsSum_ += seconds;
    ++count_;
}

std::string Metrics::Text() const {
    const std::lock_guard lock(mutex_);
    std::ostringstream out;
    out << "# HELP zorbatin_requests_total Requests answered, by route and status.\n"
           "# TYPE zorbatin_requests_total counter\n";
    for (const auto& [key, n] : requests_)
        out << "zorbatin_requests_total{route=\"" << key.first << "\",status=\"" << key.second << "\"} " << n << "\n";
    out << "# HELP zorbatin_request_seconds Time from a parsed request to its answer.\n"
           "# TYPE zorbatin_request_seconds histogram\n";
    std::uint64_t cumulative = 0;
    for (std::size_t b = 0; b < BOUNDS.size(); ++b) {
        cumulative += buckets_[b];
        out << "zorbatin_request_seconds_bucket{le=\"" << BOUNDS[b] << "\"} " << cumulative << "\n";
    }
    // The last slot is not in `cumulative`; count_ includes it, being raised once per filed
    // duration.
    out << "zorbatin_request_seconds_bucket{le=\"+Inf\"} " << count_ << "\n"
        << "zorbatin_request_seconds_sum " << secondsSum_ << "\n"
        << "zorbatin_request_seconds_count " << count_ << "\n"
        << "# HELP zorbatin_database_errors_total Requests answered 503 because the database failed.\n"
           "# TYPE zorbatin_database_errors_total counter\n"
        << "zorbatin_database_errors_total " << databaseErrors_.load() << "\n"
        << "# HELP zorbatin_rate_limited_total Requests answered 429.\n"
           "# TYPE zorbatin_rate_limited_total counter\n"
        << "zorbatin_rate_limited_total " << rateLimited_.load() << "\n";
    return out.str();
}

}  // namespace zs
