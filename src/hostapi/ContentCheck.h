#pragma once
// The content checker as the program runs it (--check-content).

#include "check/ContentChecker.h"
