// Built with the system layer's include path, this must fail: sys cannot see the engine.
#include "engine/scene.h"
