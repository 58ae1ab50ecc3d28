#pragma once
// The caption of the lists' message boxes: the application title.

#include "shell/ApplicationTitle.h"

#include <QString>

namespace tessolvane::lists {

inline QString messageCaption()
{
    return applicationTitle();
}

} // namespace tessolvane::lists
