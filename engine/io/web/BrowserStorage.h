#pragma once
// The writable folder kept in the browser: the folder is an in-memory file system mounted over
// the page's IndexedDB. At start it is filled with what the browser kept; after every folder
// sync of the file layer (each durable write ends with one) it is copied back. A durable write
// is complete once that copy has landed: each copy is a job of the JobRegistry, ended when the
// browser reports it done. Copies asked for while one runs become one more copy after it.
//
// When the browser does not answer the first load in time (storage blocked, or a headless
// browser whose virtual time never lets IndexedDB finish), the folder stays in memory for this
// page only and nothing is copied back, so a profile the browser still holds is never
// overwritten by a fresh one.

#include <functional>
#include <string>

namespace engine {

class BrowserStorage {
  public:
    // Mounts the storage at `folder` (absolute, ending in "/") and loads it; `ready` is called
    // once, with whether the folder is kept in the browser, when the load is done or after
    // `patienceMs` without an answer.
    static void mount(const std::string& folder, int patienceMs,
                      std::function<void(bool kept)> ready);
    static bool isKept();
    // Copies the folder to the browser now (or after the copy under way).
    static void requestCopy();
    // Copies asked for and not yet landed.
    static int getPendingCopies();
    // Called (once each) when no copy is pending any more.
    static void whenCopied(std::function<void()> done);

    // From the page's script: a load or copy finished.
    static void loaded(bool ok);
    static void copied(bool ok);
};

}  // namespace engine
