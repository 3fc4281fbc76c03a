/*
 * Hands an address to the installed opener only if it passes the check.
 */
#include "platform/browser.h"

#include "platform/log.h"

namespace plat {
namespace {
Browser::Opener& Slot() {
    static Browser::Opener opener;
    return opener;
}
}  // namespace

void Browser::SetOpener(Opener opener) { Slot() = std::move(opener); }

bool Browser::AllowedURL(const std::string& url) {
    const bool scheme = url.starts_with("https://") || url.starts_with("http://");
    // Reading bytes as unsigned lets UTF-8 bytes from 0x80 up pass; as negative chars they would
    // be refused.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return scheme;
}

bool Browser::OpenURL(const std::string& url) {
    if (!AllowedURL(url)) {
        Log::Write("Refused to open '" + url + "': not an http(s) address");
        return false;
    }
    Log::Write("Opening " + url);
    // With no opener installed the result is false.
    return Slot() ? Slot()(url) : false;
}

}  // namespace plat
