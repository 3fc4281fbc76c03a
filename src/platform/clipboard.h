#pragma once

#include <functional>
#include <string>

#include "platform/fresh_start.h"

namespace plat {

// The system clipboard. The backend installs the writer (SDL's clipboard, the browser's);
// without one, as headless, the text is only kept, so tests and the state dump can read it.
class Clipboard {
public:
    using Writer = std::function<bool(const std::string& text)>;
    static void SetWriter(Writer writer);
    // False when a writer is installed and refused the text; the text is kept either way.
    static bool SetText(const std::string& text);
    // The last text given to SetText in this run, empty before the first.
    static const std::string& LastText();
    static void Reset();

private:
    static inline const bool freshStart_ = FreshStart::Register(&Reset);
};

}  // namespace plat
