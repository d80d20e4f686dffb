#include "loading/Loading.h"

std::atomic<int> Loading::_showIPInfo{1};
