#include "flow/save_notice.h"

#include "platform/element.h"
#include "platform/prefs.h"

std::string SaveNotice::Text() {
    const std::string& why = plat::PrefStore::Current().WhyNotSaved();
    return why.empty() ? std::string() : PREFIX + why + ".";
}

void SaveNotice::Awake() { GetElement().SetText(Text()); }
