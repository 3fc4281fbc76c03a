// Built with the engine's include path, this must fail: the engine cannot see a backend.
#include "backend/sdl/backend.h"
