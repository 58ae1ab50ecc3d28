#pragma once
// The questions asked before a run writes anything (a file held open by a word processor,
// documents that cannot be read): Yes and No, in a box captioned as the run's messages; only Yes
// proceeds.

#include "shell/Interaction.h"

#include <QString>

namespace tessolvane::run {

// Asks `question`. True when the user chose not to proceed, that is, answered anything but Yes.
inline bool declinedToProceed(Interaction& interaction, const QString& question, const QString& caption,
                              MessageAnswer defaultAnswer = MessageAnswer::Yes)
{
    MessageRequest request;
    request.text = question;
    request.caption = caption;
    request.buttons = MessageButtons::YesNo;
    request.defaultAnswer = defaultAnswer;
    return interaction.showMessage(request) != MessageAnswer::Yes;
}

} // namespace tessolvane::run
