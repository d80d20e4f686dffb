#pragma once
// Calls from the core to the host application's bridge class (static void methods). Inside a
// Java host they go through JNI; otherwise the desktop host logs and records them.

#include <functional>
#include <string>
#include <vector>

class JniUtil {
public:
    // One call into the host: method name, JNI signature and its arguments in order (ints
    // first or texts first never mix in one method).
    struct HostCall {
        std::string method;
        std::string signature;
        std::vector<int> ints;
        std::vector<std::string> texts;
    };
    using HostSink = std::function<void(const HostCall&)>;

    static void showDialog();
    static void stat(int kind, int a, int b, int c);
    static void clickFeedback(const std::string& phone, const std::string& advice);
    static void clickQQConsult();
    static void clickPhoneConsult();

    // Where host calls go; an empty sink restores the desktop host. The JNI library installs
    // its sink when a Java VM loads it.
    static void setHostSink(HostSink sink);
    // The call as its log line shows it: method, signature, then the arguments.
    static std::string describe(const HostCall& call);
    // The desktop host's record of the calls it received, oldest first.
    static std::vector<HostCall> recordedCalls();
    static void clearRecordedCalls();

    using StatHandler = std::function<void(int type, int a, int b, int value)>;
    // Takes the statistics calls before the host does; an empty handler gives them back.
    static void setStatHandler(StatHandler handler);

private:
    static void call(HostCall call);
};
