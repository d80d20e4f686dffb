#pragma once
// The POSIX calls under Files: whole-file reads and the pieces of a durable write. Safe from
// any thread (no shared state); the browser build runs them on its in-memory file system.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::posix {

bool isRegularFile(const std::string& path);
// The whole file; false (and `out` empty) when it cannot be opened or read, or is no file.
bool readWhole(const std::string& path, std::string& out);
bool readWhole(const std::string& path, std::vector<uint8_t>& out);
// A sibling name no other writer (thread or process) picks: "PATH.part-PID-N".
std::string temporaryNameFor(const std::string& path);
// The folder that holds `path` ("." for a bare name).
std::string parentFolder(const std::string& path);

}  // namespace engine::posix
