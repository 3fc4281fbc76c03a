// Built with the engine's include path, this must fail: the engine cannot see the game.
#include "core/guess_manager.h"
