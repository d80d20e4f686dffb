#pragma once
// Whether this build can start threads. The browser build has none (shared memory needs a
// cross-origin isolated page): work that would go to a thread runs where it is handed off,
// as a headless run that waits for its hand-offs would see it.

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

}  // namespace engine
