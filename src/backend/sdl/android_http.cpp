/*
 * Hands game-service requests to Java over JNI and queues the answers until the frame loop
 * collects them. Send passes a ticket along with each request, and Java gives the same ticket back
 * to the native callback, which is how an answer finds its request. The queue and the wake
 * function are process-wide and guarded by one mutex, since the callback has no transport object
 * to work with.
 */
#include "backend/sdl/android_http.h"

#ifdef __ANDROID__
#include <jni.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "backend/sdl/java_call.h"
#include "sys/http.h"
#include "sys/log.h"

namespace plat::sdl {
namespace {

// The signature must match the Java method exactly: J is the ticket as a long, then four strings,
// returning void.
constexpr java::Method SEND{"com/zorbatin/game/GamesHttp", "send",
                            "(JLjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", 1};

// Answers land on Java's threads; the frame loop takes them.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}
std::vector<HttpTransport::Done>& Arrived() {
    static std::vector<HttpTransport::Done> arrived;
    return arrived;
}
std::function<void()>& WakeOnArrival() {
    static std::function<void()> wake;
    return wake;
}

// A null Java string, or one whose characters cannot be obtained, becomes an empty string.
std::string Text(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return {};
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

class AndroidHttp : public HttpTransport {
public:
    void Send(Ticket ticket, HttpRequest request) override {
        {
            std::lock_guard lock(Lock());
            WakeOnArrival() = wake_;
        }
        java::Calls calls;
        calls.StaticVoid(SEND, static_cast<jlong>(ticket), calls.String(request.method), calls.String(request.url),
                         calls.String(request.token), calls.String(request.body));
        if (!calls.Ok()) {
            Log::Warn("The game service cannot be reached through Java: " + calls.Error());
            std::lock_guard lock(Lock());
            // The failure joins the same queue as real answers, so the ticket is still answered,
            // at the next TakeAnswers.
            Arrived().push_back({ticket, Unreachable(calls.Error())});
        }
    }

    std::vector<Done> TakeAnswers() override {
        std::lock_guard lock(Lock());
        // Swapping in an empty list hands over each answer once and keeps the lock brief.
        return std::exchange(Arrived(), {});
    }
};

}  // namespace

void UseAndroidHttp() {
    UseTransportFactory([] { return std::make_unique<AndroidHttp>(); });
}

}  // namespace plat::sdl

// Java binds to this function by its name, which spells out package, class and method; renaming
// any of them breaks the link.
extern "C" JNIEXPORT void JNICALL Java_com_zorbatin_game_GamesHttp_answered(JNIEnv* env, jclass, jlong ticket,
                                                                            jint status, jstring body, jstring error,
                                                                            jdouble retryAfter) {
    plat::HttpAnswer answer;
    answer.status = static_cast<int>(status);
    answer.body = plat::sdl::Text(env, body);
    answer.error = plat::sdl::Text(env, error);
    answer.retryAfter = static_cast<double>(retryAfter);
    std::function<void()> wake;
    {
        std::lock_guard lock(plat::sdl::Lock());
        plat::sdl::Arrived().push_back({static_cast<plat::HttpTransport::Ticket>(ticket), std::move(answer)});
        wake = plat::sdl::WakeOnArrival();
    }
    // Called on a copy after the lock is released, because a wake that took this non-recursive
    // mutex would deadlock.
    if (wake) wake();
}

#else

namespace plat::sdl {
void UseAndroidHttp() {}
}  // namespace plat::sdl

#endif
