/*
 * Makes JNI calls that report failure through one stored error instead of a pending Java
 * exception. A call passes Usable, looks up its method id, runs with the caller's variadic
 * arguments and ends in Failed, which clears what was thrown and keeps its text. Once error_ is
 * set, Usable turns later calls away before they reach JNI. Objects handed out are local
 * references in the frame the constructor pushed, so they must not be used after the Calls object
 * is gone.
 */
#include "backend/sdl/java_call.h"

#ifdef __ANDROID__
#include <SDL_system.h>

#include <cstdarg>

namespace plat::sdl::java {
namespace {

// Enough local references for any group of calls here; all go when the frame is popped.
constexpr jint LOCAL_FRAME = 32;
// Failed uses the name and signature directly with JNI; going through Object would lead back into
// Failed.
constexpr java::Method TO_STRING{"java/lang/Object", "toString", "()Ljava/lang/String;", 1};

}  // namespace

Calls::Calls() : api_(SDL_GetAndroidSDKVersion()) {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    // A failed push leaves an exception pending, which must be cleared. env_ stays null then, but
    // error_ is set, so the Ok checks keep the other methods from using it.
    if (!env || env->PushLocalFrame(LOCAL_FRAME) != 0) {
        if (env) env->ExceptionClear();
        error_ = "no Java environment";
        return;
    }
    env_ = env;
}

Calls::~Calls() {
    // Popped only if the push succeeded, or a frame belonging to someone else would go.
    if (env_) env_->PopLocalFrame(nullptr);
}

bool Calls::Failed(const char* call) {
    if (!env_->ExceptionCheck()) return false;
    jthrowable thrown = env_->ExceptionOccurred();
    // Cleared before the lookups below, since JNI allows hardly any calls while an exception is
    // pending.
    env_->ExceptionClear();
    std::string text = "an exception";
    jclass type = thrown ? env_->GetObjectClass(thrown) : nullptr;
    jmethodID toString = type ? env_->GetMethodID(type, TO_STRING.name, TO_STRING.signature) : nullptr;
    auto* described = toString ? static_cast<jstring>(env_->CallObjectMethod(thrown, toString)) : nullptr;
    // Describing the exception can throw as well; that second one is dropped and the text stays
    // "an exception".
    if (env_->ExceptionCheck()) {
        env_->ExceptionClear();
    } else if (described) {
        if (const char* chars = env_->GetStringUTFChars(described, nullptr)) {
            text = chars;
            env_->ReleaseStringUTFChars(described, chars);
        }
    }
    // Only the first failure is kept, as later ones tend to follow from it.
    if (error_.empty()) error_ = std::string(call) + " threw " + text;
    return true;
}

jobject Calls::Activity() {
    if (!Ok()) return nullptr;
    auto* activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (!activity) error_ = "no activity";
    return activity;
}

jstring Calls::String(const std::string& text) {
    if (!Ok()) return nullptr;
    // The text is passed as a C string, so it ends at the first zero byte.
    jstring s = env_->NewStringUTF(text.c_str());
    return Failed("NewStringUTF") ? nullptr : s;
}

jclass Calls::Class(const Method& method) {
    jclass type = env_->FindClass(method.owner);
    return Failed(method.owner) ? nullptr : type;
}

bool Calls::Usable(const Method& method) {
    if (!Ok()) return false;
    // A method with level 30 on a phone at 29 stops here, with an error that it needs Android API
    // 30.
    if (api_ >= method.api) return true;
    error_ = std::string(method.name) + " needs Android API " + std::to_string(method.api);
    return false;
}

jmethodID Calls::Find(jobject target, const Method& method) {
    if (!Usable(method)) return nullptr;
    if (!target) {
        error_ = std::string("no object for ") + method.name;
        return nullptr;
    }
    // Looked up on the target's own class, which also finds inherited methods, so owner plays no
    // part here. A missing method shows as a pending exception, which Failed turns into the error.
    jmethodID id = env_->GetMethodID(env_->GetObjectClass(target), method.name, method.signature);
    return Failed(method.name) ? nullptr : id;
}

jobject Calls::Object(jobject target, Method method, ...) {
    jmethodID id = Find(target, method);
    if (!id) return nullptr;
    va_list args;
    va_start(args, method);
    jobject result = env_->CallObjectMethodV(target, id, args);
    va_end(args);
    // Checked right after the call, as a pending exception would spoil the next JNI call. A null
    // result without an exception is not an error here, but passing it on as a target is.
    return Failed(method.name) ? nullptr : result;
}

int Calls::Int(jobject target, Method method, ...) {
    jmethodID id = Find(target, method);
    // 0 is also a valid result, so only Ok tells a failure from a real 0; Bool's false is alike.
    if (!id) return 0;
    va_list args;
    va_start(args, method);
    const jint result = env_->CallIntMethodV(target, id, args);
    va_end(args);
    return Failed(method.name) ? 0 : static_cast<int>(result);
}

bool Calls::Bool(jobject target, Method method, ...) {
    jmethodID id = Find(target, method);
    if (!id) return false;
    va_list args;
    va_start(args, method);
    const jboolean result = env_->CallBooleanMethodV(target, id, args);
    va_end(args);
    return !Failed(method.name) && result == JNI_TRUE;
}

void Calls::Void(jobject target, Method method, ...) {
    jmethodID id = Find(target, method);
    if (!id) return;
    va_list args;
    va_start(args, method);
    env_->CallVoidMethodV(target, id, args);
    va_end(args);
    // The answer is not needed, but the call is: it clears the exception and records the error.
    Failed(method.name);
}

// With no target to ask, the class is found by name from owner, as in Static and StaticVoid. JNI
// treats a constructor as a method returning void, so its signature ends in V.
jobject Calls::New(Method constructor, ...) {
    if (!Usable(constructor)) return nullptr;
    jclass type = Class(constructor);
    if (!type) return nullptr;
    jmethodID id = env_->GetMethodID(type, constructor.name, constructor.signature);
    if (Failed(constructor.name)) return nullptr;
    va_list args;
    va_start(args, constructor);
    jobject result = env_->NewObjectV(type, id, args);
    va_end(args);
    return Failed(constructor.owner) ? nullptr : result;
}

jobject Calls::Static(Method method, ...) {
    if (!Usable(method)) return nullptr;
    jclass type = Class(method);
    if (!type) return nullptr;
    jmethodID id = env_->GetStaticMethodID(type, method.name, method.signature);
    if (Failed(method.name)) return nullptr;
    va_list args;
    va_start(args, method);
    jobject result = env_->CallStaticObjectMethodV(type, id, args);
    va_end(args);
    return Failed(method.name) ? nullptr : result;
}

void Calls::StaticVoid(Method method, ...) {
    if (!Usable(method)) return;
    jclass type = Class(method);
    if (!type) return;
    jmethodID id = env_->GetStaticMethodID(type, method.name, method.signature);
    if (Failed(method.name)) return;
    va_list args;
    va_start(args, method);
    env_->CallStaticVoidMethodV(type, id, args);
    va_end(args);
    Failed(method.name);
}

}  // namespace plat::sdl::java
#endif
