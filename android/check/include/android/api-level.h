/* A stand-in for the NDK's <android/api-level.h>, for the compile check in android/check.sh
 * only: clang sets __ANDROID_API__ from the target (android21); the NDK's header adds the
 * level that stands for a build without one. */
#pragma once

#define __ANDROID_API_FUTURE__ 10000
#ifndef __ANDROID_API__
#define __ANDROID_API__ __ANDROID_API_FUTURE__
#endif
