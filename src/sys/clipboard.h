#pragma once

#include <functional>
#include <string>

#include "sys/fresh_start.h"

namespace plat {

// The system clipboard. The backend installs the writer (SDL's clipboard, the browser's);
// without one, as headless, the text is only kept, so tests and the state dump can read it.
class Clipboard {
public:
    using Writer = std::function<bool(const std::string& text)>;
    static void SetWriter(Writer writer);

    // How an offer to share ended. A browser answers later than the call that asked it;
    // Android's sheet never tells whether the player shared, only that it opened.
    enum class Shared { Copied, SheetShared, SheetClosed, Refused, SheetOpened };
    using Done = std::function<void(Shared)>;
    // Offers the text to the system's share sheet, else copies it; `done` hears the outcome,
    // now or later. The backend installs the sharer; without one the text is copied.
    using Sharer = std::function<void(const std::string& text, Done done)>;
    static void SetSharer(Sharer sharer);
    static void Share(const std::string& text, Done done);
    // False when a writer is installed and refused the text; the text is kept either way.
    static bool SetText(const std::string& text);
    // The last text given to SetText in this run, empty before the first.
    static const std::string& LastText();
    static void Reset();

private:
    static inline const bool freshStart_ = FreshStart::Register(&Reset);
};

}  // namespace plat
