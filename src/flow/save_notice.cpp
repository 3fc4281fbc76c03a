#include "flow/save_notice.h"

#include "engine/element.h"
#include "flow/page_manager.h"
#include "sys/prefs.h"

std::string SaveNotice::Text() {
    const std::string& why = plat::PrefStore::Current().WhyNotSaved();
    return why.empty() ? std::string() : PREFIX + why + ".";
}

void SaveNotice::Awake() { GetElement().SetText(Text()); }

void SaveNotice::Update() {
    const PageManager* pages = PageManager::Instance.TryGet();
    const bool game = pages && pages->gamePanel && pages->gamePanel->IsShown();
    const plat::Rect& want = game ? gameRect : topRect;
    if (!(GetElement().LocalRect() == want)) GetElement().SetRect(want);
}
