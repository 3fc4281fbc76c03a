/* A stand-in for bionic's <xlocale.h>, for the compile check in android/check.sh only: libc++
 * 19 includes it on Android for locale_t, which glibc's <locale.h> (standing in for bionic's
 * C headers there) declares. */
#pragma once

#include <locale.h>
