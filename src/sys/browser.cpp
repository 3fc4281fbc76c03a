#include "sys/browser.h"

#include "sys/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A new tab that cannot reach back into the game's page. With noopener the browser tells
// nothing back, not even when a blocker refused the tab.
EM_JS(void, ZbOpenInNewTab, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });
#endif

namespace plat {
namespace {
Browser::Opener& Slot() {
#ifdef __EMSCRIPTEN__
    static Browser::Opener opener = [](const std::string& url) {
        ZbOpenInNewTab(url.c_str());
        return true;
    };
#else
    static Browser::Opener opener;
#endif
    return opener;
}
}  // namespace

void Browser::SetOpener(Opener opener) { Slot() = std::move(opener); }

bool Browser::AllowedURL(const std::string& url) {
    const bool scheme = url.starts_with("https://") || url.starts_with("http://");
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return scheme;
}

bool Browser::OpenURL(const std::string& url) {
    if (!AllowedURL(url)) {
        Log::Warn("Refused to open '" + url + "': not an http(s) address");
        return false;
    }
    Log::Write("Opening " + url);
    return Slot() ? Slot()(url) : false;
}

}  // namespace plat
