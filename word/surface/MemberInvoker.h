#pragma once
// Calls a member of an instance by its name, as late-bound automation callers do: names match
// without regard to case ("documents.add", "Documents.Count"), with positional arguments.

#include "WordInstance.h"

#include <string>
#include <variant>
#include <vector>

namespace word {

using MemberArgument = std::variant<int, std::string>;

// Returns the member's result as text ("" for calls without one; "True"/"False" for Find.Execute;
// the number for Documents.Count). Throws WordError("call", name, reason) for an unknown member
// or wrong arguments, and whatever the member itself throws.
std::string invokeMember(WordInstance& instance, const std::string& name, const std::vector<MemberArgument>& arguments = {});

} // namespace word
