#pragma once
// A word-processor instance whose answers a test sets: which default value it gives and which
// paste calls fail. It keeps a log of the selection calls it received.

#include "word/WordInstance.h"
#include "word/WordError.h"

#include <string>
#include <vector>

namespace tessolvane::run::test {

class FakeWordInstance : public word::WordInstance, private word::Selection, private word::Find {
public:
    std::string defaultValueText = word::InstanceDefaultValue;
    bool pasteAndFormatFails = false;
    bool pasteFails = false;
    std::vector<std::string> log;

    std::string defaultValue() const override { return defaultValueText; }
    word::Documents& documents() override { throw word::WordError(word::WordError::Stage::Call, "documents", "fake", "not offered"); }
    word::Document& activeDocument() override { throw word::WordError(word::WordError::Stage::Call, "ActiveDocument", "fake", "no document"); }
    word::Selection& selection() override { return *this; }
    void Quit() override { log.push_back("Quit"); }

private:
    word::Find& find() override { return *this; }
    void MoveRight(int, int) override {}
    void EndKey(int, std::optional<int>) override {}
    void InsertBreak(int) override {}
    void TypeBackspace() override {}
    void PasteAndFormat(int type) override
    {
        log.push_back("PasteAndFormat(" + std::to_string(type) + ")");
        if (pasteAndFormatFails)
            throw word::WordError(word::WordError::Stage::Paste, "PasteAndFormat", "fake", "not offered by this word processor");
    }
    void Paste() override
    {
        log.push_back("Paste");
        if (pasteFails)
            throw word::WordError(word::WordError::Stage::Paste, "Paste", "fake", "the clipboard holds no document content");
    }
    // Selection::text and Find::text: nothing selected, no search text.
    std::string text() const override { return {}; }

    void setText(const std::string&) override {}
    bool Execute() override { return false; }
};

} // namespace tessolvane::run::test
