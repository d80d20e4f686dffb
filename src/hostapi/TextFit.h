#pragma once
// What --check-text-fit follows a run with: the text-fit watch of the screens and windows.

#include "check/TextFitWatch.h"

namespace hostapi {

using check::TextFitWatch;

}  // namespace hostapi
