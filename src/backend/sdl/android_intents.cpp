#include "backend/sdl/android_intents.h"

#ifdef __ANDROID__
#include <SDL_system.h>

#include "backend/sdl/java_call.h"

namespace plat::sdl {
namespace {

constexpr java::Method NEW_INTENT{"android/content/Intent", "<init>", "(Ljava/lang/String;)V", 1};
constexpr java::Method SET_TYPE{"android/content/Intent", "setType", "(Ljava/lang/String;)Landroid/content/Intent;", 1};
constexpr java::Method PUT_EXTRA{"android/content/Intent", "putExtra",
                                 "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;", 1};
constexpr java::Method CREATE_CHOOSER{"android/content/Intent", "createChooser",
                                      "(Landroid/content/Intent;Ljava/lang/CharSequence;)Landroid/content/Intent;", 1};
constexpr java::Method START_ACTIVITY{"android/app/Activity", "startActivity", "(Landroid/content/Intent;)V", 1};
constexpr java::Method MOVE_TASK_TO_BACK{"android/app/Activity", "moveTaskToBack", "(Z)Z", 1};
// From Android 12 the system's own back on a root activity moves its task back; before, it
// finishes the activity, which ends the game.
constexpr int FIRST_BACK_KEEPS_TASK_API = 31;

}  // namespace

bool OpenShareSheet(const std::string& text, std::string& why) {
    java::Calls java;
    // Intent.ACTION_SEND and Intent.EXTRA_TEXT, whose values are fixed by the platform.
    jobject send = java.New(NEW_INTENT, java.String("android.intent.action.SEND"));
    java.Object(send, SET_TYPE, java.String("text/plain"));
    java.Object(send, PUT_EXTRA, java.String("android.intent.extra.TEXT"), java.String(text));
    jobject chooser = java.Static(CREATE_CHOOSER, send, static_cast<jobject>(nullptr));
    java.Void(java.Activity(), START_ACTIVITY, chooser);
    why = java.Error();
    return java.Ok();
}

bool MoveTaskToBack(std::string& why) {
    if (SDL_GetAndroidSDKVersion() >= FIRST_BACK_KEEPS_TASK_API) {
        // SDL's activity runs the system's own back, which also plays its animation.
        SDL_AndroidBackButton();
        return true;
    }
    java::Calls java;
    const bool moved = java.Bool(java.Activity(), MOVE_TASK_TO_BACK, JNI_TRUE);
    why = java.Ok() ? "the activity did not move" : java.Error();
    return moved;
}

}  // namespace plat::sdl
#endif
