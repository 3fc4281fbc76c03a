#pragma once

#include "rules/symbols.h"
