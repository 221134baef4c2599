// MakeSharedHelper lives with the core helpers; this header only forwards to it.
#pragma once

#include "velmora/core/MakeSharedHelper.h"
