#include "backend/sdl/safe_area.h"

#ifdef __ANDROID__
#include <SDL_system.h>
#include <jni.h>

#include <set>
#include <string>

#include "sys/log.h"
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The page's safe-area insets (CSS env(safe-area-inset-*), the notch and the home bar) in
// canvas pixels; edge 0 to 3 is left, top, right, bottom. web/pre.js measures them.
EM_JS(int, ZbSafeInset, (int edge), { return Module['zbSafeInset'] ? Module['zbSafeInset'](edge) : 0; });
#endif

namespace plat::sdl {

#ifdef __ANDROID__
namespace {

// Android 9 is the first to describe a display cut-out.
constexpr int FIRST_CUTOUT_API = 28;
// Enough local references for the chain below; all go when the frame is popped.
constexpr jint LOCAL_FRAME = 16;

// The pending exception's text (its toString()), cleared; the insets are read every frame for
// a while, so each different text is logged once.
void LogException(JNIEnv* env, const char* call) {
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "an exception";
    if (thrown) {
        jmethodID toString = env->GetMethodID(env->GetObjectClass(thrown), "toString", "()Ljava/lang/String;");
        auto* described = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
        if (env->ExceptionCheck())
            env->ExceptionClear();
        else if (described) {
            if (const char* chars = env->GetStringUTFChars(described, nullptr)) {
                text = chars;
                env->ReleaseStringUTFChars(described, chars);
            }
        }
    }
    static std::set<std::string> logged;
    const std::string line = std::string("Cut-out insets: ") + call + " threw " + text;
    if (logged.size() < 32 && logged.insert(line).second) Log::Warn(line);
}

// A method of target's class; null, with the Java exception logged and cleared, where there is none.
jmethodID Method(JNIEnv* env, jobject target, const char* name, const char* signature) {
    jclass type = env->GetObjectClass(target);
    jmethodID method = env->GetMethodID(type, name, signature);
    if (env->ExceptionCheck()) {
        LogException(env, name);
        return nullptr;
    }
    return method;
}

// target.name(), an object getter; null where the target, the method or the result is missing.
jobject Get(JNIEnv* env, jobject target, const char* name, const char* signature) {
    if (!target) return nullptr;
    jmethodID method = Method(env, target, name, signature);
    if (!method) return nullptr;
    jobject result = env->CallObjectMethod(target, method);
    if (env->ExceptionCheck()) {
        LogException(env, name);
        return nullptr;
    }
    return result;
}

int GetInt(JNIEnv* env, jobject target, const char* name) {
    jmethodID method = Method(env, target, name, "()I");
    if (!method) return 0;
    const jint value = env->CallIntMethod(target, method);
    if (env->ExceptionCheck()) {
        LogException(env, name);
        return 0;
    }
    return value > 0 ? static_cast<int>(value) : 0;
}

// The first reading, and each that differs from the last logged, so a first run on a phone
// shows what the game saw at start and after a turn.
void LogReading(int api, const char* missing, const SafeInsets& safe) {
    static bool logged = false;
    static std::string last;
    std::string line = "Cut-out insets (Android API " + std::to_string(api) + "): ";
    if (missing)
        line += std::string("none, no ") + missing;
    else
        line += "left " + std::to_string(safe.left) + ", top " + std::to_string(safe.top) + ", right " +
                std::to_string(safe.right) + ", bottom " + std::to_string(safe.bottom);
    if (logged && line == last) return;
    logged = true;
    last = line;
    Log::Write(line);
}

}  // namespace

SafeInsets ReadSafeInsets() {
    const int api = SDL_GetAndroidSDKVersion();
    if (api < FIRST_CUTOUT_API) return {};
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!env || env->PushLocalFrame(LOCAL_FRAME) != 0) return {};
    // activity.getWindow().getDecorView().getRootWindowInsets().getDisplayCutout(): null
    // before the window is laid out, and where the window does not reach a cut-out.
    auto* activity = static_cast<jobject>(SDL_AndroidGetActivity());
    jobject window = Get(env, activity, "getWindow", "()Landroid/view/Window;");
    jobject decor = Get(env, window, "getDecorView", "()Landroid/view/View;");
    jobject insets = Get(env, decor, "getRootWindowInsets", "()Landroid/view/WindowInsets;");
    jobject cutout = Get(env, insets, "getDisplayCutout", "()Landroid/view/DisplayCutout;");
    SafeInsets safe;
    if (cutout) {
        safe.left = GetInt(env, cutout, "getSafeInsetLeft");
        safe.top = GetInt(env, cutout, "getSafeInsetTop");
        safe.right = GetInt(env, cutout, "getSafeInsetRight");
        safe.bottom = GetInt(env, cutout, "getSafeInsetBottom");
    }
    const char* missing = !activity ? "activity"
                          : !window ? "window"
                          : !decor  ? "decor view"
                          : !insets ? "window insets yet"
                          : !cutout ? "cut-out in the window"
                                    : nullptr;
    LogReading(api, missing, safe);
    env->PopLocalFrame(nullptr);
    return safe;
}

#elif defined(__EMSCRIPTEN__)

SafeInsets ReadSafeInsets() { return {ZbSafeInset(0), ZbSafeInset(1), ZbSafeInset(2), ZbSafeInset(3)}; }

#else

SafeInsets ReadSafeInsets() { return {}; }

#endif

}  // namespace plat::sdl
