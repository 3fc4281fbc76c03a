// Built with the SDL backend's include path, this must fail: the backend cannot see the game.
#include "flow/page_manager.h"
