#pragma once
// The largest single allocation made while a piece of code runs, seen through the
// sanitizer allocator's hooks: for tests that a reader never asks for what a hostile
// file claims.

#include <QtGlobal>
#include <functional>

namespace testsupport {

// The size of the largest allocation that run made (0 for none); -1 when the program is
// not built with AddressSanitizer, whose hooks it needs.
qint64 LargestAllocationDuring(const std::function<void()>& run);

} // namespace testsupport
