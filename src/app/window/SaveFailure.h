// What the window says when a document could not be written: its own message and, on a second
// line, why, in the user's words where the reason is a common one.
#pragma once

#include <QString>

#include <exception>

namespace kolm::window {

// The message, a line break and the reason of a std::system_error (else of what() alone).
QString SaveFailureText(const std::exception& e);
// Why a file operation failed, for an errno value; the system's own text where no words of ours fit.
QString SystemReasonText(int err);

} // namespace kolm::window
