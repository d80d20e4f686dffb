#pragma once
// Text across the JNI boundary, always as real UTF-8 through byte arrays: never the modified
// UTF-8 of the JNI string functions, which rejects four-byte sequences and stray bytes.

#include <jni.h>

#include <string>

namespace jnibridge {

// The UTF-8 bytes of `text` (String.getBytes("UTF-8")); empty for null or on any failure.
// Unpaired surrogates come out as '?'. The copy is the caller's; no JNI buffer outlives the call.
std::string toUtf8(JNIEnv* env, jstring text);

// A new local String decoded from UTF-8 (invalid bytes become U+FFFD); null on failure, with
// any pending exception cleared.
jstring toJava(JNIEnv* env, const std::string& utf8);

// True (and the exception logged and cleared) when a Java exception is pending.
bool clearException(JNIEnv* env, const char* what);

}  // namespace jnibridge
