/* A stand-in for the NDK's <jni.h>, for the compile check in android/check.sh only: the JNI
 * types and the JNIEnv calls the game makes, with the signatures Java's native interface gives
 * them. A call the game starts to use must be added here with its documented signature. */
#pragma once

#include <stdint.h>

typedef int32_t jint;
typedef uint8_t jboolean;

#ifdef __cplusplus

class _jobject {};
class _jclass : public _jobject {};
typedef _jobject* jobject;
typedef _jclass* jclass;
struct _jmethodID;
typedef struct _jmethodID* jmethodID;

struct _JNIEnv {
    jclass GetObjectClass(jobject obj);
    jmethodID GetMethodID(jclass clazz, const char* name, const char* sig);
    jobject CallObjectMethod(jobject obj, jmethodID methodID, ...);
    jint CallIntMethod(jobject obj, jmethodID methodID, ...);
    jboolean ExceptionCheck();
    void ExceptionClear();
    jint PushLocalFrame(jint capacity);
    jobject PopLocalFrame(jobject result);
    void DeleteLocalRef(jobject localRef);
};
typedef _JNIEnv JNIEnv;

#else
#error "the stand-in <jni.h> covers C++ only"
#endif
