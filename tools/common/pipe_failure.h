#pragma once
// How the tools say that a request to the server failed: the result code in words and where the
// pipe was looked for.
#include "platform/os/os2_codes.h"

#include <string>
#include <string_view>

// What a result code means, in a few words.
std::string DescribeResult(os2::Result result);

// The failure message: the request, the code and what it means, and where the pipe was looked
// for, for instance that nothing listens at that path.
std::string FailureMessage(std::string_view what, os2::Result result, std::string_view pipeName);
