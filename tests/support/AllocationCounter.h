#pragma once
// Counts every heap allocation of the program it is linked into, so that a test (or a
// benchmark) can show that a path allocates nothing.
//
// Counting replaces the global operator new and delete, which a program may do once:
// a program opts in by linking the object library `vyr_allocation_counter`
// (vyr_test(... COUNTS_ALLOCATIONS), or target_link_libraries for a benchmark), never by
// defining its own replacement. Every form is replaced — plain, array, nothrow, aligned,
// sized — so that whatever the standard library pairs (stable_sort takes its buffer with
// the nothrow form and gives it back with the plain delete) goes through malloc and free,
// also under AddressSanitizer, which sees matching malloc and free calls.

namespace engine::test {

/// Allocations made through operator new (every form) since the program started.
long AllocationCount();

/// Allocations made since construction.
class AllocationCounter {
public:
    AllocationCounter() : start_(AllocationCount()) {}
    long Count() const { return AllocationCount() - start_; }

private:
    long start_;
};

} // namespace engine::test
