// libFuzzer's hook for the structure-aware mutation, shared by every target.

#include "PackageMutator.h"

#include <cstring>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int seed)
{
    std::mt19937 random(seed);
    // Now and then the archive itself is mutated byte by byte: the ZIP reader is a target too.
    if (random() % 16 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    auto entries = fuzzing::readZip(data, size);
    if (!entries || entries->empty())
        return LLVMFuzzerMutate(data, size, maxSize);
    fuzzing::mutatePackage(*entries, random, LLVMFuzzerMutate);
    const std::string packed = fuzzing::writeZip(*entries);
    if (packed.size() > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, packed.data(), packed.size());
    return packed.size();
}
