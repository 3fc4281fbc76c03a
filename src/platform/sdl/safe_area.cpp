#include "platform/sdl/safe_area.h"

#ifdef __ANDROID__
#include <SDL_system.h>
#include <jni.h>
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

// A method of target's class; null, with the Java exception cleared, where there is none.
jmethodID Method(JNIEnv* env, jobject target, const char* name, const char* signature) {
    jclass type = env->GetObjectClass(target);
    jmethodID method = env->GetMethodID(type, name, signature);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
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
        env->ExceptionClear();
        return nullptr;
    }
    return result;
}

int GetInt(JNIEnv* env, jobject target, const char* name) {
    jmethodID method = Method(env, target, name, "()I");
    if (!method) return 0;
    const jint value = env->CallIntMethod(target, method);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return 0;
    }
    return value > 0 ? static_cast<int>(value) : 0;
}

}  // namespace

SafeInsets ReadSafeInsets() {
    if (SDL_GetAndroidSDKVersion() < FIRST_CUTOUT_API) return {};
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
    env->PopLocalFrame(nullptr);
    return safe;
}

#elif defined(__EMSCRIPTEN__)

SafeInsets ReadSafeInsets() { return {ZbSafeInset(0), ZbSafeInset(1), ZbSafeInset(2), ZbSafeInset(3)}; }

#else

SafeInsets ReadSafeInsets() { return {}; }

#endif

}  // namespace plat::sdl
