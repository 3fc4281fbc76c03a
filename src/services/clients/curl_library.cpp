/*
 * Loads libcurl at run time and fills a table of function pointers from it. Load does this once
 * even when several threads ask at the same time, and a failure is remembered, not retried. The
 * library is never closed, because the pointers lead into its code.
 */
#ifdef ZB_CURL

#include "services/clients/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace plat {
namespace {

template <class F>
bool Resolve(void* library, const char* name, F& out) {
    // F is deduced from the member passed in, so the compiler cannot tell when a name is paired
    // with the wrong member.
    out = reinterpret_cast<F>(dlsym(library, name));
    return out != nullptr;
}

bool ResolveAll(void* library, CurlLibrary& c) {
    // Stops at the first name not found and leaves the later pointers null, so the table may be
    // used only when this returns true.
    return Resolve(library, "curl_global_init", c.global_init) && Resolve(library, "curl_easy_init", c.easy_init) &&
           Resolve(library, "curl_easy_setopt", c.easy_setopt) &&
           Resolve(library, "curl_easy_getinfo", c.easy_getinfo) &&
           Resolve(library, "curl_easy_strerror", c.easy_strerror) &&
           Resolve(library, "curl_easy_cleanup", c.easy_cleanup) &&
           Resolve(library, "curl_slist_append", c.slist_append) &&
           Resolve(library, "curl_slist_free_all", c.slist_free_all) &&
           Resolve(library, "curl_multi_init", c.multi_init) &&
           Resolve(library, "curl_multi_add_handle", c.multi_add_handle) &&
           Resolve(library, "curl_multi_remove_handle", c.multi_remove_handle) &&
           Resolve(library, "curl_multi_perform", c.multi_perform) &&
           Resolve(library, "curl_multi_info_read", c.multi_info_read) &&
           Resolve(library, "curl_multi_poll", c.multi_poll) && Resolve(library, "curl_multi_wakeup", c.multi_wakeup) &&
           Resolve(library, "curl_multi_cleanup", c.multi_cleanup);
}

}  // namespace

const CurlLibrary* CurlLibrary::Load(std::string& error) {
    static CurlLibrary curl;
    static bool loaded = false;
    static std::string failure;
    static std::once_flag once;
    std::call_once(once, [] {
        // The soname of the ABI these headers describe (the same on every flavour Debian ships).
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            // dlerror may return null, from which a std::string cannot be built.
            failure = why ? why : "libcurl.so.4 could not be loaded";
            return;
        }
        loaded = ResolveAll(library, curl);
        if (!loaded) failure = "libcurl.so.4 lacks a call this game makes (too old a version?)";
    });
    // On success the caller's string is left as it was.
    if (!loaded) error = failure;
    return loaded ? &curl : nullptr;
}

}  // namespace plat

#endif
