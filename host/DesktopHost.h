#pragma once
// The desktop program's stand-in for the phone host, for the length of a run: every host call
// is logged as the recording host logs it; the quit dialog ends the program through its normal
// shutdown (the profile is saved), and feedback is answered as accepted on a later frame, as a
// phone host answers it.

namespace engine {
class Runtime;
}

namespace host {

class DesktopHost {
  public:
    explicit DesktopHost(engine::Runtime& runtime);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;
};

}  // namespace host
