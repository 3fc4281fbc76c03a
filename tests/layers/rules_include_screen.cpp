// Built with the rules' include path, this must fail: the rules cannot see the screens.
#include "flow/page_manager.h"
