#pragma once

// Calls into Android's Java classes through JNI, for what SDL 2 has no call of its own.
#ifdef __ANDROID__
#include <jni.h>

#include <string>

namespace plat::sdl::java {

// A Java method the game calls: the class that declares it, its name, its JNI signature and
// the first API level that has it. android/check/java-methods.txt lists every one, and the
// check holds the level here to be no lower than that list's. On an older Android the call is
// not made, as if the method were missing.
// Passed by value: a reference cannot come before a variadic call's arguments.
struct Method {
    const char* owner;
    const char* name;
    const char* signature;
    int api;
};

// One group of calls on SDL's thread, in a local frame of its own. After the first failure
// (a null target, a method the phone lacks, a Java exception) the rest are skipped and return
// null, so a chain of calls needs one check at its end.
class Calls {
public:
    Calls();
    ~Calls();
    Calls(const Calls&) = delete;
    Calls& operator=(const Calls&) = delete;

    bool Ok() const { return error_.empty(); }
    // What failed first: the call and the exception's text.
    const std::string& Error() const { return error_; }
    jobject Activity();
    jstring String(const std::string& text);
    // target.method(...), by its return type.
    jobject Object(jobject target, Method method, ...);
    int Int(jobject target, Method method, ...);
    bool Bool(jobject target, Method method, ...);
    void Void(jobject target, Method method, ...);
    // new owner(...) for a method named "<init>", and owner.method(...) for a static one.
    jobject New(Method constructor, ...);
    jobject Static(Method method, ...);
    void StaticVoid(Method method, ...);

private:
    // False, with the error set, after a failure or below the method's API level.
    bool Usable(const Method& method);
    jmethodID Find(jobject target, const Method& method);
    jclass Class(const Method& method);
    bool Failed(const char* call);

    JNIEnv* env_ = nullptr;
    int api_ = 0;
    std::string error_;
};

}  // namespace plat::sdl::java
#endif
