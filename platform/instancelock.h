#pragma once

#include <string>

// A named mark that exists while some process of this user holds it: an
// advisory lock on a file named after it in the user's runtime folder. The
// kernel drops the lock when the holder ends, also when it is killed.
class InstanceLock {
public:
    enum class Result { Created, AlreadyExists, Failed };

    // Takes the mark for this process and keeps it until the process ends.
    // On Failed, error (when given) says why.
    static Result acquire(const std::wstring &name, std::string *error = nullptr);

    // The folder that holds the lock files: $XDG_RUNTIME_DIR, else a folder
    // of this user's own in the temp folder.
    static std::string folder();
    // The lock file used for a name.
    static std::string lockPath(const std::wstring &name);
};
