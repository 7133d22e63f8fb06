// Programs of the build and folders of the source tree as a test program finds
// them at run time: from the build folder it runs in.
#pragma once

#include <string>

namespace kestrova::test {

// `relative` is a path relative to the build folder, the nearest folder above
// the running program that holds CMakeCache.txt. Compile commands carry these
// relative paths, never an absolute path of the tree: a clone in another
// folder then compiles the same objects and takes them from the compiler cache.
std::string InBuildFolder(const std::string& relative);

}  // namespace kestrova::test
