#pragma once

#include <functional>
#include <string>

namespace plat {

// Opens a web page in the system browser. Only http and https addresses are passed on.
class Browser {
public:
    using Opener = std::function<bool(const std::string& url)>;
    static void SetOpener(Opener opener);
    static bool OpenURL(const std::string& url);
    static bool AllowedURL(const std::string& url);
};

}  // namespace plat
