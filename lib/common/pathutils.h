#pragma once

#include <string>

// Paths on the local file system, "/" as separator. The narrow forms take
// UTF-8, the wide forms UTF-32; both behave alike. Failures show only in
// the results.

// True when a file or folder exists at the path.
bool pathExists(const std::string &path);
bool pathExists(const std::wstring &path);

// The absolute form, computed lexically: relative paths are joined to the
// current folder, "." and ".." resolved, links not followed, nothing needs
// to exist. Empty when the result would exceed PATH_MAX.
std::string fullPath(const std::string &path);
std::wstring fullPath(const std::wstring &path);

// The folder part of the absolute path, with its final "/"; a final "/" of
// the input is ignored. Empty when there is none.
std::string parentFolder(const std::string &path);
std::wstring parentFolder(const std::wstring &path);
