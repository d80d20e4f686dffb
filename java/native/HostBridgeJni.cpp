// The host bridge class's native methods, and the sink that carries the core's host calls to
// the class's static methods once a Java VM has loaded this library.

#include <jni.h>

#include <string>

#include "JavaStrings.h"
#include "bridge/HostEntry.h"
#include "common/JniUtil.h"
#include "engine/base/Log.h"

// Two levels are needed because an operand of ## is pasted unexpanded. The outer macro expands
// BW_JNI_MANGLED first and the inner one then pastes its value: with a_B for the class, pauseGame
// becomes Java_a_B_pauseGame.
#define BW_JNI_JOIN2(a, b) a##b
#define BW_JNI_JOIN(a, b) BW_JNI_JOIN2(a, b)
// Java_<mangled class>_<method>
#define BW_JNI_NATIVE(method) BW_JNI_JOIN(BW_JNI_JOIN(BW_JNI_JOIN(Java_, BW_JNI_MANGLED), _), method)

namespace {

// Set by JNI_OnLoad and cleared by JNI_OnUnload; while it is null, currentEnv gives null and
// callHost skips the call.
JavaVM* g_vm = nullptr;
// A local reference would end with the native call that made it, while this one is used by later
// calls and from other threads.
jclass g_hostClass = nullptr;  // global reference

// A JNIEnv belongs to one thread, so it is asked for at every call and never stored. An attached
// thread gets its own, a detached one is attached first, and any other state gives null.
JNIEnv* currentEnv() {
    if (!g_vm) return nullptr;
    void* env = nullptr;
    const jint state = g_vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    // Attaching as a daemon matters because the thread is never detached here: the VM does not
    // wait for daemon threads when it shuts down.
    if (state != JNI_EDETACHED) return nullptr;
    // The game thread stays attached for the rest of its life.
    if (g_vm->AttachCurrentThreadAsDaemon(&env, nullptr) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

// Looks the class up once and keeps it. A failed lookup is not remembered, so the next call tries
// again.
jclass hostClass(JNIEnv* env) {
    if (g_hostClass) return g_hostClass;
    jclass local = env->FindClass(BW_JNI_CLASS_PATH);
    if (!local) {
        // FindClass leaves an exception pending on failure, and most JNI functions must not be
        // called until it is cleared.
        jnibridge::clearException(env, "FindClass " BW_JNI_CLASS_PATH);
        return nullptr;
    }
    g_hostClass = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return g_hostClass;
}

// The sink given to JniUtil: runs on the thread that makes the host call and turns it into a
// static void Java method call. A missing environment, class or method is logged and the call
// dropped, so the game goes on without an answer from Java.
void callHost(const JniUtil::HostCall& call) {
    JNIEnv* env = currentEnv();
    if (!env) {
        engine::log("JNI: no Java environment for %s", call.method.c_str());
        return;
    }
    jclass cls = hostClass(env);
    jmethodID method = cls ? env->GetStaticMethodID(cls, call.method.c_str(), call.signature.c_str())
                           : nullptr;
    if (!method) {
        // An unknown name or signature leaves a NoSuchMethodError pending, which has to go before
        // this thread uses JNI again.
        jnibridge::clearException(env, "GetStaticMethodID");
        engine::log("JNI: host method %s%s not found, call skipped", call.method.c_str(),
                    call.signature.c_str());
        return;
    }
    // The argument list is picked by count: two texts, else four ints, else none. The signature in
    // the call must agree, for example (IIII)V for four ints, since JNI does not check the
    // arguments against it.
    if (call.texts.size() == 2) {
        jstring first = jnibridge::toJava(env, call.texts[0]);
        jstring second = jnibridge::toJava(env, call.texts[1]);
        // If either text could not be converted the Java method is not called at all, rather than
        // called with a null.
        if (first && second) env->CallStaticVoidMethod(cls, method, first, second);
        // A natively attached thread has no Java frame to return to, so local references left here
        // would pile up for as long as it lives.
        if (first) env->DeleteLocalRef(first);
        if (second) env->DeleteLocalRef(second);
    } else if (call.ints.size() == 4) {
        env->CallStaticVoidMethod(cls, method, jint(call.ints[0]), jint(call.ints[1]),
                                  jint(call.ints[2]), jint(call.ints[3]));
    } else {
        env->CallStaticVoidMethod(cls, method);
    }
    // Whatever the Java method threw is still pending and would spoil the next JNI call on this
    // thread.
    jnibridge::clearException(env, call.method.c_str());
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    g_vm = vm;
    // Resolved here, where the class loader of the library's caller is at hand.
    if (JNIEnv* env = currentEnv()) hostClass(env);
    // The sink goes in only after g_vm is set, because callHost depends on it.
    JniUtil::setHostSink(callHost);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
    // The sink is taken out first, so that no new host call starts towards the class reference
    // released below.
    JniUtil::setHostSink(nullptr);
    void* env = nullptr;
    // Asks the VM directly instead of through currentEnv, so that unloading never attaches a
    // thread.
    if (g_hostClass && vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK)
        static_cast<JNIEnv*>(env)->DeleteGlobalRef(g_hostClass);
    g_hostClass = nullptr;
    g_vm = nullptr;
}

// The VM finds these functions by name, so each spelling, setShowAtivity and setEabledPropRank
// included, must match the Java declaration letter for letter. They run on whichever thread Java
// calls from and only pass the value to HostEntry.
JNIEXPORT void JNICALL BW_JNI_NATIVE(pauseGame)(JNIEnv*, jclass) { HostEntry::pauseGame(); }
JNIEXPORT void JNICALL BW_JNI_NATIVE(resumeGame)(JNIEnv*, jclass) { HostEntry::resumeGame(); }
JNIEXPORT void JNICALL BW_JNI_NATIVE(setIPInfo)(JNIEnv*, jclass, jint n) { HostEntry::setIPInfo(n); }
JNIEXPORT void JNICALL BW_JNI_NATIVE(setShowAtivity)(JNIEnv*, jclass, jint n) {
    HostEntry::setShowAtivity(n);
}
JNIEXPORT void JNICALL BW_JNI_NATIVE(setShowTurntable)(JNIEnv*, jclass, jint n) {
    HostEntry::setShowTurntable(n);
}
// The jstring is valid only during this call, so its text is copied out before being passed on; a
// null arrives as an empty string.
JNIEXPORT void JNICALL BW_JNI_NATIVE(setMailbox)(JNIEnv* env, jclass, jstring text) {
    HostEntry::setMailbox(jnibridge::toUtf8(env, text));
}
JNIEXPORT void JNICALL BW_JNI_NATIVE(setZPActiveProbability)(JNIEnv* env, jclass, jstring text) {
    HostEntry::setZPActiveProbability(jnibridge::toUtf8(env, text));
}
JNIEXPORT void JNICALL BW_JNI_NATIVE(setZDActiveProbability)(JNIEnv* env, jclass, jstring text) {
    HostEntry::setZDActiveProbability(jnibridge::toUtf8(env, text));
}
JNIEXPORT void JNICALL BW_JNI_NATIVE(setSJActiveProbability)(JNIEnv* env, jclass, jstring text) {
    HostEntry::setSJActiveProbability(jnibridge::toUtf8(env, text));
}
JNIEXPORT void JNICALL BW_JNI_NATIVE(setLotteryResult)(JNIEnv*, jclass, jint n) {
    HostEntry::setLotteryResult(n);
}
JNIEXPORT void JNICALL BW_JNI_NATIVE(setZPActiveGetAwardStatus)(JNIEnv*, jclass, jint n) {
    HostEntry::setZPActiveGetAwardStatus(n);
}
JNIEXPORT void JNICALL BW_JNI_NATIVE(setZPActiveExChange)(JNIEnv*, jclass, jint n) {
    HostEntry::setZPActiveExChange(n);
}
JNIEXPORT void JNICALL BW_JNI_NATIVE(setDJRank)(JNIEnv*, jclass, jint n) { HostEntry::setDJRank(n); }
JNIEXPORT void JNICALL BW_JNI_NATIVE(setEabledPropRank)(JNIEnv*, jclass, jint n) {
    HostEntry::setEabledPropRank(n);
}
JNIEXPORT void JNICALL BW_JNI_NATIVE(setActiveDate)(JNIEnv*, jclass, jint first, jint second) {
    HostEntry::setActiveDate(first, second);
}
JNIEXPORT void JNICALL BW_JNI_NATIVE(networkError)(JNIEnv*, jclass) { HostEntry::networkError(); }
JNIEXPORT void JNICALL BW_JNI_NATIVE(setFeedbackStatus)(JNIEnv*, jclass, jint n) {
    HostEntry::setFeedbackStatus(n);
}
JNIEXPORT void JNICALL BW_JNI_NATIVE(showKefu)(JNIEnv*, jclass, jint n) { HostEntry::showKefu(n); }
// This and the next one accept a value and ignore it. The symbols must still exist, or a Java call
// to them would end in an UnsatisfiedLinkError.
JNIEXPORT void JNICALL BW_JNI_NATIVE(setNewbieBoxId)(JNIEnv*, jclass, jint) {}
JNIEXPORT void JNICALL BW_JNI_NATIVE(isShowMoreGame)(JNIEnv*, jclass, jint) {}

}  // extern "C"
