#pragma once
// The question asked before a run when something may hold the user's files (a running word
// processor, a file open in another program): Yes and No, Yes the default, in a box captioned as
// the run's messages.

#include "shell/Interaction.h"

#include <QString>

namespace tessolvane::run {

// Asks `question`. True when the user chose not to proceed, that is, answered anything but Yes.
inline bool declinedToProceed(Interaction& interaction, const QString& question, const QString& caption)
{
    MessageRequest request;
    request.text = question;
    request.caption = caption;
    request.buttons = MessageButtons::YesNo;
    request.defaultAnswer = MessageAnswer::Yes;
    return interaction.showMessage(request) != MessageAnswer::Yes;
}

} // namespace tessolvane::run
