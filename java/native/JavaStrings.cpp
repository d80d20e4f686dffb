/*
 * Converts strings between Java and C++ by letting java.lang.String do the encoding and passing
 * byte arrays across. Each conversion runs as a chain in which a step is tried only if the one
 * before it succeeded, then clears whatever exception the chain left and releases its local
 * references.
 */
#include "JavaStrings.h"

#include "engine/base/Log.h"

namespace jnibridge {

// The check comes first, so this may be called after any JNI step, failed or not. The exception is
// cleared before logging.
bool clearException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    engine::log("JNI: exception in %s", what);
    return true;
}

std::string toUtf8(JNIEnv* env, jstring text) {
    std::string out;
    if (!text) return out;
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) {
        clearException(env, "FindClass java/lang/String");
        return out;
    }
    jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
    jstring charset = getBytes ? env->NewStringUTF("UTF-8") : nullptr;
    jbyteArray bytes = nullptr;
    if (charset) bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charset));
    // One check covers the method lookup, the charset string and the call, because each null
    // result skips the steps after it. It must run before GetArrayLength, which may not be called
    // with an exception pending.
    if (!clearException(env, "String.getBytes") && bytes) {
        const jsize length = env->GetArrayLength(bytes);
        out.resize(static_cast<size_t>(length));
        if (length > 0) env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(out.data()));
        // Drops the already sized buffer, so a failed copy gives an empty string instead of zero
        // bytes.
        if (clearException(env, "GetByteArrayRegion")) out.clear();
    }
    if (bytes) env->DeleteLocalRef(bytes);
    if (charset) env->DeleteLocalRef(charset);
    env->DeleteLocalRef(stringClass);
    return out;
}

jstring toJava(JNIEnv* env, const std::string& utf8) {
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) {
        clearException(env, "FindClass java/lang/String");
        return nullptr;
    }
    jstring result = nullptr;
    jmethodID init = env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V");
    // The explicit length keeps embedded zero bytes, and an empty input makes a zero-length array
    // and so an empty String, not null.
    jbyteArray bytes = init ? env->NewByteArray(static_cast<jsize>(utf8.size())) : nullptr;
    jstring charset = bytes ? env->NewStringUTF("UTF-8") : nullptr;
    if (charset) {
        env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(utf8.size()),
                                reinterpret_cast<const jbyte*>(utf8.data()));
        result = static_cast<jstring>(env->NewObject(stringClass, init, bytes, charset));
    }
    if (clearException(env, "new String(byte[], UTF-8)")) result = nullptr;
    if (charset) env->DeleteLocalRef(charset);
    if (bytes) env->DeleteLocalRef(bytes);
    env->DeleteLocalRef(stringClass);
    return result;
}

}  // namespace jnibridge
