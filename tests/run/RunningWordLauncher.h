#pragma once
// A launcher that starts instances through another one and pretends that a word processor is
// already running (or not), answering with the default value a test chooses.

#include "FakeWordInstance.h"

#include "word/WordError.h"
#include "word/WordInstance.h"

#include <memory>
#include <optional>
#include <string>

namespace tessolvane::run::test {

class RunningWordLauncher : public word::Launcher {
public:
    explicit RunningWordLauncher(word::Launcher& inner, std::optional<std::string> runningDefaultValue)
        : inner_(inner)
        , runningDefaultValue_(std::move(runningDefaultValue))
    {
    }

    std::unique_ptr<word::WordInstance> start() override { return inner_.start(); }

    std::unique_ptr<word::WordInstance> attachRunning() override
    {
        ++attachCalls;
        if (!runningDefaultValue_)
            throw word::WordError(word::WordError::Stage::Attach, "Word.Application", "no word processor is running");
        auto running = std::make_unique<FakeWordInstance>();
        running->defaultValueText = *runningDefaultValue_;
        return running;
    }

    int attachCalls = 0;

private:
    word::Launcher& inner_;
    std::optional<std::string> runningDefaultValue_;
};

} // namespace tessolvane::run::test
