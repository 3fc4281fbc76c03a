#pragma once

#include "rules/difficulty.h"
