// The entry points of the fuzz harnesses: one function per reader of outside
// input, each taking the raw bytes a hostile peer could send. The libFuzzer
// programs (fuzz_main.cpp) and the corpus replay test call the same ones.
//
// A function returns normally for any input: it catches the failures the
// reader documents (JsonError and the QbException family) and lets anything
// else escape, so an undocumented exception is a finding like a sanitizer
// report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qb::fuzz {

struct Target {
    const char* name;  // also the corpus folder: fuzz/corpus/<name>/
    void (*run)(const std::uint8_t* data, std::size_t size);
};

// Every harness, in a fixed order.
std::span<const Target> targets();

// The target of that name, or null.
const Target* target(const char* name);

}  // namespace qb::fuzz
