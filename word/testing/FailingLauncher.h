#pragma once
// A launcher that can start no instance: what a machine without a word processor gives.

#include "word/WordInstance.h"

namespace word {

class FailingLauncher : public Launcher {
public:
    std::unique_ptr<WordInstance> start() override;
};

} // namespace word
